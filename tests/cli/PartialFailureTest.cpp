#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <functional>

#include "ProgramRun.h"
#include "SummaryRing.h"

// A run that does only part of what it was asked fails and names what it left undone: each row
// is one such run, or a run that looks like one and must stay as it was.

namespace {

// A folder for one run: reports/, out/ for every output and a settings file of its own, so that
// nothing reaches the user's settings. "%T" in an argument or an expected line stands for it.
class Workspace {
public:
    Workspace() {
        EXPECT_TRUE(dir_.isValid());
        for (const char* folder : {"reports", "out", "config/Ombrel Group"})
            EXPECT_TRUE(QDir(dir_.path()).mkpath(QString::fromLatin1(folder)));
        for (const char* folder : {"Extract/TVDPath", "Extract/DocPath", "Extract/DBPath"})
            set(folder, path("out/"));
        set("Extract/CreateTVDFile", "1");
        set("Extract/CreateWordDocument", "0");
        set("Extract/UpdateDB", "0");
    }

    QString path(const QString& relative) const { return dir_.filePath(relative); }
    QString expand(QString text) const { return text.replace(QStringLiteral("%T"), dir_.path()); }

    void set(const char* key, const QString& value) const {
        QSettings settings(path("config/Ombrel Group/Tavrin.conf"), QSettings::IniFormat);
        settings.setValue(QString::fromLatin1(key), value);
    }
    void write(const QString& relative, const QByteArray& bytes) const {
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << relative.toStdString();
        file.write(bytes);
    }

    // Runs the program as a scheduled job would: without any display.
    Outcome run(QStringList arguments) const {
        for (QString& argument : arguments) argument = expand(argument);
        return runWithoutDisplay(QStringLiteral(TAVDESK4), arguments, path("config"), dir_.path());
    }

private:
    QTemporaryDir dir_;
};

// ---- Reports whose comparison blocks fail part way --------------------------------------------

std::function<void(const Workspace&)> pair(const QByteArray& first, const QByteArray& second) {
    return [first, second](const Workspace& w) {
        w.write(QStringLiteral("reports/first.rpt"), first);
        w.write(QStringLiteral("reports/second.rpt"), second);
    };
}

const QStringList kCompare{"-D", "%T/reports/first.rpt,%T/reports/second.rpt"};
const QString kRingCause = QStringLiteral(" (") + kSummaryRingReason + u')';

// The difference text holds the line of the formulas' change, a block before the sections.
void formulaChangeShown(const Workspace&, const Outcome& outcome) {
    EXPECT_TRUE(outcome.output.contains(QStringLiteral("F, 1\n")) &&
                outcome.output.contains(QStringLiteral("F, 2\n")))
        << outcome.output.toStdString();
}

// ---- Reports of objects whose summaries lack something -----------------------------------------

// The first column of every row that `sql` answers in the workspace's database.
QStringList column(const Workspace& w, const QString& sql) {
    const QString name = QStringLiteral("column");
    QStringList values;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(w.path(QStringLiteral("out/tv.db")));
        QSqlQuery query(db);
        if (db.open() && query.exec(sql)) {
            while (query.next()) values << query.value(0).toString();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return values;
}

QString readText(const Workspace& w, const QString& relative) {
    QFile file(w.path(relative));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A cross-tab and a chart, each summarizing a defined formula and a field of a kind without a
// definition.
QByteArray objectSummariesReport() {
    const QByteArray summaries = R"(<SummaryFields>
      <SummaryField kind="3" summaryType="0" summarizedField="2:Amount"/>
      <SummaryField kind="3" summaryType="6"><summarizedField kind="0" name="Mystery"/>
      </SummaryField></SummaryFields>)";
    return R"(<Report><Database/><ExportOptions/>
  <FormulaFields><FormulaField kind="2" name="Amount" text="1"/></FormulaFields>
  <Areas><Area kind="4" name="D"><Sections><Section><ReportObjects>
    <CrossTabObject kind="8" name="CrossTab1">)" +
           summaries + R"(</CrossTabObject>
    <ChartObject kind="7" name="Graph1">)" +
           summaries + R"(</ChartObject>
  </ReportObjects></Section></Sections></Area></Areas></Report>)";
}

// Two subreport objects that name one subreport, holding the designs that show the given texts.
QByteArray twoSubreportsReport(const char* first, const char* second) {
    auto subreport = [](const char* text) {
        return QStringLiteral(R"(<SubreportObject kind="5" subreportName="Inner"><Report>
  <Database/><ExportOptions/><Areas><Area kind="4" name="D"><Sections><Section><ReportObjects>
  <TextObject kind="2" name="T" text="%1"/></ReportObjects></Section></Sections></Area></Areas>
  </Report></SubreportObject>)")
            .arg(QLatin1StringView(text));
    };
    return (QStringLiteral(R"(<Report><Database/><ExportOptions/><Areas><Area kind="4" name="D">
  <Sections><Section><ReportObjects>)") +
            subreport(first) + subreport(second) +
            QStringLiteral("</ReportObjects></Section></Sections></Area></Areas></Report>"))
        .toUtf8();
}

std::function<void(const Workspace&)> storedReport(const QByteArray& design) {
    return [design](const Workspace& w) {
        w.set("Extract/UpdateDB", "-1");
        w.write(QStringLiteral("reports/subreports.rpt"), design);
    };
}

// Each subreport object links to a stored design that shows `texts` in turn.
std::function<void(const Workspace&, const Outcome&)> linkedDesigns(const QStringList& texts) {
    return [texts](const Workspace& w, const Outcome&) {
        EXPECT_EQ(column(w,
                         "SELECT t.ObjectText FROM SubreportObjects s JOIN TextObjects t ON "
                         "t.Report_Id = s.SubReport_Report_Id ORDER BY s.ReportObject_Id"),
                  texts);
    };
}

struct PartialFailure {
    const char* name;
    std::function<void(const Workspace&)> setup;
    QStringList arguments;
    int exitStatus;
    QStringList errorLines;  // standard error, exactly
    // What the run wrote or left, beyond its status and messages.
    std::function<void(const Workspace&, const Outcome&)> check = nullptr;
};

TEST(PartialFailure, ARunThatDidPartOfItsWorkFailsAndNamesWhatItLeftUndone) {
    const PartialFailure cases[] = {
        // A comparison block that fails part way ends there; the run fails, naming the report
        // and the object.
        {"-D: an object of the first report that cannot be described, first in its section",
         pair(diffReport(Ring::FirstObject, "1", "a"), diffReport(Ring::None, "2", "a")),
         kCompare,
         1,
         {"Unable to compare the object 1 of section 1 of area 1 of Report: "
          "%T/reports/first.rpt" +
          kRingCause},
         formulaChangeShown},
        {"-D: an object of the second report only, last in its section",
         pair(diffReport(Ring::None, "1", "a"), diffReport(Ring::LastObject, "2", "b")),
         kCompare,
         1,
         {"Unable to compare the object 2 of section 1 of area 1 of Report: "
          "%T/reports/second.rpt" +
          kRingCause},
         formulaChangeShown},
        {"-D: an object of a subreport of both reports: the first report's is met first",
         pair(diffReport(Ring::FirstObject, "1", "a", true),
              diffReport(Ring::FirstObject, "2", "a", true)),
         kCompare,
         1,
         {"Unable to compare the object 1 of section 1 of area 1 of Report: "
          "%T/reports/first.rpt, Subreport: Inner" +
          kRingCause},
         formulaChangeShown},
        {"-D neighbour: two reports without a ring compare whole",
         pair(diffReport(Ring::None, "1", "a", true), diffReport(Ring::None, "2", "b", true)),
         kCompare,
         0,
         {},
         [](const Workspace& w, const Outcome& outcome) {
             formulaChangeShown(w, outcome);
             EXPECT_TRUE(outcome.output.contains(QStringLiteral("1, Text: (\"b\")")))
                 << outcome.output.toStdString();
         }},
        // A summary of a chart or cross-tab over a field without a definition is written with
        // an empty field, as every other user of such a field is: the report is documented whole.
        {"-E: summaries of a chart and a cross-tab over a field without a definition",
         [](const Workspace& w) {
             w.set("Extract/UpdateDB", "-1");
             w.write(QStringLiteral("reports/summaries.rpt"), objectSummariesReport());
         },
         {"-E", "%T/reports/summaries.rpt"},
         0,
         {},
         [](const Workspace& w, const Outcome&) {
             EXPECT_EQ(
                 readText(w, "out/summaries.tvd").count(QStringLiteral("Summary Field: \r\n")), 2);
             EXPECT_EQ(column(w, "SELECT Name FROM SummaryFields ORDER BY 1"),
                       QStringList({"CrossTab1-1: Sum of Amount", "CrossTab1-2: Count of ",
                                    "Graph1-1: Sum of Amount", "Graph1-2: Count of "}));
         }},
        // Two subreport objects that name one subreport and hold different designs: each design
        // is stored, and each object links to its own.
        {"-E: two designs under one subreport name",
         storedReport(twoSubreportsReport("a", "b")),
         {"-E", "%T/reports/subreports.rpt"},
         0,
         {},
         linkedDesigns({"a", "b"})},
        {"-E neighbour: one design shown by two subreport objects is stored once",
         storedReport(twoSubreportsReport("a", "a")),
         {"-E", "%T/reports/subreports.rpt"},
         0,
         {},
         [](const Workspace& w, const Outcome& outcome) {
             linkedDesigns({"a", "a"})(w, outcome);
             EXPECT_EQ(column(w, "SELECT count(*) FROM Reports"), QStringList{"2"});
         }},
    };
    for (const PartialFailure& c : cases) {
        SCOPED_TRACE(c.name);
        const Workspace workspace;
        if (c.setup) c.setup(workspace);
        const Outcome outcome = workspace.run(c.arguments);
        EXPECT_EQ(outcome.exitStatus, c.exitStatus);
        QStringList expected = c.errorLines;
        for (QString& line : expected) line = workspace.expand(line);
        EXPECT_EQ(outcome.errorLines, expected);
        if (c.check) c.check(workspace, outcome);
    }
}

}  // namespace
