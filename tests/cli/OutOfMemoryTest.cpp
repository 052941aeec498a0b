#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include "GeneratedDesigns.h"
#include "ProgramRun.h"

// A report too large for the memory the run may take is named, its unfinished outputs thrown
// away, and the run goes on with the next report: never an abort.

namespace {

TEST(OutOfMemory, ALargeReportIsNamedAndTheNextOneIsDocumented) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves more address space than the limit allows";
#endif
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* folder : {"reports", "out", "config/Ombrel Group"})
        ASSERT_TRUE(QDir(dir.path()).mkpath(QLatin1String(folder)));
    QFile large(dir.filePath("reports/a-large.rpt"));
    ASSERT_TRUE(large.open(QIODevice::WriteOnly));
    large.write(loadBenchDesign(100000));
    large.close();
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(TAV_SAMPLES "/list.rpt"), dir.filePath("reports/b-small.rpt")));
    {
        QSettings settings(dir.filePath("config/Ombrel Group/Tavrin.conf"), QSettings::IniFormat);
        settings.beginGroup(QStringLiteral("Extract"));
        for (const char* folder : {"TVDPath", "DocPath", "DBPath"})
            settings.setValue(QLatin1String(folder), dir.filePath("out/"));
        for (const char* output : {"CreateTVDFile", "CreateWordDocument", "UpdateDB"})
            settings.setValue(QLatin1String(output), QStringLiteral("1"));
    }
    // Memory runs out in the load under the smaller limit, in the document under the larger.
    for (const char* limit : {"150000", "400000"}) {
        SCOPED_TRACE(limit);
        for (const QString& name : QDir(dir.filePath("out")).entryList(QDir::Files | QDir::Hidden))
            ASSERT_TRUE(QFile::remove(dir.filePath("out/" + name)));
        const Outcome outcome =
            runWithoutDisplay(QStringLiteral("sh"),
                              {"-c", "ulimit -v \"$0\" && exec \"$1\" -E \"$2\"", limit,
                               QStringLiteral(TAVDESK4), dir.filePath("reports/")},
                              dir.filePath("config"), dir.path(), 300000);
        const QString errors = outcome.errorLines.join(u'\n');
        EXPECT_EQ(outcome.exitStatus, 1) << errors.toStdString();
        EXPECT_TRUE(
            errors.contains(QLatin1String("Not enough memory to document Report: a-large.rpt")))
            << errors.toStdString();
        EXPECT_FALSE(errors.contains(QLatin1String("b-small.rpt"))) << errors.toStdString();
        const QStringList left = QDir(dir.filePath("out")).entryList(QDir::Files | QDir::Hidden);
        for (const char* written : {"b-small.tvd", "b-small.docx", "tv.db"})
            EXPECT_TRUE(left.contains(QLatin1String(written))) << left.join(u' ').toStdString();
        // Nothing unfinished stays: no temporary, and of the large report at most the text file
        // that was finished before the document ran out of memory.
        for (const QString& name : left) {
            EXPECT_TRUE(name.startsWith(u"b-small.") || name.startsWith(u"tv") ||
                        name == u"a-large.tvd")
                << name.toStdString();
        }
    }
    removeRunFolder(dir.path());
}

}  // namespace
