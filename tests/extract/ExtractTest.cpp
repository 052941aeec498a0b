/*
 * Tests the report extraction driver by putting journaling doubles in place of the text, Word and
 * database writers, then checking which writer calls the driver makes, in what order, and what it
 * tells the user. All three doubles append to one shared WriterScript, so a single journal records
 * the calls across writers in the order they happened. In that script, failAt makes one named call
 * refuse and throwAt makes one named call throw. The Extract fixture builds options over a
 * temporary folder and supplies the doubles through an ExtractWriterFactory, and each driver()
 * call starts a new ExtractRun, so tests set options_ and writers_ before calling it. Messages and
 * progress texts land in a RecordingReporter, and the run log is read back from the database
 * folder.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>

#include "ExtractDriver.h"
#include "ExtractOptions.h"
#include "ExtractWriterFactory.h"
#include "QtPrinters.h"
#include "RecordingReporter.h"
#include "RunLog.h"
#include "RunReporter.h"
#include "TestSupport.h"
#include "TextUtilities.h"

using namespace tav::core;
using namespace tav::doctext;
using namespace tav::extract;

namespace {

// What the writer doubles did, one entry a call, and the call that is to fail.
struct WriterScript {
    // Each entry is the call name, one space, then its arguments, e.g. "text.init Sales.rpt <text
    // folder> <report path>"; calls() recovers the name from the first space-separated section.
    QStringList journal;
    QString failAt;   // "text.init", "word.writeReport", ...: that call answers false
    QString throwAt;  // that call throws, as a runtime failure would
    // Holds the address of the report the last write saw, not a copy, so it is only meaningful
    // while that report still exists.
    const tvReport* lastReport = nullptr;

    // The failing call answers false with its reason.
    bool call(const QString& name, const QString& arguments, QString* error = nullptr) {
        // The call is journaled before the checks below, so a refused or throwing call still
        // appears in the journal, as the failure cases expect.
        journal << name + u' ' + arguments;
        // Checked before failAt, so if both name the same call it throws rather than answering
        // false.
        if (name == throwAt) throw std::runtime_error("the writer broke down");
        // The reason is only written when the caller passed an error slot; cleanUp and
        // closeDocument pass none.
        if (name == failAt && error) *error = QStringLiteral("refused ") + name;
        // Journal names are never empty, so the default empty failAt and throwAt match no call.
        return name != failAt;
    }
    bool write(const QString& name, const tvReport& report, const QString& fileName,
               QString* error) {
        lastReport = &report;
        // Arguments are the file name then the title, giving "Sales.rpt Orders by customer" for
        // the sample report.
        return call(name, fileName + u' ' + report.reportTitle, error);
    }
};

class TextDouble final : public ExtractTextWriter {
public:
    explicit TextDouble(WriterScript& script) : script_(script) {}
    bool init(const QString& fileName, const QString& folder, const QString& path,
              QString* error) override {
        return script_.call(QStringLiteral("text.init"),
                            QStringList{fileName, folder, path}.join(u' '), error);
    }
    bool writeReport(const tvReport& report, const QString& fileName, QString* error) override {
        return script_.write(QStringLiteral("text.writeReport"), report, fileName, error);
    }
    // The answer is dropped because cleanUp returns nothing, so naming text.cleanUp in failAt only
    // changes what call() returns, not what the driver sees.
    void cleanUp() override { script_.call(QStringLiteral("text.cleanUp"), QString()); }

private:
    WriterScript& script_;
};

class WordDouble final : public ExtractWordWriter {
public:
    explicit WordDouble(WriterScript& script) : script_(script) {}
    bool init(const QString& fileName, const QString& folder, const QString& path,
              const QString& templateName, QString* error) override {
        return script_.call(QStringLiteral("word.init"),
                            QStringList{fileName, folder, path, templateName}.join(u' '), error);
    }
    bool writeReport(const tvReport& report, const QString& fileName, QString* error) override {
        return script_.write(QStringLiteral("word.writeReport"), report, fileName, error);
    }
    // As with cleanUp, the scripted answer cannot reach the driver; only throwAt can affect it.
    void closeDocument() override { script_.call(QStringLiteral("word.closeDocument"), QString()); }

private:
    WriterScript& script_;
};

// Writes its steps to the run log, as the database writer does.
class DatabaseDouble final : public ExtractDatabaseWriter {
public:
    DatabaseDouble(WriterScript& script, RunLog& log) : script_(script), log_(log) {}
    bool writeReport(const tvReport& report, const QString& fileName, const QString& database,
                     const QString& path, QString* error) override {
        // The second line is only written if the first succeeds, and a refused line returns false
        // before db.writeReport is journaled; a later refusal of db.writeReport still leaves both
        // lines in the log.
        if (!log_.write(fileName + QStringLiteral(" - tables"), error) ||
            !log_.write(fileName + QStringLiteral(" - objects"), error)) {
            return false;
        }
        script_.lastReport = &report;
        return script_.call(QStringLiteral("db.writeReport"),
                            QStringList{fileName, database, path}.join(u' '), error);
    }

private:
    WriterScript& script_;
    RunLog& log_;
};

// Settings of a folder of its own, writer doubles in place of the program's writers, and the
// user's messages and progress texts caught.
class Extract : public ::testing::Test {
protected:
    void SetUp() override {
        // Only the database folder is made, because the run log is written there; the doubles
        // write no text or Word files, so their folders are never needed.
        ASSERT_TRUE(QDir(dir_.path()).mkpath(QStringLiteral("db")));
        ExtractOptions& settings = options_;
        // Folder paths end with a separator, so the journal shows them exactly as path("text/")
        // spells them.
        settings.TVDPath = path("text/");
        settings.DocPath = path("word/");
        settings.DBPath = path("db/");
        settings.OutputTemplate = QStringLiteral("Classic");
        settings.ShowSQL = 1;
        outputs(1, 0, 0);
    }

    QString path(const QString& relative) const { return dir_.filePath(relative); }
    // A driver of a new run, with the options as they stand.
    ExtractDriver driver() {
        // Each call replaces run_, destroying the run made by the previous driver() before the new
        // one is used.
        run_ = std::make_unique<ExtractRun>(options_, reporter_);
        return ExtractDriver(*run_, writers_);
    }

    // Parameters are bool, so a -1 from a case table arrives in the options as 1.
    void outputs(bool text, bool word, bool database) {
        options_.CreateTVDFile = text;
        options_.CreateWordDocument = word;
        options_.UpdateDB = database;
    }

    // A sample report copied under a name of our own.
    QString report(const QString& fileName, const char* sample = "fields.xml") const {
        const QString target = path(fileName);
        // QFile::copy does not overwrite, so asking twice for the same name keeps the first copy,
        // as EveryFailedOutputOfAReportIsNamed does.
        QFile::copy(sampleReport(QString::fromLatin1(sample)), target);
        return target;
    }

    // The calls of the journal without their arguments.
    QStringList calls() const {
        QStringList names;
        // "text.cleanUp " has an empty argument, and its first section is still "text.cleanUp".
        for (const QString& entry : script_.journal) names << entry.section(u' ', 0, 0);
        return names;
    }

    QString runLog() const {
        QFile file(RunLog(options_.DBPath).path());
        if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("<none>");
        return QString::fromUtf8(file.readAll());
    }

    QTemporaryDir dir_;
    WriterScript script_;
    RecordingReporter reporter_;
    // Declared after reporter_, so the referenced lists already exist when these members are
    // initialised.
    QStringList& messages_ = reporter_.messages;
    QStringList& statuses_ = reporter_.statuses;
    ExtractOptions options_;
    // Writer doubles in place of the program's writers.
    ExtractWriterFactory writers_{
        [this](ExtractRun&) { return std::make_unique<TextDouble>(script_); },
        [this](ExtractRun&) { return std::make_unique<WordDouble>(script_); },
        [this](ExtractRun& run) { return std::make_unique<DatabaseDouble>(script_, run.log()); },
    };
    // Declared last, so it is destroyed first, before the writers_, reporter_ and script_ that the
    // run may use.
    std::unique_ptr<ExtractRun> run_;
};

TEST_F(Extract, HandsTheLoadedModelToEachEnabledWriterInOrder) {
    outputs(1, 1, 1);
    const QString sales = report(QStringLiteral("Sales.rpt"));
    EXPECT_TRUE(driver().extractReport(sales, QStringLiteral("Sales.rpt")));
    // Starts with a space because write() joins the file name and the title with one.
    const QString title = QStringLiteral(" Orders by customer");
    EXPECT_EQ(script_.journal,
              (QStringList{
                  "text.init Sales.rpt " + path("text/") + u' ' + sales,
                  "text.writeReport Sales.rpt" + title,
                  "text.cleanUp ",
                  "word.init Sales.rpt " + path("word/") + u' ' + sales + " Classic",
                  "word.writeReport Sales.rpt" + title,
                  "word.closeDocument ",
                  "db.writeReport Sales.rpt " + path("db/tv.db") + u' ' + sales,
              }));
    EXPECT_TRUE(messages_.isEmpty());
}

TEST_F(Extract, RunsOnlyTheWritersThatTheSettingsSwitchOn) {
    struct Case {
        qint32 text, word;
        qint16 database;
        QStringList calls;
    };
    // Each row lists only the call names expected with those switches; -1 counts as switched on,
    // like 1.
    const Case cases[] = {
        {0, 0, 0, {}},
        {1, 0, 0, {"text.init", "text.writeReport", "text.cleanUp"}},
        {0, 1, 0, {"word.init", "word.writeReport", "word.closeDocument"}},
        {0, 0, 1, {"db.writeReport"}},
        {-1, 0, -1, {"text.init", "text.writeReport", "text.cleanUp", "db.writeReport"}},
    };
    const QString sales = report(QStringLiteral("Sales.rpt"));
    for (const Case& c : cases) {
        // Only the journal is cleared per case; messages_ accumulates, so the final check covers
        // every case.
        script_.journal.clear();
        outputs(c.text, c.word, c.database);
        EXPECT_TRUE(driver().extractReport(sales, QStringLiteral("Sales.rpt")));
        EXPECT_EQ(calls(), c.calls) << c.text << c.word << c.database;
    }
    EXPECT_TRUE(messages_.isEmpty());
}

// A failing writer ends its own output alone: the other outputs of the report are still written,
// and one message, also in the run log, names the output, the report and the writer's reason.
TEST_F(Extract, AFailingWriterEndsItsOwnOutputAloneAndSaysWhy) {
    struct Case {
        const char* failAt;
        const char* throwAt;
        QStringList calls;
        const char* message;
    };
    const QStringList text{"text.init", "text.writeReport", "text.cleanUp"};
    const QStringList word{"word.init", "word.writeReport", "word.closeDocument"};
    const QStringList db{"db.writeReport"};
    // A refused text.init still gets cleanUp, but a throw skips it, and a refused word.init gets
    // no closeDocument; in every case the remaining writers still run.
    const Case cases[] = {
        {"text.init", "", QStringList{"text.init", "text.cleanUp"} + word + db,
         "Unable to write the text file of Report: Sales.rpt (refused text.init)"},
        {"text.writeReport", "", text + word + db,
         "Unable to write the text file of Report: Sales.rpt (refused text.writeReport)"},
        {"", "text.writeReport", QStringList{"text.init", "text.writeReport"} + word + db,
         "Unable to write the text file of Report: Sales.rpt (the writer broke down)"},
        {"word.init", "", text + QStringList{"word.init"} + db,
         "Unable to write the document of Report: Sales.rpt (refused word.init)"},
        {"", "word.writeReport", text + QStringList{"word.init", "word.writeReport"} + db,
         "Unable to write the document of Report: Sales.rpt (the writer broke down)"},
        {"db.writeReport", "", text + word + db,
         "Unable to write the database rows of Report: Sales.rpt (refused db.writeReport)"},
        {"", "db.writeReport", text + word + db,
         "Unable to write the database rows of Report: Sales.rpt (the writer broke down)"},
    };
    outputs(1, 1, 1);
    const QString sales = report(QStringLiteral("Sales.rpt"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        script_.journal.clear();
        messages_.clear();
        script_.failAt = QString::fromLatin1(c.failAt);
        script_.throwAt = QString::fromLatin1(c.throwAt);
        // One failed output is enough for the whole report to count as failed, even though the
        // others were written.
        EXPECT_FALSE(driver().extractReport(sales, QStringLiteral("Sales.rpt")));
        EXPECT_EQ(calls(), c.calls);
        EXPECT_EQ(messages_, QStringList{QString::fromLatin1(c.message)});
        // The database writer logged its steps before it failed; the cause follows them.
        EXPECT_EQ(runLog(), QStringLiteral("Sales.rpt - tables\nSales.rpt - objects\n") +
                                QString::fromLatin1(c.message) + u'\n');
    }
}

// Two outputs that fail in one report make one message with a line for each; a writer that
// gives no reason is said to give none.
TEST_F(Extract, EveryFailedOutputOfAReportIsNamed) {
    outputs(1, 0, 1);
    // Text is refused and the database writer throws; Word is off, so only those two lines make up
    // the single message.
    script_.throwAt = QStringLiteral("db.writeReport");
    script_.failAt = QStringLiteral("text.init");
    EXPECT_FALSE(
        driver().extractReport(report(QStringLiteral("Sales.rpt")), QStringLiteral("Sales.rpt")));
    EXPECT_EQ(messages_, QStringList{"Unable to write the text file of Report: Sales.rpt (refused "
                                     "text.init)\nUnable to write the database rows of Report: "
                                     "Sales.rpt (the writer broke down)"});

    messages_.clear();
    outputs(1, 0, 0);
    // The text writer is swapped after the first run; the next driver() call builds its run with
    // this factory.
    writers_.textWriter = [](ExtractRun&) {
        struct Silent final : ExtractTextWriter {
            bool init(const QString&, const QString&, const QString&, QString*) override {
                // Both methods answer false without filling the error, which the driver reports as
                // "no reason given".
                return false;
            }
            bool writeReport(const tvReport&, const QString&, QString*) override { return false; }
            void cleanUp() override {}
        };
        return std::make_unique<Silent>();
    };
    EXPECT_FALSE(
        driver().extractReport(report(QStringLiteral("Sales.rpt")), QStringLiteral("Sales.rpt")));
    EXPECT_EQ(messages_, QStringList{"Unable to write the text file of Report: Sales.rpt (no "
                                     "reason given)"});
}

TEST_F(Extract, AReportThatCannotBeOpenedReachesNoWriterAndTheListGoesOn) {
    const QString real = testData(QStringLiteral("real-reports/real-01.rpt"));
    // Only the third entry is a readable report, so exactly one text sequence should reach the
    // journal.
    const QStringList list{path("gone/Gone.rpt"), real, report(QStringLiteral("Sales.rpt"))};
    QStringList results;
    // Returns false because at least one report in the list failed, yet processing continues past
    // it.
    EXPECT_FALSE(driver().extractReportList(list, results));
    // The runtime's reason follows each name: the system's for a missing file.
    EXPECT_EQ(messages_, (QStringList{"Unable to open Report: Gone.rpt (" + path("gone/Gone.rpt") +
                                          ": No such file or directory)",
                                      "Unable to open Report: real-01.rpt (" + real +
                                          ": the compound file holds no report design)"}));
    EXPECT_EQ(calls(), (QStringList{"text.init", "text.writeReport", "text.cleanUp"}));
}

TEST_F(Extract, ResultListNamesTheOutputsOfEveryReportOnceAtTheEnd) {
    struct Case {
        const char* name;
        qint32 text, word;
        qint16 database;
        bool sameFolders;  // the text and Word folders are one folder
        QStringList before;
        QStringList reports;
        QStringList after;
    };
    // A report's outputs move to the end once even if several paths share its stem, names of other
    // reports keep their order, and matching is case-sensitive, so "sales.tvd" stays while
    // "Sales.tvd" is added.
    const Case cases[] = {
        {"same report twice", 1, 0, 0, false, {}, {"/a/X.rpt", "/b/X.rpt"}, {"T/X.tvd"}},
        {"rerun keeps other names in place",
         1,
         0,
         0,
         false,
         {"T/other.tvd", "T/X.tvd", "T/Y.tvd"},
         {"/a/X.rpt"},
         {"T/other.tvd", "T/Y.tvd", "T/X.tvd"}},
        {"text and Word",
         1,
         1,
         0,
         false,
         {"T/X.tvd", "W/X.docx", "W/Y.docx"},
         {"/a/X.rpt"},
         {"W/Y.docx", "T/X.tvd", "W/X.docx"}},
        {"one folder: the text name takes the Word name",
         1,
         1,
         0,
         true,
         {"T/X.docx", "T/Z.tvd", "T/X.tvd"},
         {"/a/X.rpt"},
         {"T/Z.tvd", "T/X.tvd", "T/X.docx"}},
        {"a Word name left in the text folder by an earlier run",
         1,
         1,
         0,
         false,
         {"T/X.docx", "W/X.docx"},
         {"/a/X.rpt"},
         {"T/X.tvd", "W/X.docx"}},
        {"Word only",
         0,
         1,
         0,
         false,
         {"W/X.docx", "T/X.tvd"},
         {"/a/X.rpt"},
         {"T/X.tvd", "W/X.docx"}},
        {"database only leaves the list alone",
         0,
         0,
         1,
         false,
         {"T/X.tvd"},
         {"/a/X.rpt", "/a/Y.rpt"},
         {"T/X.tvd"}},
        {"paths keep their case",
         1,
         0,
         0,
         false,
         {"T/sales.tvd"},
         {"/a/Sales.RPT"},
         {"T/sales.tvd", "T/Sales.tvd"}},
    };
    // "T/" and "W/" stand for the text and Word folders.
    const auto expand = [this](QStringList names) {
        for (QString& name : names) {
            // mid(2) drops the letter and its slash: "T/X.tvd" becomes TVDPath + "X.tvd".
            if (name.startsWith(u'T')) name = options_.TVDPath + name.mid(2);
            if (name.startsWith(u'W')) name = options_.DocPath + name.mid(2);
        }
        return names;
    };
    for (const Case& c : cases) {
        outputs(c.text, c.word, c.database);
        // Set before expand() runs, so "W/" names follow the case's folder; in the one-folder case
        // both letters expand to the text folder.
        options_.DocPath = c.sameFolders ? path("text/") : path("word/");
        QStringList results = expand(c.before);
        // Outputs are named even for reports that cannot be read, so the result is ignored here.
        driver().extractReportList(c.reports,
                                   results);  // the reports do not exist: names come all the same
        EXPECT_EQ(results, expand(c.after)) << c.name;
    }
}

TEST_F(Extract, ProgressTextsOnlyWhereAWindowShowsThem) {
    outputs(1, 1, 1);
    const QStringList list{report(QStringLiteral("Sales.rpt"))};
    QStringList results;
    {
        // The block ends this run before the windowed run below starts.
        StandardErrorReporter commandLine;  // a command-line run: no window
        ExtractRun run(options_, commandLine);
        ExtractDriver(run, writers_).extractReportList(list, results);
    }
    EXPECT_TRUE(statuses_.isEmpty());

    driver().extractReportList(list, results);
    // One text per step: the model is mined once, text output adds one, Word two and the database
    // one.
    EXPECT_EQ(statuses_, (QStringList{
                             "Sales.rpt - Mining",
                             "Sales.rpt - Initializing",
                             "Sales.rpt - Initializing Word",
                             "Sales.rpt - Generating Word Document",
                             "Sales.rpt - Initializing database output",
                         }));
}

TEST_F(Extract, RunLogHoldsTheLinesOfTheLastReportOnly) {
    outputs(0, 0, 1);
    const QString sales = report(QStringLiteral("Sales.rpt"));
    // The second report uses a different design sample, so its log lines can be told apart from
    // the first report's.
    const QString layout = report(QStringLiteral("Layout.rpt"), "layout.xml");
    ASSERT_TRUE(driver().extractReport(sales, QStringLiteral("Sales.rpt")));
    // Closed after the report: its lines are in the file.
    EXPECT_EQ(runLog(), QStringLiteral("Sales.rpt - tables\nSales.rpt - objects\n"));
    QStringList results;
    // Both reports write to the log; only the last report's lines remain once the list is done.
    ASSERT_TRUE(driver().extractReportList({sales, layout}, results));
    EXPECT_EQ(runLog(), QStringLiteral("Layout.rpt - tables\nLayout.rpt - objects\n"));
}

// A missing database folder is made; one that cannot be is named with the cause, once.
TEST_F(Extract, RunLogThatCannotBeCreatedFailsTheReport) {
    outputs(0, 0, 1);
    QFile blocking(path("blocked"));  // a file where a folder should be
    // Opening for writing creates an empty regular file, so creating "blocked/db/" beneath it
    // fails with ENOTDIR.
    ASSERT_TRUE(blocking.open(QIODevice::WriteOnly));
    options_.DBPath = path("blocked/db/");
    EXPECT_FALSE(
        driver().extractReport(report(QStringLiteral("Sales.rpt")), QStringLiteral("Sales.rpt")));
    EXPECT_EQ(messages_, QStringList{"Unable to write the database rows of Report: Sales.rpt "
                                     "(Unable to create the folder " +
                                     path("blocked/db/") + ": Not a directory)"});
    // The failure happens before the database double is reached, so nothing is journaled.
    EXPECT_TRUE(script_.journal.isEmpty());
}

TEST_F(Extract, RunLogStartsAnewAtEachOpening) {
    RunLog log(path("db"));  // a folder given without its separator
    // The log file name is added after a separator that the constructor supplies.
    EXPECT_EQ(log.path(), path("db/tvLog.txt"));
    EXPECT_TRUE(log.close());  // nothing open: nothing to do

    // Non-ASCII text checks that the log is written as UTF-8; an empty string still becomes a line
    // of its own.
    log.write(QStringLiteral("Größe – ✓"));
    log.write(QString());
    EXPECT_EQ(runLog(), QStringLiteral("<none>"));  // written out when the log closes
    ASSERT_TRUE(log.close());
    EXPECT_EQ(runLog(), QStringLiteral("Größe – ✓\n\n"));  // UTF-8, lines unchanged

    // The next line after a close starts the file anew; the old log stays until then.
    log.write(QStringLiteral("second"));
    EXPECT_EQ(runLog(), QStringLiteral("Größe – ✓\n\n"));
    ASSERT_TRUE(log.close());
    EXPECT_EQ(runLog(), QStringLiteral("second\n"));

    // Opening again drops what the open log held.
    log.write(QStringLiteral("dropped"));
    // open() discards the buffered "dropped" line, so only "third" reaches the file.
    log.open();
    log.write(QStringLiteral("third"));
    ASSERT_TRUE(log.close());
    EXPECT_EQ(runLog(), QStringLiteral("third\n"));

    // A log dropped without closing leaves the file as it was.
    {
        // With a trailing separator this names the same file as path("db").
        RunLog unclosed(path("db/"));
        unclosed.write(QStringLiteral("lost"));
    }
    EXPECT_EQ(runLog(), QStringLiteral("third\n"));
}

TEST_F(Extract, OutputNamesFromReportPaths) {
    struct Case {
        const char* path;
        const char* fileName;
        const char* stem;
    };
    const Case cases[] = {
        {"/r/Sales.rpt", "Sales.rpt", "Sales"},
        // A '\' is a character of a name on this system, not a separator.
        {"C:\\Reports\\SALES.RPT", "C:\\Reports\\SALES.RPT", "C:\\Reports\\SALES"},
        {"r/sub\\My Report.rpt", "sub\\My Report.rpt", "sub\\My Report"},
        {"/r/\\.rpt", "\\.rpt", "\\"},
        {"/r/a.b.c.rpt", "a.b.c.rpt", "a.b.c"},
        {"Sales.rpt", "Sales.rpt", "Sales"},
        {"/r/ab", "ab", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(reportFileName(QString::fromLatin1(c.path)), QString::fromLatin1(c.fileName));
        EXPECT_EQ(reportStem(QString::fromLatin1(c.fileName)), QString::fromLatin1(c.stem));
    }
    options_.TVDPath = QStringLiteral("/out");
    // A separator is added after a folder given without one, then the stem and ".tvd".
    EXPECT_EQ(driver().textOutputPath(QStringLiteral("Sales")), QStringLiteral("/out/Sales.tvd"));
}

}  // namespace
