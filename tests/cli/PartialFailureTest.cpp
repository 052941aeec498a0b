#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cctype>
#include <functional>
#include <ostream>

#include "ProgramRun.h"
#include "SummaryRing.h"

// A table of partial failures: each row a command line, the workspace it runs in, the exit status
// and standard error it must end with, and what it must keep or write. A run that does only part
// of what it was asked fails and names what it left undone; the rows beside it ("neighbours") look
// like one and must run as they always did.

namespace {

QString sampleReport(const char* name) {
    return QStringLiteral(TAV_SAMPLES "/") + QLatin1StringView(name);
}

// A folder for one run: reports/a.rpt and reports/b.rpt, the output folder out/, bin/ for a copy
// of the program and a settings file of its own, so that nothing reaches the user's settings. The
// settings send every output to out/ and switch on the outputs a row names. "%T" in an argument
// or an expected line stands for the folder.
class Workspace {
public:
    explicit Workspace(const QStringList& outputs) {
        EXPECT_TRUE(dir_.isValid());
        for (const char* folder : {"reports", "out", "bin", "config/Ombrel Group"})
            EXPECT_TRUE(QDir(dir_.path()).mkpath(QLatin1String(folder)));
        for (const char* name : {"reports/a.rpt", "reports/b.rpt"})
            EXPECT_TRUE(QFile::copy(sampleReport("layout.xml"), path(QLatin1String(name))));
        QSettings settings(settingsFile(), QSettings::IniFormat);
        settings.beginGroup(QStringLiteral("Extract"));
        for (const char* folder : {"TVDPath", "DocPath", "DBPath"})
            settings.setValue(QLatin1String(folder), path("out/"));
        const struct {
            const char* output;
            const char* key;
        } switches[] = {
            {"tvd", "CreateTVDFile"}, {"docx", "CreateWordDocument"}, {"db", "UpdateDB"}};
        for (const auto& s : switches) {
            settings.setValue(QLatin1String(s.key), outputs.contains(QLatin1String(s.output))
                                                        ? QStringLiteral("1")
                                                        : QStringLiteral("0"));
        }
    }
    ~Workspace() { removeRunFolder(dir_.path()); }
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    QString path(const QString& relative) const { return dir_.filePath(relative); }
    QString settingsFile() const { return path("config/Ombrel Group/Tavrin.conf"); }
    QString expand(QString text) const { return text.replace(QStringLiteral("%T"), dir_.path()); }

    void set(const char* key, const QString& value) const {
        QSettings settings(settingsFile(), QSettings::IniFormat);
        settings.setValue(QString::fromLatin1(key), value);
    }
    // Writes `bytes` as the file `relative` and gives it `mode`.
    void write(const QString& relative, const QByteArray& bytes, mode_t mode = 0644) const {
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << relative.toStdString();
        file.write(bytes);
        file.close();
        ASSERT_EQ(::chmod(QFile::encodeName(path(relative)).constData(), mode), 0);
    }
    void copy(const char* sample, const QString& to) const {
        ASSERT_TRUE(QFile::copy(sampleReport(sample), path(to))) << to.toStdString();
    }
    void link(const QString& target, const QString& relative) const {
        ASSERT_TRUE(QFile::link(target, path(relative))) << relative.toStdString();
    }
    void mkdir(const char* relative) const {
        ASSERT_TRUE(QDir(dir_.path()).mkpath(QLatin1String(relative)));
    }
    // Takes `right` (S_IWUSR, S_IXUSR) on the file or folder `relative` from whoever runs as
    // RunAs::OrdinaryUser, and gives it `mode`: root gives it to another user, whom the bits of
    // `mode` for others then bind; an ordinary user, who cannot, takes the right from its owner.
    void takeFromUser(const char* relative, mode_t mode, mode_t right) const {
        const QByteArray name = QFile::encodeName(path(QLatin1String(relative)));
        const bool root = ::geteuid() == 0;
        if (root) {
            ASSERT_EQ(::chown(name.constData(), 65534, 65534), 0);
        }
        ASSERT_EQ(::chmod(name.constData(), root ? mode : mode & ~right), 0);
    }

    // Runs the program as a scheduled job would: without any display. A program of its own is a
    // copy in bin/: the defaults of settings that cannot be read lie below the program's folder.
    Outcome run(QStringList arguments, RunAs runAs = RunAs::Caller,
                bool programOfItsOwn = false) const {
        for (QString& argument : arguments) argument = expand(argument);
        QString program = QStringLiteral(TAVDESK4);
        if (programOfItsOwn) {
            program = path("bin/tavdesk4");
            if (!QFileInfo::exists(program)) {
                EXPECT_TRUE(QFile::copy(QStringLiteral(TAVDESK4), program));
            }
        }
        return runWithoutDisplay(program, arguments, path("config"), dir_.path(), 60000, runAs);
    }

private:
    QTemporaryDir dir_;
};

// What a row's own files held before the run; an output written by the run holds other bytes.
const QByteArray kEarlier = "earlier output";

// ---- Reports whose comparison blocks fail part way --------------------------------------------

std::function<void(const Workspace&)> pair(const QByteArray& first, const QByteArray& second) {
    return [first, second](const Workspace& w) {
        w.write(QStringLiteral("reports/first.rpt"), first);
        w.write(QStringLiteral("reports/second.rpt"), second);
    };
}

const QStringList kCompare{"-D", "%T/reports/first.rpt,%T/reports/second.rpt"};

// A report whose object that cannot be described is the second of the second section of the
// second area, after an object in each section before it: the fourth of its body.
QByteArray ringInSecondArea() {
    const QString text = QStringLiteral(R"(<TextObject kind="2" text="t"/>)");
    return (QStringLiteral("<Report><Database/><ExportOptions/>") + kSummaryRing +
            QStringLiteral(R"(<Areas><Area kind="1" name="R"><Sections><Section><ReportObjects>%1
  </ReportObjects></Section></Sections></Area><Area kind="4" name="D"><Sections>
  <Section><ReportObjects>%1</ReportObjects></Section>
  <Section><ReportObjects>%1<FieldObject kind="1" field="3:A"/></ReportObjects></Section>
  </Sections></Area></Areas></Report>)")
                .arg(text))
        .toUtf8();
}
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

// ---- Outputs that cannot be written
// --------------------------------------------------------------

QString textFile(const char* report, const char* cause) {
    return QStringLiteral("Unable to write the text file of Report: %1 (%T/out/%2: %3)")
        .arg(QLatin1String(report), QLatin1String(report).chopped(4) + QStringLiteral(".tvd"),
             QLatin1String(cause));
}

QString runLog(const char* report) {
    return QStringLiteral(
               "Unable to write the database rows of Report: %1 (Unable to create the run log "
               "%T/out/tvLog.txt: Permission denied)")
        .arg(QLatin1String(report));
}

// The failure's line goes to the run log too, which that folder holds.
const QString kRunLogInFolder =
    QStringLiteral("Unable to create the run log %T/out/tvLog.txt: Permission denied");

// ---- Inputs not taken whole --------------------------------------------------------------------

const QByteArray kNotAReport = "<Report>not a report";

// ---- The table ---------------------------------------------------------------------------------

struct Row {
    const char* name;
    QStringList arguments;
    std::function<void(const Workspace&)> setUp = nullptr;
    QStringList outputs = {"tvd"};  // switched on, of "tvd", "docx", "db"
    RunAs runAs = RunAs::Caller;
    bool programOfItsOwn = false;  // see Workspace::run()
    int exitStatus = 0;
    // Standard error, line for line. A line ending in "..." is a beginning: the cause after it,
    // up to the closing parenthesis, is the system's.
    QStringList errorLines = {};
    QStringList kept = {};     // hold kEarlier, as before the run
    QStringList written = {};  // written by the run: not empty, and not kEarlier
    QStringList absent = {};   // names that no output took
    // What else the run wrote or left.
    std::function<void(const Workspace&, const Outcome&)> check = nullptr;
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

const Row kRows[] = {
    // ---- -D: a comparison block that fails part way ends there; the run fails, naming the
    // report and the object.
    {.name = "-D: an object of the first report that cannot be described, first in its section",
     .arguments = kCompare,
     .setUp = pair(diffReport(Ring::FirstObject, "1", "a"), diffReport(Ring::None, "2", "a")),
     .exitStatus = 1,
     .errorLines = {"Unable to compare the object 0 of section 1 of area 1 of Report: "
                    "%T/reports/first.rpt" +
                    kRingCause},
     .check = formulaChangeShown},
    {.name = "-D: an object of the second report only, last in its section",
     .arguments = kCompare,
     .setUp = pair(diffReport(Ring::None, "1", "a"), diffReport(Ring::LastObject, "2", "b")),
     .exitStatus = 1,
     .errorLines = {"Unable to compare the object 1 of section 1 of area 1 of Report: "
                    "%T/reports/second.rpt" +
                    kRingCause},
     .check = formulaChangeShown},
    {.name = "-D: an object of a subreport of both reports: the first report's is met first",
     .arguments = kCompare,
     .setUp = pair(diffReport(Ring::FirstObject, "1", "a", true),
                   diffReport(Ring::FirstObject, "2", "a", true)),
     .exitStatus = 1,
     .errorLines = {"Unable to compare the object 0 of section 1 of area 1 of Report: "
                    "%T/reports/first.rpt, Subreport: Inner" +
                    kRingCause},
     .check = formulaChangeShown},
    {.name = "-D: an object past other sections and areas has the number that -E gives it",
     .arguments = kCompare,
     .setUp = pair(ringInSecondArea(), diffReport(Ring::None, "2", "a")),
     .exitStatus = 1,
     .errorLines = {"Unable to compare the object 3 of section 2 of area 2 of Report: "
                    "%T/reports/first.rpt" +
                    kRingCause}},
    {.name = "-E of that report numbers the object alike",
     .arguments = {"-E", "%T/reports/first.rpt"},
     .setUp = pair(ringInSecondArea(), diffReport(Ring::None, "2", "a")),
     .exitStatus = 1,
     .errorLines = {"Unable to write the object 3 of section 2 of area 2 of Report: first.rpt" +
                    kRingCause}},
    {.name = "-D neighbour: two reports without a ring compare whole",
     .arguments = kCompare,
     .setUp = pair(diffReport(Ring::None, "1", "a", true), diffReport(Ring::None, "2", "b", true)),
     .check =
         [](const Workspace& w, const Outcome& outcome) {
             formulaChangeShown(w, outcome);
             EXPECT_TRUE(outcome.output.contains(QStringLiteral("1, Text: (\"b\")")))
                 << outcome.output.toStdString();
         }},

    // ---- -E: a summary of a chart or cross-tab over a field without a definition is written
    // with an empty field, as every other user of such a field is: the report is documented whole.
    {.name = "-E: summaries of a chart and a cross-tab over a field without a definition",
     .arguments = {"-E", "%T/reports/summaries.rpt"},
     .setUp =
         [](const Workspace& w) {
             w.set("Extract/UpdateDB", "-1");
             w.write(QStringLiteral("reports/summaries.rpt"), objectSummariesReport());
         },
     .check =
         [](const Workspace& w, const Outcome&) {
             EXPECT_EQ(
                 readText(w, "out/summaries.tvd").count(QStringLiteral("Summary Field: \r\n")), 2);
             EXPECT_EQ(column(w, "SELECT Name FROM SummaryFields ORDER BY 1"),
                       QStringList({"CrossTab1-1: Sum of Amount", "CrossTab1-2: Count of ",
                                    "Graph1-1: Sum of Amount", "Graph1-2: Count of "}));
         }},
    // Two subreport objects that name one subreport and hold different designs: each design is
    // stored, and each object links to its own.
    {.name = "-E: two designs under one subreport name",
     .arguments = {"-E", "%T/reports/subreports.rpt"},
     .setUp = storedReport(twoSubreportsReport("a", "b")),
     .check = linkedDesigns({"a", "b"})},
    {.name = "-E neighbour: one design shown by two subreport objects is stored once",
     .arguments = {"-E", "%T/reports/subreports.rpt"},
     .setUp = storedReport(twoSubreportsReport("a", "a")),
     .check =
         [](const Workspace& w, const Outcome& outcome) {
             linkedDesigns({"a", "a"})(w, outcome);
             EXPECT_EQ(column(w, "SELECT count(*) FROM Reports"), QStringList{"2"});
         }},

    // ---- A read-only output (a report's text file or document, the run log, the database) is
    // kept: that output fails with its cause, as on a full disk, the report's other outputs and
    // the other reports are written, and the run fails. Whoever runs the program: a file no one
    // may write is read-only to root too.
    {.name = "a read-only text file",
     .arguments = {"-E", "%T/reports/"},
     .setUp = [](const Workspace& w) { w.write("out/a.tvd", kEarlier, 0444); },
     .exitStatus = 1,
     .errorLines = {textFile("a.rpt", "Permission denied")},
     .kept = {"out/a.tvd"},
     .written = {"out/b.tvd"}},
    {.name = "a read-only text file, of a report of a list",
     .arguments = {"-B", "%T/reports/list.RML"},
     .setUp =
         [](const Workspace& w) {
             w.write("reports/list.RML",
                     (w.path("reports/a.rpt") + u'\n' + w.path("reports/b.rpt") + u'\n').toUtf8());
             w.write("out/b.tvd", kEarlier, 0400);
         },
     .exitStatus = 1,
     .errorLines = {textFile("b.rpt", "Permission denied")},
     .kept = {"out/b.tvd"},
     .written = {"out/a.tvd"}},
    {.name = "a read-only document",
     .arguments = {"-E", "%T/reports/a.rpt"},
     .setUp = [](const Workspace& w) { w.write("out/a.docx", kEarlier, 0444); },
     .outputs = {"tvd", "docx"},
     .exitStatus = 1,
     .errorLines = {"Unable to write the document of Report: a.rpt (saving the document: "
                    "%T/out/a.docx cannot be written: Permission denied)"},
     .kept = {"out/a.docx"},
     .written = {"out/a.tvd"}},
    {.name = "a read-only run log",
     .arguments = {"-E", "%T/reports/"},
     .setUp = [](const Workspace& w) { w.write("out/tvLog.txt", kEarlier, 0444); },
     .outputs = {"tvd", "db"},
     .exitStatus = 1,
     .errorLines = {runLog("a.rpt"), runLog("b.rpt")},
     .kept = {"out/tvLog.txt"},
     .written = {"out/a.tvd", "out/b.tvd"}},
    {.name = "a read-only database",
     .arguments = {"-E", "%T/reports/"},
     .setUp =
         [](const Workspace& w) {
             // A database of the program's own, made by a first run.
             const Outcome first = w.run({"-E", "%T/reports/a.rpt"});
             ASSERT_EQ(first.exitStatus, 0);
             ::chmod(QFile::encodeName(w.path("out/tv.db")).constData(), 0444);
             w.write("out/a.tvd", kEarlier);
         },
     .outputs = {"tvd", "db"},
     .exitStatus = 1,
     .errorLines = {"Unable to write the database rows of Report: a.rpt (The database file "
                    "%T/out/tv.db may not be written (Permission denied))",
                    "Unable to write the database rows of Report: b.rpt (The database file "
                    "%T/out/tv.db may not be written (Permission denied))"},
     .written = {"out/a.tvd", "out/b.tvd"}},
    // The settings are not the job asked for: named, the run goes on to its own end.
    {.name = "a read-only settings file",
     .arguments = {"-E", "%T/reports/a.rpt"},
     .setUp =
         [](const Workspace& w) {
             QFile(w.settingsFile())
                 .setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
             w.write("out/a.tvd", kEarlier);
         },
     .errorLines = {"Unable to save the settings: %T/config/Ombrel Group/Tavrin.conf cannot be "
                    "written: Permission denied"},
     .written = {"out/a.tvd"}},
    {.name = "a text file writable only by another user",
     .arguments = {"-E", "%T/reports/a.rpt"},
     .setUp =
         [](const Workspace& w) {
             w.write("out/a.tvd", kEarlier);
             w.takeFromUser("out/a.tvd", 0644, S_IWUSR);
         },
     .runAs = RunAs::OrdinaryUser,
     .exitStatus = 1,
     .errorLines = {textFile("a.rpt", "Permission denied")},
     .kept = {"out/a.tvd"}},
    // Neighbours: writable outputs, outputs not there yet, read-only files of other names beside
    // them.
    {.name = "writable outputs",
     .arguments = {"-E", "%T/reports/"},
     .setUp =
         [](const Workspace& w) {
             for (const char* output : {"out/a.tvd", "out/a.docx", "out/tvLog.txt", "out/b.tvd"})
                 w.write(output, kEarlier);
         },
     .outputs = {"tvd", "docx", "db"},
     .written = {"out/a.tvd", "out/a.docx", "out/tvLog.txt", "out/b.tvd", "out/b.docx"}},
    {.name = "no outputs yet",
     .arguments = {"-E", "%T/reports/"},
     .outputs = {"tvd", "docx", "db"},
     .written = {"out/a.tvd", "out/a.docx", "out/tvLog.txt", "out/b.tvd", "out/b.docx"}},
    {.name = "read-only files of other names beside the outputs",
     .arguments = {"-E", "%T/reports/"},
     .setUp =
         [](const Workspace& w) {
             for (const char* other : {"out/a.tvd.backup", "out/A.tvd", "out/a.docx.tvd",
                                       "out/tvLog.txt.1", "out/.a.tvd.tavtmp-a1B2c"})
                 w.write(other, kEarlier, 0444);
         },
     .outputs = {"tvd", "docx", "db"},
     .kept = {"out/a.tvd.backup", "out/A.tvd", "out/a.docx.tvd", "out/tvLog.txt.1",
              "out/.a.tvd.tavtmp-a1B2c"},
     .written = {"out/a.tvd", "out/a.docx", "out/tvLog.txt", "out/b.tvd"}},
    // An output folder that cannot be written was named already.
    {.name = "an output folder that cannot be written",
     .arguments = {"-E", "%T/reports/"},
     .setUp =
         [](const Workspace& w) {
             w.write("out/a.tvd", kEarlier);
             w.takeFromUser("out", 0755, S_IWUSR);
         },
     .runAs = RunAs::OrdinaryUser,
     .exitStatus = 1,
     .errorLines = {textFile("a.rpt", "Permission denied"), kRunLogInFolder,
                    textFile("b.rpt", "Permission denied"), kRunLogInFolder},
     .kept = {"out/a.tvd"}},

    // ---- Inputs not taken whole.
    // A folder that may be listed but not entered: every report in it is named, none documented.
    {.name = "a report folder listed but not entered",
     .arguments = {"-E", "%T/locked/"},
     .setUp =
         [](const Workspace& w) {
             w.mkdir("locked");
             w.copy("list.rpt", "locked/a.rpt");
             w.copy("layout.rpt", "locked/b.RPT");
             w.write("locked/notes.txt", "not a report");
             w.takeFromUser("locked", 0744, S_IXUSR);
         },
     .runAs = RunAs::OrdinaryUser,
     .exitStatus = 1,
     .errorLines = {"%T/locked/a.rpt: Permission denied", "%T/locked/b.RPT: Permission denied"},
     .absent = {"out/a.tvd", "out/b.tvd"}},
    // Beside it, a folder where some entries can be examined and some not: the rest are
    // documented, and each that cannot be is named.
    {.name = "a report folder of which some entries cannot be examined",
     .arguments = {"-E", "%T/some/"},
     .setUp =
         [](const Workspace& w) {
             w.mkdir("some");
             w.copy("list.rpt", "some/a.rpt");
             w.link(w.path("some/loop.rpt"), "some/loop.rpt");
             w.link(w.path("some/gone.rpt"), "some/dangling.rpt");
             w.copy("layout.rpt", "some/z.rpt");
         },
     .exitStatus = 1,
     .errorLines = {"%T/some/dangling.rpt: No such file or directory",
                    "%T/some/loop.rpt: Too many levels of symbolic links"},
     .written = {"out/a.tvd", "out/z.tvd"}},
    // Neighbour: links to nothing, or that loop, with names no report has, and other files, are
    // passed over as ever.
    {.name = "a report folder with other names that cannot be examined",
     .arguments = {"-E", "%T/plain/"},
     .setUp =
         [](const Workspace& w) {
             w.mkdir("plain");
             w.copy("list.rpt", "plain/a.rpt");
             w.link(w.path("plain/gone"), "plain/dangling.txt");
             w.link(w.path("plain/loop"), "plain/loop");
             w.write("plain/notes.txt", "not a report");
         },
     .written = {"out/a.tvd"}},
    // A list whose size reads 0 and whose first read fails is no empty list.
    {.name = "a list that says it is empty but cannot be read",
     .arguments = {"-B", "%T/memory.RML"},
     .setUp = [](const Workspace& w) { w.link(QStringLiteral("/proc/self/mem"), "memory.RML"); },
     .exitStatus = 1,
     .errorLines = {"%T/memory.RML: Input/output error"}},
    // Neighbours: an empty list, and a file of /proc that reads well, name no report.
    {.name = "an empty list",
     .arguments = {"-B", "%T/empty.RML"},
     .setUp = [](const Workspace& w) { w.write("empty.RML", {}); }},
    {.name = "a list of /proc that reads well",
     .arguments = {"-B", "%T/status.RML"},
     .setUp =
         [](const Workspace& w) { w.link(QStringLiteral("/proc/self/status"), "status.RML"); }},
    // A '\' is a character of a report's name here: two reports whose names end alike after one
    // are two outputs, and "\.rpt" is no hidden ".tvd".
    {.name = "reports with a backslash in their names",
     .arguments = {"-E", "%T/slashed/"},
     .setUp =
         [](const Workspace& w) {
             w.mkdir("slashed");
             w.copy("list.rpt", "slashed/a\\x.rpt");
             w.copy("layout.rpt", "slashed/b\\x.rpt");
             w.copy("list.rpt", "slashed/\\.rpt");
         },
     .written = {"out/a\\x.tvd", "out/b\\x.tvd", "out/\\.tvd"},
     .absent = {"out/x.tvd", "out/.tvd"}},
    {.name = "a list naming a report with a backslash in its name",
     .arguments = {"-B", "%T/names.RML"},
     .setUp =
         [](const Workspace& w) {
             w.copy("layout.rpt", "c\\y.rpt");
             w.write("names.RML", w.path("c\\y.rpt").toUtf8() + '\n');
         },
     .written = {"out/c\\y.tvd"},
     .absent = {"out/y.tvd"}},
    // Neighbours: names with several dots, and a plain name, keep the output names they had.
    {.name = "reports with several dots and plain names",
     .arguments = {"-E", "%T/dotted/"},
     .setUp =
         [](const Workspace& w) {
             w.mkdir("dotted");
             w.copy("list.rpt", "dotted/a.b.c.rpt");
             w.copy("layout.rpt", "dotted/plain.rpt");
         },
     .written = {"out/a.b.c.tvd", "out/plain.tvd"}},
    // C1 control characters in a name are shown as C0 ones are, on standard error and in the run
    // log; other text beyond ASCII stays as it is.
    {.name = "a name holding C1 control characters",
     .arguments = {"-E", QStringLiteral("%T/bad\u0085\u009b2J.rpt")},
     .setUp =
         [](const Workspace& w) { w.write(QStringLiteral("bad\u0085\u009b2J.rpt"), kNotAReport); },
     .exitStatus = 1,
     .errorLines = {"Unable to open Report: bad\\x85\\x9b2J.rpt (..."}},
    {.name = "a name holding other text beyond ASCII",
     .arguments = {"-E", QStringLiteral("%T/été 漢字 😀.rpt")},
     .setUp = [](const Workspace& w) { w.write(QStringLiteral("été 漢字 😀.rpt"), kNotAReport); },
     .exitStatus = 1,
     .errorLines = {QStringLiteral("Unable to open Report: été 漢字 😀.rpt (...")}},
    // Settings that cannot be read: the file takes the next free name, and what stands under the
    // others stays.
    {.name = "unreadable settings beside a file of the name kept aside",
     .arguments = {"-E", sampleReport("list.rpt")},
     .setUp =
         [](const Workspace& w) {
             w.write(QStringLiteral("config/Ombrel Group/Tavrin.conf"),
                     "[Extract]\n\x01 garbage\n");
             w.write(QStringLiteral("config/Ombrel Group/Tavrin.conf.bad"), kEarlier);
         },
     .programOfItsOwn = true,
     .errorLines = {"The settings file %T/config/Ombrel Group/Tavrin.conf cannot be read: it is "
                    "kept as %T/config/Ombrel Group/Tavrin.conf.bad.1 and the default settings "
                    "are used."},
     .kept = {"config/Ombrel Group/Tavrin.conf.bad"},
     .written = {"bin/Output/list.tvd", "config/Ombrel Group/Tavrin.conf.bad.1"}},
    // A settings file that is a link round in a loop is named and left as it is.
    {.name = "settings that are a link in a loop",
     .arguments = {"-E", sampleReport("list.rpt")},
     .setUp =
         [](const Workspace& w) {
             QFile::remove(w.settingsFile());
             w.link(w.settingsFile(), QStringLiteral("config/Ombrel Group/Tavrin.conf"));
         },
     .programOfItsOwn = true,
     // Nothing is to be written: no second message says that a write failed.
     .errorLines = {"The settings file %T/config/Ombrel Group/Tavrin.conf cannot be read (Too "
                    "many levels of symbolic links): the default settings are used."},
     .written = {"bin/Output/list.tvd"},
     .absent = {"config/Ombrel Group/Tavrin.conf.bad"}},
    // A folder setting that is not UTF-8 text is named, and no folder of another name is made.
    {.name = "a folder setting that is not UTF-8 text",
     .arguments = {"-E", sampleReport("list.rpt")},
     .setUp =
         [](const Workspace& w) {
             QFile::remove(w.settingsFile());
             w.write(QStringLiteral("config/Ombrel Group/Tavrin.conf"),
                     "[Extract]\nDocPath=" + QFile::encodeName(w.path("odd")) + "\xE9/\n");
         },
     .programOfItsOwn = true,
     .errorLines = {"The setting DocPath holds bytes that are not UTF-8 text, which no folder "
                    "name read here can hold: the default folder is used."},
     .written = {"bin/Output/list.tvd"},
     .absent = {QStringLiteral("odd\uFFFD")}},
    // A folder setting that ends in '\' names a folder of that name: the outputs go into it, not
    // beside it.
    {.name = "a folder setting ending in a backslash",
     .arguments = {"-E", sampleReport("list.rpt")},
     .setUp = [](const Workspace& w) { w.set("Extract/TVDPath", w.path("back\\")); },
     .written = {QStringLiteral("back\\/list.tvd")},
     .absent = {QStringLiteral("back\\list.tvd")}},
    // Neighbour: a folder setting of valid text beyond ASCII is used as it stands.
    {.name = "a folder setting of text beyond ASCII",
     .arguments = {"-E", sampleReport("list.rpt")},
     .setUp = [](const Workspace& w) { w.set("Extract/TVDPath", w.path("été/")); },
     .written = {QStringLiteral("été/list.tvd")}},
};

// The lines expected, with each beginning ("...") that `actual` bears out taken as it stands
// there, so that one comparison shows every difference.
QStringList expectedLines(const Workspace& w, const QStringList& lines, const QStringList& actual) {
    QStringList expected;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = w.expand(lines[i]);
        if (line.endsWith(QStringLiteral("...")) && i < actual.size() &&
            actual[i].startsWith(line.chopped(3)) && actual[i].endsWith(u')'))
            line = actual[i];
        expected << line;
    }
    return expected;
}

// A row's name as the name of a test: its words joined by '_'.
std::string testName(const testing::TestParamInfo<Row>& info) {
    std::string name;
    for (const char* c = info.param.name; *c; ++c) {
        if (std::isalnum(static_cast<unsigned char>(*c)))
            name += *c;
        else if (!name.empty() && name.back() != '_')
            name += '_';
    }
    while (!name.empty() && name.back() == '_') name.pop_back();
    return name;
}

class PartialFailure : public testing::TestWithParam<Row> {};

TEST_P(PartialFailure, EndsAsItsRowSays) {
    const Row& row = GetParam();
    if (row.runAs == RunAs::OrdinaryUser && ::geteuid() == 0 && !userNamespacesWork())
        GTEST_SKIP() << "no user namespace can be made here to run as an ordinary user";
    const Workspace workspace(row.outputs);
    if (row.setUp) row.setUp(workspace);
    if (HasFatalFailure()) return;
    const Outcome outcome = workspace.run(row.arguments, row.runAs, row.programOfItsOwn);
    EXPECT_EQ(outcome.exitStatus, row.exitStatus);
    EXPECT_EQ(outcome.errorLines, expectedLines(workspace, row.errorLines, outcome.errorLines));
    for (const QString& kept : row.kept) {
        QFile file(workspace.path(kept));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly) && file.readAll() == kEarlier)
            << kept.toStdString();
    }
    for (const QString& written : row.written) {
        QFile file(workspace.path(written));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly) && file.size() > 0 && file.readAll() != kEarlier)
            << written.toStdString();
    }
    for (const QString& absent : row.absent) {
        const QFileInfo info(workspace.path(absent));
        EXPECT_FALSE(info.exists() || info.isSymLink()) << absent.toStdString();
    }
    if (row.check) row.check(workspace, outcome);
}

INSTANTIATE_TEST_SUITE_P(Runs, PartialFailure, testing::ValuesIn(kRows), testName);

}  // namespace
