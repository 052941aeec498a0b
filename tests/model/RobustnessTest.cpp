#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <random>

#include "SlowXmlShapes.h"
#include "TestSupport.h"
#include "Watchdog.h"

namespace {

// Damaged designs either load or fail with an error: never a crash, never a runtime object left.
// Each sample's design is damaged many times over, in ways a broken file or a careless hand can:
// values replaced by huge, negative or wrong numbers, by text, or removed, and elements dropped.
TEST(Robustness, DamagedSampleDesignsLoadOrFailCleanly) {
    const QDir dir(sampleReport(QString()));
    const QStringList designs = dir.entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(designs.isEmpty());
    std::mt19937 random(20261210);
    const QStringList replacements = {QStringLiteral("0"),     QStringLiteral("-1"),
                                      QStringLiteral("99999"), QStringLiteral("4294967296"),
                                      QStringLiteral("x"),     QString(),
                                      QStringLiteral("3"),     QStringLiteral("16")};
    static const QRegularExpression value(QStringLiteral("=\"[^\"]*\""));
    int loaded = 0;
    int failed = 0;
    for (const QString& name : designs) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString original = QString::fromUtf8(file.readAll());
        std::vector<qsizetype> positions;
        for (auto it = value.globalMatch(original); it.hasNext();) {
            positions.push_back(it.next().capturedStart());
        }
        ASSERT_FALSE(positions.empty());
        for (int round = 0; round < 150; ++round) {
            QString design = original;
            for (int edit = 0; edit < 3; ++edit) {
                const qsizetype at = positions[random() % positions.size()];
                const auto match = value.match(design, at);
                if (!match.hasMatch()) continue;
                const QString replacement = replacements[random() % replacements.size()];
                design.replace(match.capturedStart(), match.capturedLength(),
                               QStringLiteral("=\"") + replacement + u'"');
            }
            if (round % 5 == 0) {  // drop one element that has no children
                const qsizetype start = design.indexOf(u'<', random() % design.size());
                const qsizetype end = start < 0 ? -1 : design.indexOf(QStringLiteral("/>"), start);
                if (start > 0 && end > start && design.mid(start, end - start).count(u'<') == 1) {
                    design.remove(start, end - start + 2);
                }
            }
            try {
                loadReport(design.toUtf8());
                ++loaded;
            } catch (const rt::Error&) {
                ++failed;
            }
            ASSERT_EQ(liveRuntimeObjects(), 0) << qPrintable(name) << " round " << round;
        }
    }
    EXPECT_GT(loaded, 0);
    EXPECT_GT(failed, 0);
}

// A design shaped to cost the reader far more than its size (deep, wide, a document type, or
// namespaces declared by the hundred thousand) is refused with the bound it breaks, before it
// costs more than a plain design of its size; one that meets the bounds exactly is read.
TEST(Robustness, DesignsShapedToBeSlowAreRefusedWithTheBoundOrRead) {
    const Watchdog watchdog("reading the shaped designs", std::chrono::seconds(60));
    for (const SlowXmlShape& shape : slowXmlShapes("Report", 10 << 20, 0, 1)) {
        SCOPED_TRACE(shape.what);
        const QByteArray design =
            shape.prolog + "<Report reportTitle=\"Shaped\">" + shape.body + "</Report>";
        try {
            const auto report = runtimeReport(design);
            EXPECT_EQ(shape.refusal, nullptr);
            EXPECT_EQ(report->text("reportTitle"), QStringLiteral("Shaped"));
        } catch (const rt::Error& e) {
            ASSERT_NE(shape.refusal, nullptr) << qPrintable(e.description());
            EXPECT_EQ(e.number(), rt::kErrBadDocument);
            EXPECT_TRUE(e.description().startsWith(QStringLiteral("fixture: line ")))
                << qPrintable(e.description());
            EXPECT_TRUE(e.description().endsWith(QLatin1String(shape.refusal)))
                << qPrintable(e.description());
        }
    }
}

// Namespaces are no part of a design, and a design that declares some anyway reads as one
// without them: an element's prefix is not part of its name, a declaration is no value, and a
// prefixed attribute keeps its prefix.
TEST(Robustness, NamespaceDeclarationsInADesignAreNoValues) {
    const auto report = runtimeReport(
        "<?xml version=\"1.0\"?>\n<d:Report xmlns=\"urn:plain\" xmlns:d=\"urn:design\" "
        "reportTitle=\"Declared\" d:reportAuthor=\"Prefixed\"><Areas xmlns:x=\"urn:x\">"
        "<d:Area kind=\"3\" name=\"Detail\" x:extra=\"1\"/></Areas></d:Report>");
    EXPECT_EQ(report->text("reportTitle"), QStringLiteral("Declared"));
    EXPECT_EQ(report->text("xmlns"), QString());
    EXPECT_EQ(report->text("xmlns:d"), QString());
    EXPECT_EQ(report->text("reportAuthor"), QString());
    EXPECT_EQ(report->text("d:reportAuthor"), QStringLiteral("Prefixed"));
    const auto areas = report->collection("Areas");
    ASSERT_EQ(areas->count(), 1);
    EXPECT_EQ(areas->item(1)->text("name"), QStringLiteral("Detail"));
    EXPECT_EQ(areas->item(1)->text("xmlns:x"), QString());
    EXPECT_EQ(areas->item(1)->text("x:extra"), QStringLiteral("1"));
}

}  // namespace
