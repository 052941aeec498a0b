#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QSettings>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QtMath>
#include <algorithm>
#include <chrono>
#include <functional>

#include "DatabaseConnection.h"
#include "DatabaseCreator.h"
#include "DatabaseWriter.h"
#include "ExtractOptions.h"
#include "GuiSeams.h"
#include "GuiTestSupport.h"
#include "ProgramSettings.h"
#include "RecordingReporter.h"
#include "ReportViewerWindow.h"
#include "RtError.h"
#include "RunLog.h"
#include "SettingsStore.h"
#include "TestSupport.h"
#include "UtilitiesWindow.h"
#include "Watchdog.h"
#include "tvReport.h"

using namespace tav::core;
using namespace tav::database;
using namespace tav::gui;
using namespace tav::utilities;

namespace {

// The report that the definition at `path` gives; a run that fails fails the test.
ViewerReport ranDefinition(const QString& path, const QString& database,
                           const QStringList& sortFields = {}) {
    ViewerReport report;
    QString error;
    if (!RunReportDefinition(path, database, sortFields, &report, &error))
        ADD_FAILURE() << error.toStdString();
    return report;
}

QString definition(const char* name) {
    return QStringLiteral(TAV_RESOURCES "/Reports/") + QLatin1String(name);
}

// A documentation database holding two sample reports, the first with an owner.
class ReportViewerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        programOptions().DBPath = dir.path() + QLatin1Char('/');
        ASSERT_TRUE(DatabaseCreator::CreateDatabase(database()));
        DatabaseConnection(database())
            .exec(QStringLiteral("INSERT INTO ReportOwner (Name) VALUES (?)"),
                  {QStringLiteral("Finance")});
        for (const char* name : {"fields.rpt", "objects.rpt"}) {
            const QString owner = owners.value(0);
            owners.removeFirst();
            tvReport report;
            report.init(sampleReport(QLatin1String(name)), 0, 0);
            ASSERT_TRUE(
                DatabaseWriter(owner, log_, reporter_)
                    .writeReport(report, QLatin1String(name), database(), report.reportFileName));
        }
    }

    QString database() const { return dir.filePath(QStringLiteral("tv.db")); }
    QStringList column(const QString& sql) const {
        DatabaseConnection db(database());
        QSqlQuery query = db.exec(sql);
        QStringList out;
        while (query.next()) out << query.value(0).toString();
        return out;
    }
    QString rendered(const ViewerReport& report) const {
        QTextDocument document;
        RenderReport(report, document);
        return document.toPlainText();
    }

    const KeptGuiSeams seams_;
    const ProgramSettings::Scope settings_;
    QTemporaryDir dir;
    QStringList owners{QStringLiteral("Finance"), QString()};
    RunLog log_{dir.path()};  // the writers', never closed: no file
    RecordingReporter reporter_;
};

TEST_F(ReportViewerTest, EveryDefinitionShowsItsTitleAndTheStoredRows) {
    const QStringList reports = column(QStringLiteral("SELECT ReportName FROM Reports"));
    const QStringList tables = column(QStringLiteral("SELECT Name FROM Tables"));
    ASSERT_GE(reports.size(), 2);
    ASSERT_FALSE(tables.isEmpty());
    struct Case {
        const char* file;
        const char* title;
        QStringList mustHold;
    };
    const Case cases[] = {
        {"TVReportList.rpt", "Report List", reports},
        {"TVReportMetrics.rpt", "Report Metrics", {QStringLiteral("fields.rpt")}},
        {"TVReportOwner.rpt", "Reports by Owner", reports + QStringList{"Finance"}},
        {"TVReportRTCR.rpt", "Report-Table Cross Reference", reports + tables},
        {"TVReportRCCR.rpt", "Report-Column Cross Reference", reports},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const ViewerReport report = ranDefinition(definition(c.file), database());
        EXPECT_EQ(report.title, QLatin1String(c.title));
        EXPECT_FALSE(report.rows.isEmpty());
        const QString text = rendered(report);
        EXPECT_TRUE(text.startsWith(QLatin1String(c.title)));
        for (const QString& value : c.mustHold)
            EXPECT_TRUE(text.contains(value)) << value.toStdString();
    }
}

TEST_F(ReportViewerTest, SortFieldsAreReplacedInAnyLetterCase) {
    const ViewerReport byReport = ranDefinition(definition("TVReportRTCR.rpt"), database(),
                                                {"{Reports.ReportName}", "{Tables.Name}"});
    const ViewerReport byTable = ranDefinition(definition("TVReportRTCR.rpt"), database(),
                                               {"{tables.NAME}", " {reports.reportname} "});
    ASSERT_EQ(byReport.rows.size(), byTable.rows.size());
    const auto sortedBy = [](const ViewerReport& r, int first, int second) {
        return std::is_sorted(r.rows.begin(), r.rows.end(), [&](const auto& a, const auto& b) {
            const int c = a[first].compare(b[first], Qt::CaseInsensitive);
            return c != 0 ? c < 0 : a[second].compare(b[second], Qt::CaseInsensitive) < 0;
        });
    };
    // Columns: report name, table name, location.
    EXPECT_TRUE(sortedBy(byReport, 0, 1));
    EXPECT_TRUE(sortedBy(byTable, 1, 0));
    EXPECT_NE(byReport.rows, byTable.rows);

    ViewerReport unsorted;
    QString error;
    EXPECT_FALSE(RunReportDefinition(definition("TVReportRTCR.rpt"), database(), {"{Tables.Nmae}"},
                                     &unsorted, &error))
        << "an unknown sort field was taken";
    EXPECT_TRUE(error.contains(QLatin1String("{Tables.Nmae}")));
}

// A definition that cannot be opened is named in the message, whatever keeps it from opening.
TEST_F(ReportViewerTest, ADefinitionThatCannotBeOpenedIsNamed) {
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("Reports/TVReportMetrics.rpt")));
    QFile empty(dir.filePath(QStringLiteral("Reports/TVReportOwner.rpt")));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    for (const char* name : {"TVReportList.rpt", "TVReportMetrics.rpt", "TVReportOwner.rpt"}) {
        const QString path = dir.filePath(QStringLiteral("Reports/")) + QLatin1String(name);
        ViewerReport report;
        QString error;
        EXPECT_FALSE(RunReportDefinition(path, database(), {}, &report, &error));
        EXPECT_TRUE(error.startsWith(path)) << error.toStdString();
    }
}

// Table and column names come from a document the user may edit: only names of the schema
// reach the statement.
TEST_F(ReportViewerTest, NamesOutsideTheSchemaAreRefused) {
    QFile original(definition("TVReportList.rpt"));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray xml = original.readAll();
    const QByteArray tampered[] = {
        QByteArray(xml).replace("databaseFieldName=\"Title\"",
                                "databaseFieldName=\"Title&quot; FROM Tables; --\""),
        QByteArray(xml).replace("tableAliasName=\"Reports\" valueType=\"12\"/>\n          <Field "
                                "kind=\"1\" name=\"Reports.ReportFileName\"",
                                "tableAliasName=\"sqlite_master\" valueType=\"12\"/>\n          "
                                "<Field kind=\"1\" name=\"Reports.ReportFileName\""),
    };
    for (const QByteArray& text : tampered) {
        ASSERT_NE(text, xml);
        const QString path = dir.filePath(QStringLiteral("tampered.rpt"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text);
        file.close();
        ViewerReport report;
        EXPECT_FALSE(RunReportDefinition(path, database(), {}, &report));
    }
}

TEST_F(ReportViewerTest, MenuItemsWithoutADatabaseOnlyTellSo) {
    QStringList messages;
    guiSeams().message = [&](QWidget*, const QString& text, const QString&, QMessageBox::Icon) {
        messages << text;
    };
    QTemporaryDir empty;
    programOptions().DBPath = empty.path();
    UtilitiesWindow window;
    const char* items[] = {"miRptList",  "miRptRTCRR",   "miRptRTCRT",  "miRptRCCRR",
                           "miRptRCCRC", "miRptMetrics", "miRptOwnerR", "miRptOwnerO"};
    for (const char* item : items) {
        auto* action = window.findChild<QAction*>(QLatin1String(item));
        ASSERT_NE(action, nullptr) << item;
        action->trigger();
    }
    ASSERT_EQ(messages.size(), 8);
    EXPECT_TRUE(messages.first().startsWith(QLatin1String("The Tavrin database (tv.db) is not")));
    EXPECT_EQ(openWindow("TVReportViewer"), nullptr);
}

TEST_F(ReportViewerTest, TheViewerShowsAndPrintsTheReport) {
    guiSeams().preparePrinter = [this](QWidget*, QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath(QStringLiteral("Report Diff.pdf")));
        return true;
    };
    ReportViewerWindow viewer;
    auto* status = control<QLabel>(viewer, "sbStatus");
    viewer.showReport(ranDefinition(definition("TVReportList.rpt"), database()));
    control<QPushButton>(viewer, "cmdPrint")->click();
    EXPECT_EQ(viewer.windowTitle(), QLatin1String("Tavrin Viewer"));
    EXPECT_TRUE(viewer.isVisible());
    EXPECT_EQ(control<QTextBrowser>(viewer, "viewer")->accessibleName(),
              QStringLiteral("Report view"));
    EXPECT_TRUE(control<QTextBrowser>(viewer, "viewer")
                    ->toPlainText()
                    .startsWith(QLatin1String("Report List")));
    EXPECT_GT(QFileInfo(dir.filePath(QStringLiteral("Report List.pdf"))).size(), 0);
    EXPECT_EQ(status->text(),
              QStringLiteral("Printed to ") + dir.filePath(QStringLiteral("Report List.pdf")));
    // The next report is no printout yet.
    const ViewerReport metrics = ranDefinition(definition("TVReportMetrics.rpt"), database());
    viewer.showReport(metrics);
    EXPECT_TRUE(status->text().isEmpty());
    // A report opened over another prints as it does opened first.
    const QString printed = dir.filePath(QStringLiteral("Report Metrics.pdf"));
    control<QPushButton>(viewer, "cmdPrint")->click();
    const qint64 overAnother = QFileInfo(printed).size();
    ASSERT_TRUE(QFile::remove(printed));
    ReportViewerWindow fresh;
    fresh.showReport(metrics);
    control<QPushButton>(fresh, "cmdPrint")->click();
    EXPECT_GT(overAnother, 0);
    EXPECT_EQ(QFileInfo(printed).size(), overAnother);
}

// A long report opens at its title, over the main window, however far the last one was read, with
// the keys that scroll it at hand.
TEST_F(ReportViewerTest, TheViewerOpensAtTheReportsTopOverTheMainWindow) {
    ViewerReport report;
    report.title = QStringLiteral("Long");
    report.headers = QStringList{QStringLiteral("Report")};
    for (int row = 0; row < 300; ++row) report.rows << QStringList{QString::number(row)};
    UtilitiesWindow window;
    window.move(300, 200);
    window.show();
    ReportViewerWindow viewer;
    for (int opening = 0; opening < 3; ++opening) {
        viewer.showReport(report);
        auto* view = control<QTextBrowser>(viewer, "viewer");
        QScrollBar* bar = view->verticalScrollBar();
        EXPECT_GT(bar->maximum(), 0);
        EXPECT_EQ(bar->value(), 0) << opening;
        // The keys are the report's: Page Down reads on.
        EXPECT_EQ(viewer.focusWidget(), view);
        pressKey(view, Qt::Key_PageDown);
        EXPECT_GT(bar->value(), 0) << opening;
        bar->setValue(bar->maximum());
    }
    EXPECT_TRUE(window.frameGeometry().contains(viewer.frameGeometry().center()));
}

// The menu opens one viewer for all its reports, which goes with the main window.
TEST_F(ReportViewerTest, AMenuItemOpensItsDefinitionFromTheProgramFolder) {
    programSettings().setStore(std::make_unique<SettingsStore>(
        dir.filePath(QStringLiteral("settings.ini")), QStringLiteral(TAV_RESOURCES)));
    QStringList messages;
    guiSeams().message = [&](QWidget*, const QString& text, const QString&, QMessageBox::Icon) {
        messages << text;
    };
    auto window = std::make_unique<UtilitiesWindow>();
    control<QAction>(*window, "miRptOwnerO")->trigger();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
    const QPointer<ReportViewerWindow> viewer = openWindow<ReportViewerWindow>("TVReportViewer");
    ASSERT_NE(viewer, nullptr);
    const QString text = control<QTextBrowser>(*viewer, "viewer")->toPlainText();
    EXPECT_TRUE(text.startsWith(QLatin1String("Reports by Owner")));
    EXPECT_TRUE(text.contains(QLatin1String("Finance")));
    control<QAction>(*window, "miRptList")->trigger();
    EXPECT_EQ(openWindow<ReportViewerWindow>("TVReportViewer"), viewer);
    window.reset();
    EXPECT_EQ(viewer, nullptr);
}

TEST_F(ReportViewerTest, CrossReferencesAndOwnersAreGroupedByTheirFirstSortField) {
    struct Case {
        const char* file;
        QStringList sortFields;
        int groupColumn;
        const char* firstGroup;  // the caption that heads the groups
    };
    const Case cases[] = {
        {"TVReportRTCR.rpt", {"{Reports.ReportName}", "{Tables.Name}"}, 0, "Report: "},
        {"TVReportRTCR.rpt", {"{Tables.Name}", "{Reports.ReportName}"}, 1, "Table: "},
        {"TVReportRCCR.rpt",
         {"{viewReportColumnCrossRef.TableAliasName}",
          "{viewReportColumnCrossRef.DatabaseFieldDisplayName}", "{Reports.ReportName}"},
         1,
         "Table: "},
        {"TVReportOwner.rpt", {"{ReportOwner.Name}", "{Reports.ReportName}"}, 0, "Owner: "},
        {"TVReportList.rpt", {}, -1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.sortFields.value(0).toStdString());
        const ViewerReport report = ranDefinition(definition(c.file), database(), c.sortFields);
        ASSERT_EQ(report.groupColumn, c.groupColumn);
        if (c.groupColumn < 0) continue;
        const QStringList lines = rendered(report).split(u'\n');
        // One heading for each value, in sort order, each over its own rows.
        QStringList expected;
        for (const QStringList& row : report.rows) {
            const QString value = row[c.groupColumn];
            const QString heading =
                QLatin1String(c.firstGroup) + (value.isEmpty() ? QStringLiteral("(none)") : value);
            if (expected.isEmpty() || expected.last() != heading) expected << heading;
        }
        QStringList headings;
        for (const QString& line : lines)
            if (line.startsWith(QLatin1String(c.firstGroup))) headings << line;
        EXPECT_EQ(headings, expected);
    }
}

TEST_F(ReportViewerTest, MetricsEndWithTheirTotals) {
    const ViewerReport report = ranDefinition(definition("TVReportMetrics.rpt"), database());
    ASSERT_EQ(report.headers.size(), 8);
    EXPECT_EQ(report.headers.first(), QStringLiteral("Report"));
    ASSERT_EQ(report.totals.size(), 8);
    EXPECT_TRUE(report.totals[0].isEmpty());  // names and revisions are not added up
    EXPECT_TRUE(report.totals[1].isEmpty());
    for (int column = 2; column < 8; ++column) {
        qint64 sum = 0;
        for (const QStringList& row : report.rows) sum += row[column].toLongLong();
        EXPECT_EQ(report.totals[column], QString::number(sum)) << column;
    }
    const QStringList lines = rendered(report).trimmed().split(u'\n');
    EXPECT_EQ(lines.mid(lines.size() - 8),
              QStringList{QStringLiteral("Total")} + report.totals.mid(1));
}

// Columns without a display name go by their field name; metrics count groups as the report
// itself does (as the Site Survey counts them) and name each report by its file, the path in a tip.
TEST_F(ReportViewerTest, ColumnsAreNamedAndMetricsCountAsTheSurveyDoes) {
    const ViewerReport columns = ranDefinition(definition("TVReportRCCR.rpt"), database());
    ASSERT_EQ(columns.headers.value(2), QStringLiteral("Column"));
    QStringList shown;
    for (const QStringList& row : columns.rows) shown << row[2];
    shown.sort(Qt::CaseInsensitive);
    QStringList expected = column(QStringLiteral(
        "SELECT CASE WHEN ifnull(DatabaseFieldDisplayName, '') = '' THEN DatabaseFieldName "
        "ELSE DatabaseFieldDisplayName END FROM viewReportColumnCrossRef "
        "JOIN Reports USING (Report_Id)"));
    expected.sort(Qt::CaseInsensitive);
    EXPECT_EQ(shown, expected);
    EXPECT_FALSE(shown.contains(QString()));
    EXPECT_TRUE(shown.contains(QStringLiteral("Customer name")));  // a display name of its own

    const ViewerReport metrics = ranDefinition(definition("TVReportMetrics.rpt"), database());
    QTextDocument document;
    RenderReport(metrics, document);
    for (const char* name : {"fields.rpt", "objects.rpt"}) {
        SCOPED_TRACE(name);
        tvReport report;
        report.init(sampleReport(QLatin1String(name)), 0, 0);
        const QString path = report.reportFileName;
        const auto row = std::find_if(metrics.rows.begin(), metrics.rows.end(),
                                      [&](const QStringList& r) { return r[0] == path; });
        ASSERT_NE(row, metrics.rows.end());
        EXPECT_EQ((*row)[7], QString::number(report.numberOfGroups));
        const QTextCursor cell = document.find(QLatin1String(name));
        ASSERT_FALSE(cell.isNull());
        EXPECT_EQ(cell.block().text(), QLatin1String(name));
        EXPECT_EQ(cell.charFormat().toolTip(), path);
    }
    EXPECT_FALSE(document.toPlainText().contains(QLatin1String(TAV_SAMPLES)));
}

// Each item of the menu shows a report named as a Windows path would be (a '\\' is a character of
// a name on this system) by its whole name, in its rows and in the headings of its groups alike.
TEST_F(ReportViewerTest, EveryItemShowsANameThatLooksLikeAPathWhole) {
    const QStringList names{QStringLiteral("C:\\y.rpt"), QStringLiteral("D:\\y.rpt"),
                            QStringLiteral("\\\\srv\\z.rpt")};
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("odd")));
    for (const QString& name : names) {
        const QString path = dir.filePath(QStringLiteral("odd/") + name);
        ASSERT_TRUE(QFile::copy(sampleReport(QStringLiteral("fields.rpt")), path));
        tvReport report;
        report.init(path, 0, 0);
        ASSERT_TRUE(DatabaseWriter(QString(), log_, reporter_)
                        .writeReport(report, name, database(), report.reportFileName));
    }
    programSettings().setStore(std::make_unique<SettingsStore>(
        dir.filePath(QStringLiteral("settings.ini")), QStringLiteral(TAV_RESOURCES)));
    QStringList messages;
    guiSeams().message = [&](QWidget*, const QString& text, const QString&, QMessageBox::Icon) {
        messages << text;
    };
    UtilitiesWindow window;
    for (const char* item : {"miRptList", "miRptRTCRR", "miRptRTCRT", "miRptRCCRR", "miRptRCCRC",
                             "miRptMetrics", "miRptOwnerR", "miRptOwnerO"}) {
        SCOPED_TRACE(item);
        control<QAction>(window, item)->trigger();
        ASSERT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
        const auto* viewer = openWindow<ReportViewerWindow>("TVReportViewer");
        ASSERT_NE(viewer, nullptr);
        const QStringList lines =
            control<QTextBrowser>(*viewer, "viewer")->toPlainText().split(QLatin1Char('\n'));
        for (const QString& name : names) {
            EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const QString& line) {
                return line == name || line.endsWith(QStringLiteral(": ") + name);
            })) << name.toStdString();
        }
        EXPECT_FALSE(lines.contains(QStringLiteral("y.rpt")));
        EXPECT_FALSE(lines.contains(QStringLiteral("z.rpt")));
        EXPECT_FALSE(lines.contains(QStringLiteral("srv\\z.rpt")));
    }
}

// Report Metrics counts each report's objects, subreports, tables, sections and formulas as one
// count a report would, over a file of this build and over one an earlier build wrote (without
// the index on the formulas' report numbers, its own saved query phrased as that build phrased
// it), which the viewer reads and leaves as it was.
TEST_F(ReportViewerTest, MetricsCountAsOneCountAReportOverFilesOfEveryBuild) {
    for (const char* name : {"charts.rpt", "grouped.rpt", "layout.rpt", "list.rpt"}) {
        tvReport report;
        report.init(sampleReport(QLatin1String(name)), 0, 0);
        ASSERT_TRUE(
            DatabaseWriter(QString(), log_, reporter_)
                .writeReport(report, QLatin1String(name), database(), report.reportFileName));
    }
    QList<QStringList> expected;
    {
        DatabaseConnection db(database());
        QSqlQuery query = db.exec(QStringLiteral(
            "SELECT r.ReportFileName, r.RevisionNumber, "
            "(SELECT count(*) FROM Tables t WHERE t.Report_Id = r.Report_Id), "
            "(SELECT count(*) FROM ReportObjects o WHERE o.Report_Id = r.Report_Id), "
            "(SELECT count(*) FROM SubreportObjects s WHERE s.Report_Id = r.Report_Id), "
            "(SELECT count(*) FROM Sections s WHERE s.Report_Id = r.Report_Id), "
            "(SELECT count(*) FROM FormulaFields f WHERE f.Report_Id = r.Report_Id), "
            "r.NumberOfGroups FROM Reports r JOIN Report_Statistics USING (Report_Id) "
            "ORDER BY r.ReportFileName COLLATE NOCASE"));
        while (query.next()) {
            QStringList row;
            for (int i = 0; i < 8; ++i) row << query.value(i).toString();
            expected << row;
        }
    }
    ASSERT_GE(expected.size(), 6);
    // Something of each is counted, and not the same number for every report.
    for (int column = 2; column < 7; ++column) {
        QSet<QString> counts;
        for (const QStringList& row : expected) counts << row[column];
        EXPECT_TRUE(counts.size() > 1 || (column == 4 && counts != QSet<QString>{"0"})) << column;
    }
    const QString earlierView = QStringLiteral(
        "CREATE VIEW viewReportMetrics AS SELECT r.Report_Id, r.ReportFileName, r.Title, "
        "r.RevisionNumber, r.Author, rs.Created, rs.totalEditTime AS TotalEditTime, "
        "rs.lastSavedBy AS LastSavedBy, rs.lastSaved AS LastSaved, "
        "(SELECT count(*) FROM ReportObjects ro WHERE r.Report_Id = ro.Report_Id) AS ObjectCount, "
        "(SELECT count(*) FROM SubreportObjects sro WHERE r.Report_Id = sro.Report_Id) "
        "AS SubReportCount, "
        "(SELECT count(*) FROM Tables t WHERE r.Report_Id = t.Report_Id) AS TableCount, "
        "(SELECT count(*) FROM GroupNameFields gnf WHERE r.Report_Id = gnf.Report_Id) "
        "AS GroupCount, "
        "(SELECT count(*) FROM Sections s WHERE r.Report_Id = s.Report_Id) AS SectionCount, "
        "(SELECT count(*) FROM FormulaFields f WHERE r.Report_Id = f.Report_Id) AS FormulaCount "
        "FROM Reports AS r, Report_Statistics AS rs WHERE r.Report_Id = rs.Report_Id");
    const auto schema = [this] {
        return column(QStringLiteral("SELECT name || ':' || sql FROM sqlite_master ORDER BY name"));
    };
    for (const bool earlier : {false, true}) {
        SCOPED_TRACE(earlier ? "a file of an earlier build" : "a file of this build");
        if (earlier) {
            DatabaseConnection db(database());
            db.exec(QStringLiteral("DROP INDEX \"IX_FormulaFields_Report_Id\""));
            db.exec(QStringLiteral("DROP VIEW viewReportMetrics"));
            db.exec(earlierView);
        }
        const QStringList before = schema();
        EXPECT_EQ(before.filter(QStringLiteral("IX_FormulaFields_Report_Id")).size(),
                  earlier ? 0 : 1);
        const ViewerReport metrics = ranDefinition(definition("TVReportMetrics.rpt"), database());
        EXPECT_EQ(metrics.rows, expected);
        EXPECT_EQ(schema(), before);
    }
}

// The characters that the viewer's document lays out while `open` runs: each text put in, and its
// whole text again each time its width changes (a change of the window's size or of the room its
// scroll bar takes).
qint64 charactersLaidOut(ReportViewerWindow& viewer, const std::function<void()>& open) {
    QTextDocument* document = control<QTextBrowser>(viewer, "viewer")->document();
    qint64 characters = 0;
    qreal width = document->pageSize().width();
    const QMetaObject::Connection put =
        QObject::connect(document, &QTextDocument::contentsChange,
                         [&](int, int, int added) { characters += added; });
    const QMetaObject::Connection laidOut =
        QObject::connect(document->documentLayout(), &QAbstractTextDocumentLayout::update, [&] {
            if (document->pageSize().width() == width) return;
            width = document->pageSize().width();
            characters += document->characterCount();
        });
    open();
    QObject::disconnect(put);
    QObject::disconnect(laidOut);
    return characters;
}

// A report opened while another is shown costs what it costs opened first, however often, and
// looks as it does then: the same definition twice, another one, and the first a third time, in a
// window the user made larger meanwhile. The cost is counted in characters laid out: a first open
// lays its text out once (not again when the scroll bar takes its room), and an open over another
// within a tenth of that (the report shown before is let go, not laid out again for the window's
// size).
TEST_F(ReportViewerTest, AReportOpenedOverAnotherCostsWhatAFirstOpenDoes) {
    // Grouped as the cross references are, a group of five rows each.
    ViewerReport large{
        QStringLiteral("Report-Table Cross Reference"),
        {QStringLiteral("Report"), QStringLiteral("Table"), QStringLiteral("Location")},
        {},
        0,
        {},
        {2}};
    for (int row = 0; row < 1000; ++row)
        large.rows << QStringList{QStringLiteral("report-%1.rpt").arg(row / 5),
                                  QStringLiteral("Table %1").arg(row),
                                  QStringLiteral("C:\\Data\\db%1.mdb").arg(row)};
    const ViewerReport small = ranDefinition(definition("TVReportMetrics.rpt"), database());
    const auto shown = [](ReportViewerWindow& viewer) {
        return control<QTextBrowser>(viewer, "viewer")->document();
    };
    ReportViewerWindow first;
    const qint64 firstCost = charactersLaidOut(first, [&] { first.showReport(large); });
    const QString firstLook = shown(first)->toHtml();
    const qint64 text = shown(first)->characterCount();
    EXPECT_GT(firstCost, 0);
    EXPECT_LE(firstCost, text + text / 10);
    ReportViewerWindow viewer;
    viewer.showReport(small);
    QStringList looks;
    {
        const Watchdog watchdog("reports opened over others", std::chrono::seconds(60),
                                {QFile::encodeName(dir.path()).toStdString()});
        for (const ViewerReport* report :
             std::initializer_list<const ViewerReport*>{&large, &large, &small, &large}) {
            if (looks.size() == 1) {
                viewer.resize(viewer.size() + QSize(300, 200));
                QApplication::processEvents();
            }
            const qint64 cost = charactersLaidOut(viewer, [&] { viewer.showReport(*report); });
            if (report == &large) {
                EXPECT_LE(cost, firstCost + firstCost / 10) << "open " << looks.size() + 1;
            }
            looks << shown(viewer)->toHtml();
        }
    }
    EXPECT_EQ(looks[0], firstLook);
    EXPECT_EQ(looks[1], firstLook);
    EXPECT_NE(looks[2], firstLook);
    EXPECT_EQ(looks[3], firstLook);
    EXPECT_EQ(control<QTextBrowser>(viewer, "viewer")->verticalScrollBar()->value(), 0);
}

TEST_F(ReportViewerTest, EachReportOpensTheViewerAtItsOwnSize) {
    ReportViewerWindow viewer;
    viewer.showReport(ranDefinition(definition("TVReportList.rpt"), database()));
    const QSize own = viewer.size();
    EXPECT_EQ(own, QSize(8600 / 15, 5000 / 15));
    viewer.resize(900, 700);
    viewer.showMinimized();
    viewer.showReport(ranDefinition(definition("TVReportMetrics.rpt"), database()));
    EXPECT_FALSE(viewer.isMinimized());
    EXPECT_TRUE(viewer.isVisible());
    EXPECT_EQ(viewer.size(), own);
}

TEST(ReportRendering, GroupsHeadTheirRowsAndTotalsComeLast) {
    struct Case {
        const char* name;
        ViewerReport report;
        QString text;
    };
    const Case cases[] = {
        {"grouped, a blank group named",
         {"T",
          {"Owner", "Report", "Size"},
          {{"Ann", "a", "1"}, {"Ann", "b", "2"}, {"", "c", "4"}},
          0,
          {"", "", "7"}},
         "T\n\nReport\nSize\nOwner: Ann\na\n1\nb\n2\nOwner: (none)\nc\n4\nTotal\n7"},
        {"only the group column",
         {"T", {"Owner"}, {{"Ann"}, {"Bo"}}, 0, {}},
         "T\n\nOwner\nOwner: Ann\nAnn\nOwner: Bo\nBo"},
        {"flat", {"T", {"Report", "Size"}, {{"a", "1"}}, -1, {}}, "T\n\nReport\nSize\na\n1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument document;
        RenderReport(c.report, document);
        EXPECT_EQ(document.toPlainText().trimmed().toStdString(), c.text.toStdString());
    }
}

// A column of stored paths shows their file names: a path written on Windows, and a database's
// location, end at either separator, while on this system a '\' is a character of a name. Every
// other column shows its values whole, a name or a title that looks like a path included.
TEST(ReportRendering, StoredPathsShowTheirFileNames) {
    struct Case {
        const char* name;
        QStringList row;
        QString text;
    };
    const Case cases[] = {
        {"a name of this system that looks like a Windows path",
         {"C:\\y.rpt", "/home/ann/C:\\y.rpt", "C:\\Data\\db.mdb", "D:\\Sales"},
         "C:\\y.rpt\nC:\\y.rpt\ndb.mdb\nD:\\Sales"},
        {"a row written on Windows",
         {"y.rpt", "C:\\Reports\\y.rpt", "\\\\server\\share\\db.mdb", "Sales"},
         "y.rpt\ny.rpt\ndb.mdb\nSales"},
        {"a path of this system",
         {"y.rpt", "/home/ann/y.rpt", "Sales", "/home/ann/z"},
         "y.rpt\ny.rpt\nSales\n/home/ann/z"},
        {"names of a row without paths",
         {"\\\\srv\\z.rpt", "", "Sales.dbo.Orders", "C:\\Reports\\Sales"},
         "\\\\srv\\z.rpt\n\nSales.dbo.Orders\nC:\\Reports\\Sales"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument document;
        RenderReport({"T", {"Report", "File", "Location", "Title"}, {c.row}, -1, {}, {1, 2}},
                     document);
        EXPECT_EQ(document.toPlainText().trimmed().toStdString(),
                  ("T\n\nReport\nFile\nLocation\nTitle\n" + c.text).toStdString());
    }
}

// The table is ruled with single lines: between two lines and two columns, at the table's edges,
// around a group's merged line and the shaded header and totals, at any width.
TEST(ReportRendering, TheTableIsRuledWithSingleLines) {
    const ViewerReport report{"T",
                              {"Owner", "Report", "Size", "Note"},
                              {{"Ann", "a.rpt", "1", "x"},
                               {"Ann", "b.rpt", "2", "a longer note that wraps when narrow"},
                               {"Bo", "c.rpt", "4", ""}},
                              0,
                              {"", "", "7", ""}};
    // Header, two groups, three rows, totals.
    const int lines = 7;
    const int columns = 3;
    for (const int width : {600, 160}) {
        SCOPED_TRACE(width);
        QTextDocument document;
        document.setTextWidth(width);
        RenderReport(report, document);
        const QSizeF size = document.documentLayout()->documentSize();
        QImage image(qCeil(size.width()), qCeil(size.height()), QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            document.drawContents(&painter);
        }
        // The rules are grey; the shading is tinted, the text inside the padding never reaches.
        const auto ruled = [&](int x, int y) {
            const QRgb pixel = image.pixel(x, y);
            return qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel) &&
                   qRed(pixel) < 0xd0;
        };
        // The runs of ruled pixels from `first` to `last`, each as long as its rule is wide.
        const auto runs = [](int first, int last, const std::function<bool(int)>& at) {
            QList<int> found;
            for (int i = first; i <= last; ++i) {
                if (!at(i)) continue;
                if (i > first && at(i - 1))
                    ++found.last();
                else
                    found << 1;
            }
            return found;
        };
        auto* table = qobject_cast<QTextTable*>(document.rootFrame()->childFrames().value(0));
        ASSERT_NE(table, nullptr);
        // Below the title.
        const int top =
            qCeil(document.documentLayout()->blockBoundingRect(document.begin()).bottom());
        const QRectF firstCell = document.documentLayout()->blockBoundingRect(
            table->cellAt(0, 0).firstCursorPosition().block());
        // Down the padding left of the first column's text, and across the header above its
        // text.
        const int x = qFloor(firstCell.left()) - 2;
        const int y = qFloor(firstCell.top()) - 2;
        EXPECT_EQ(runs(top, image.height() - 1, [&](int at) { return ruled(x, at); }),
                  QList<int>(lines + 1, 1));
        EXPECT_EQ(runs(0, image.width() - 1, [&](int at) { return ruled(at, y); }),
                  QList<int>(columns + 1, 1));
    }
}

}  // namespace
