#include <fcntl.h>
#include <ftw.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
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

// Runs that do less than they were asked: each row a command line, the workspace it runs in, the
// exit status and standard error it must end with, and the files it must keep or write.

namespace {

// What a row's setup may ask of the run.
enum class RunAs {
    Caller,
    // As a user whom the files taken from their user (owned by 65534) do not let write: the
    // caller where it is an ordinary user, root in a user namespace of its own where it is root.
    OrdinaryUser,
};

// A folder for the runs of one row: reports/a.rpt and reports/b.rpt, the output folder out/ and
// the settings, which send every output there and switch on the outputs a row names.
class PartialFailureWorkspace {
public:
    explicit PartialFailureWorkspace(const QStringList& outputs) {
        QDir root(dir_.path());
        for (const char* folder : {"reports", "out", "config/Ombrel Group"})
            root.mkpath(QString::fromLatin1(folder));
        for (const char* name : {"reports/a.rpt", "reports/b.rpt"})
            QFile::copy(QStringLiteral(TAV_SAMPLES "/layout.xml"), path(name));
        QSettings settings(path("config/Ombrel Group/Tavrin.conf"), QSettings::IniFormat);
        settings.beginGroup(QStringLiteral("Extract"));
        for (const char* folder : {"TVDPath", "DocPath", "DBPath"})
            settings.setValue(QString::fromLatin1(folder), path("out/"));
        const struct {
            const char* output;
            const char* key;
        } switches[] = {{"tvd", "CreateTVDFile"}, {"docx", "CreateWordDocument"}, {"db", "UpdateDB"}};
        for (const auto& s : switches) {
            settings.setValue(QString::fromLatin1(s.key),
                              outputs.contains(QLatin1String(s.output)) ? QStringLiteral("1")
                                                                        : QStringLiteral("0"));
        }
    }
    // Made writable again and removed by the names' bytes, whatever a row did to them.
    ~PartialFailureWorkspace() {
        ::nftw(
            QFile::encodeName(dir_.path()).constData(),
            [](const char* name, const struct stat* info, int, FTW*) {
                if (S_ISDIR(info->st_mode)) ::chmod(name, 0700);
                return 0;
            },
            16, FTW_PHYS);
        ::nftw(
            QFile::encodeName(dir_.path()).constData(),
            [](const char* name, const struct stat*, int, FTW*) { return ::remove(name); }, 16,
            FTW_DEPTH | FTW_PHYS);
    }
    PartialFailureWorkspace(const PartialFailureWorkspace&) = delete;
    PartialFailureWorkspace& operator=(const PartialFailureWorkspace&) = delete;

    QString root() const { return dir_.path(); }
    QString path(const char* relative) const { return dir_.filePath(QString::fromUtf8(relative)); }

    // Writes `bytes` as the file `relative` and gives it `mode`.
    void write(const char* relative, const QByteArray& bytes, mode_t mode = 0644) const {
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << relative;
        file.write(bytes);
        file.close();
        ASSERT_EQ(::chmod(QFile::encodeName(path(relative)).constData(), mode), 0);
    }
    // Takes the file or folder `relative` from its user and gives it `mode`: root gives it to
    // another user; an ordinary user, who cannot, takes the write permission from its owner.
    void takeFromUser(const char* relative, mode_t mode) const {
        const QByteArray name = QFile::encodeName(path(relative));
        const bool root = ::geteuid() == 0;
        if (root) {
            ASSERT_EQ(::chown(name.constData(), 65534, 65534), 0);
        }
        ASSERT_EQ(::chmod(name.constData(), root ? mode : mode & ~S_IWUSR), 0);
    }

    struct Outcome {
        int exitStatus = -1;
        QStringList errorLines;
    };
    Outcome run(QStringList arguments, RunAs runAs) const {
        arguments.replaceInStrings(QStringLiteral("%T"), dir_.path());
        QString program = QStringLiteral(TAVDESK4);
        if (runAs == RunAs::OrdinaryUser && ::geteuid() == 0) {
            arguments.prepend(program);
            arguments.prepend(QStringLiteral("-r"));
            program = QStringLiteral("unshare");
        }
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), path("config"));
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("no-such-platform"));
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(dir_.path());
        process.start(program, arguments);
        Outcome outcome;
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
            process.kill();
            process.waitForFinished();
            ADD_FAILURE() << "tavdesk4 did not end normally";
            return outcome;
        }
        outcome.exitStatus = process.exitCode();
        outcome.errorLines = QString::fromUtf8(process.readAllStandardError()).split(u'\n');
        if (outcome.errorLines.last().isEmpty()) outcome.errorLines.removeLast();
        return outcome;
    }

private:
    QTemporaryDir dir_;
};

bool userNamespacesWork() {
    static const bool work = QProcess::execute(QStringLiteral("unshare"), {"-r", "true"}) == 0;
    return work;
}

// What a row's own files held before the run; an output written by the run holds other bytes.
const QByteArray kEarlier = "earlier output";

}  // namespace

// A read-only output (a report's text file or document, the run log, the database) is kept: that
// output fails with its cause, as on a full disk, the report's other outputs and the other
// reports are written, and the run fails. Whoever runs the program: a file no one may write is
// read-only to root too. Neighbours run as before: writable outputs, outputs not there yet,
// read-only files of other names beside them; a folder that cannot be written was named already.
TEST(PartialFailure, AReadOnlyOutputIsKeptAndNamed) {
    const auto textFile = [](const char* report, const char* cause) {
        return QStringLiteral("Unable to write the text file of Report: %1 (%T/out/%2: %3)")
            .arg(QLatin1String(report), QLatin1String(report).chopped(4) + QStringLiteral(".tvd"),
                 QLatin1String(cause));
    };
    const auto runLog = [](const char* report) {
        return QStringLiteral(
                   "Unable to write the database rows of Report: %1 (Unable to create the run "
                   "log %T/out/tvLog.txt: Permission denied)")
            .arg(QLatin1String(report));
    };
    // The failure's line goes to the run log too, which that folder holds.
    const QString runLogInFolder =
        QStringLiteral("Unable to create the run log %T/out/tvLog.txt: Permission denied");
    const struct {
        const char* name;
        QStringList arguments;
        QStringList outputs;  // of "tvd", "docx", "db"
        std::function<void(const PartialFailureWorkspace&)> setup;
        RunAs runAs;
        int exitStatus;
        QStringList errorLines;  // "%T" stands for the workspace
        QStringList kept;        // hold what they held before the run
        QStringList written;     // written by the run
    } rows[] = {
        {"a read-only text file",
         {"-E", "%T/reports/"},
         {"tvd"},
         [](const PartialFailureWorkspace& w) { w.write("out/a.tvd", kEarlier, 0444); },
         RunAs::Caller,
         1,
         {textFile("a.rpt", "Permission denied")},
         {"out/a.tvd"},
         {"out/b.tvd"}},
        {"a read-only text file, of a report of a list",
         {"-B", "%T/reports/list.RML"},
         {"tvd"},
         [](const PartialFailureWorkspace& w) {
             w.write("reports/list.RML", (w.path("reports/a.rpt") + u'\n' +
                                          w.path("reports/b.rpt") + u'\n')
                                             .toUtf8());
             w.write("out/b.tvd", kEarlier, 0400);
         },
         RunAs::Caller,
         1,
         {textFile("b.rpt", "Permission denied")},
         {"out/b.tvd"},
         {"out/a.tvd"}},
        {"a read-only document",
         {"-E", "%T/reports/a.rpt"},
         {"tvd", "docx"},
         [](const PartialFailureWorkspace& w) { w.write("out/a.docx", kEarlier, 0444); },
         RunAs::Caller,
         1,
         {"Unable to write the document of Report: a.rpt (saving the document: "
          "%T/out/a.docx cannot be written: Permission denied)"},
         {"out/a.docx"},
         {"out/a.tvd"}},
        {"a read-only run log",
         {"-E", "%T/reports/"},
         {"tvd", "db"},
         [](const PartialFailureWorkspace& w) { w.write("out/tvLog.txt", kEarlier, 0444); },
         RunAs::Caller,
         1,
         {runLog("a.rpt"), runLog("b.rpt")},
         {"out/tvLog.txt"},
         {"out/a.tvd", "out/b.tvd"}},
        {"a read-only database",
         {"-E", "%T/reports/"},
         {"tvd", "db"},
         [](const PartialFailureWorkspace& w) {
             // A database of the program's own, made by a first run.
             PartialFailureWorkspace::Outcome first = w.run({"-E", "%T/reports/a.rpt"}, RunAs::Caller);
             ASSERT_EQ(first.exitStatus, 0);
             ::chmod(QFile::encodeName(w.path("out/tv.db")).constData(), 0444);
             w.write("out/a.tvd", kEarlier);
         },
         RunAs::Caller,
         1,
         {"Unable to write the database rows of Report: a.rpt (attempt to write a readonly "
          "database)",
          "Unable to write the database rows of Report: b.rpt (attempt to write a readonly "
          "database)"},
         {},
         {"out/a.tvd", "out/b.tvd"}},
        // The settings are not the job asked for: named, the run goes on to its own end.
        {"a read-only settings file",
         {"-E", "%T/reports/a.rpt"},
         {"tvd"},
         [](const PartialFailureWorkspace& w) {
             QFile settings(w.path("config/Ombrel Group/Tavrin.conf"));
             settings.setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
             w.write("out/a.tvd", kEarlier);
         },
         RunAs::Caller,
         0,
         {"Unable to save the settings: %T/config/Ombrel Group/Tavrin.conf cannot be written: "
          "Permission denied"},
         {},
         {"out/a.tvd"}},
        {"a text file writable only by another user",
         {"-E", "%T/reports/a.rpt"},
         {"tvd"},
         [](const PartialFailureWorkspace& w) {
             w.write("out/a.tvd", kEarlier);
             w.takeFromUser("out/a.tvd", 0644);
         },
         RunAs::OrdinaryUser,
         1,
         {textFile("a.rpt", "Permission denied")},
         {"out/a.tvd"},
         {}},
        // Neighbours.
        {"writable outputs",
         {"-E", "%T/reports/"},
         {"tvd", "docx", "db"},
         [](const PartialFailureWorkspace& w) {
             for (const char* output : {"out/a.tvd", "out/a.docx", "out/tvLog.txt", "out/b.tvd"})
                 w.write(output, kEarlier);
         },
         RunAs::Caller,
         0,
         {},
         {},
         {"out/a.tvd", "out/a.docx", "out/tvLog.txt", "out/b.tvd", "out/b.docx"}},
        {"no outputs yet",
         {"-E", "%T/reports/"},
         {"tvd", "docx", "db"},
         nullptr,
         RunAs::Caller,
         0,
         {},
         {},
         {"out/a.tvd", "out/a.docx", "out/tvLog.txt", "out/b.tvd", "out/b.docx"}},
        {"read-only files of other names beside the outputs",
         {"-E", "%T/reports/"},
         {"tvd", "docx", "db"},
         [](const PartialFailureWorkspace& w) {
             for (const char* other : {"out/a.tvd.backup", "out/A.tvd", "out/a.docx.tvd",
                                       "out/tvLog.txt.1", "out/.a.tvd.tavtmp-a1B2c"})
                 w.write(other, kEarlier, 0444);
         },
         RunAs::Caller,
         0,
         {},
         {"out/a.tvd.backup", "out/A.tvd", "out/a.docx.tvd", "out/tvLog.txt.1",
          "out/.a.tvd.tavtmp-a1B2c"},
         {"out/a.tvd", "out/a.docx", "out/tvLog.txt", "out/b.tvd"}},
        {"an output folder that cannot be written",
         {"-E", "%T/reports/"},
         {"tvd"},
         [](const PartialFailureWorkspace& w) {
             w.write("out/a.tvd", kEarlier);
             w.takeFromUser("out", 0755);
         },
         RunAs::OrdinaryUser,
         1,
         {textFile("a.rpt", "Permission denied"), runLogInFolder,
          textFile("b.rpt", "Permission denied"), runLogInFolder},
         {"out/a.tvd"},
         {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.runAs == RunAs::OrdinaryUser && ::geteuid() == 0 && !userNamespacesWork()) {
            ADD_FAILURE() << "no user namespace can be made here to run as an ordinary user";
            continue;
        }
        const PartialFailureWorkspace workspace(row.outputs);
        if (row.setup) row.setup(workspace);
        if (HasFatalFailure()) return;
        const PartialFailureWorkspace::Outcome outcome = workspace.run(row.arguments, row.runAs);
        EXPECT_EQ(outcome.exitStatus, row.exitStatus);
        QStringList expected = row.errorLines;
        expected.replaceInStrings(QStringLiteral("%T"), workspace.root());
        EXPECT_EQ(outcome.errorLines, expected);
        for (const QString& kept : row.kept) {
            QFile file(workspace.root() + u'/' + kept);
            EXPECT_TRUE(file.open(QIODevice::ReadOnly) && file.readAll() == kEarlier)
                << kept.toStdString();
        }
        for (const QString& written : row.written) {
            QFile file(workspace.root() + u'/' + written);
            EXPECT_TRUE(file.open(QIODevice::ReadOnly) && file.size() > 0 &&
                        file.readAll() != kEarlier)
                << written.toStdString();
        }
    }
}

// Runs of the program that can do only part of what they are asked: each says what it left and
// why, and fails; the look-alike inputs beside them run as they always did.

namespace {

const QString kTavdesk4 = QStringLiteral(TAVDESK4);

QString sampleReport(const char* name) {
    return QStringLiteral(TAV_SAMPLES "/") + QLatin1StringView(name);
}

// A folder of one run: the reports and lists a row sets up, the output folder "out/" and settings
// of its own. "%T" in an argument or an expected line stands for the folder.
class InputsWorkspace {
public:
    InputsWorkspace() {
        EXPECT_TRUE(dir_.isValid());
        for (const char* folder : {"out", "config/Ombrel Group", "bin"})
            EXPECT_TRUE(QDir(dir_.path()).mkpath(QLatin1String(folder)));
        QSettings settings(settingsFile(), QSettings::IniFormat);
        for (const char* folder : {"Extract/TVDPath", "Extract/DocPath", "Extract/DBPath"})
            settings.setValue(QLatin1String(folder), path("out/"));
    }
    // Removed by the names' bytes, whatever they hold; a folder a row took from its user is given
    // back first.
    ~InputsWorkspace() {
        ::nftw(
            QFile::encodeName(dir_.path()).constData(),
            [](const char* name, const struct stat* info, int, FTW*) {
                if (S_ISDIR(info->st_mode)) ::chmod(name, 0700);
                return 0;
            },
            16, FTW_PHYS);
        ::nftw(
            QFile::encodeName(dir_.path()).constData(),
            [](const char* name, const struct stat*, int, FTW*) { return ::remove(name); }, 16,
            FTW_DEPTH | FTW_PHYS);
    }
    InputsWorkspace(const InputsWorkspace&) = delete;
    InputsWorkspace& operator=(const InputsWorkspace&) = delete;

    QString path(const QString& relative) const { return dir_.filePath(relative); }
    QString settingsFile() const { return path("config/Ombrel Group/Tavrin.conf"); }
    QString expand(QString text) const { return text.replace(QStringLiteral("%T"), dir_.path()); }

    void copy(const char* sample, const QString& to) const {
        ASSERT_TRUE(QFile::copy(sampleReport(sample), path(to))) << to.toStdString();
    }
    void write(const QString& relative, const QByteArray& bytes) const {
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << relative.toStdString();
        file.write(bytes);
    }
    void link(const QString& target, const QString& relative) const {
        ASSERT_TRUE(QFile::link(target, path(relative))) << relative.toStdString();
    }
    void mkdir(const char* relative) const {
        ASSERT_TRUE(QDir(dir_.path()).mkpath(QLatin1String(relative)));
    }
    // The folder may be listed by the user who runs the program, not entered: another user's
    // folder of mode 744, which root meets in a namespace of its own as an ordinary user does;
    // an ordinary user's own folder without the right to search it.
    void listableOnly(const char* relative) const {
        const QByteArray folder = QFile::encodeName(path(QLatin1String(relative)));
        const bool root = ::geteuid() == 0;
        ASSERT_EQ(::chmod(folder.constData(), root ? 0744 : 0644), 0);
        if (root) {
            ASSERT_EQ(::chown(folder.constData(), 65534, 65534), 0);
        }
    }

    struct Outcome {
        int exitStatus = -1;
        QStringList errorLines;
    };
    Outcome run(const QStringList& arguments, bool asAnotherUser, bool programOfItsOwn) const {
        QString program = kTavdesk4;
        // The defaults of settings that cannot be read lie below the program's folder.
        if (programOfItsOwn) {
            program = path("bin/tavdesk4");
            if (!QFileInfo::exists(program)) {
                EXPECT_TRUE(QFile::copy(kTavdesk4, program));
            }
        }
        QStringList all;
        for (const QString& argument : arguments) all << expand(argument);
        if (asAnotherUser && ::geteuid() == 0) {
            all.prepend(program);
            all.prepend(QStringLiteral("-r"));
            program = QStringLiteral("unshare");
        }
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), path("config"));
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(dir_.path());
        process.start(program, all);
        Outcome outcome;
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit) {
            process.kill();
            process.waitForFinished();
            ADD_FAILURE() << "the run did not end normally";
            return outcome;
        }
        outcome.exitStatus = process.exitCode();
        outcome.errorLines = QString::fromUtf8(process.readAllStandardError()).split(u'\n');
        if (outcome.errorLines.last().isEmpty()) outcome.errorLines.removeLast();
        return outcome;
    }

private:
    QTemporaryDir dir_;
};

bool inputsUserNamespaces() {
    static const bool made = QProcess::execute(QStringLiteral("unshare"), {"-r", "true"}) == 0;
    return made;
}

// One run of the table. An expected line ending in "..." is a beginning: the cause after it is
// the system's.
struct InputRow {
    const char* name;
    std::function<void(const InputsWorkspace&)> setUp;
    QStringList arguments;
    int exitStatus;
    QStringList errorLines;
    QStringList made = {};     // outputs that are there after the run
    QStringList notMade = {};  // names that no output took
    bool asAnotherUser = false;
    bool programOfItsOwn = false;
};

const QByteArray kNotAReport = "<Report>not a report";

const InputRow kInputRows[] = {
    // A folder that may be listed but not entered: every report in it is named, none documented.
    {"a report folder listed but not entered",
     [](const InputsWorkspace& f) {
         f.mkdir("locked");
         f.copy("list.rpt", "locked/a.rpt");
         f.copy("layout.rpt", "locked/b.RPT");
         f.write("locked/notes.txt", "not a report");
         f.listableOnly("locked");
     },
     {"-E", "%T/locked/"},
     1,
     {"%T/locked/a.rpt: Permission denied", "%T/locked/b.RPT: Permission denied"},
     {},
     {"out/a.tvd", "out/b.tvd"},
     true},
    // Beside it, a folder where some entries can be examined and some not: the rest are
    // documented, and each that cannot be is named.
    {"a report folder of which some entries cannot be examined",
     [](const InputsWorkspace& f) {
         f.mkdir("some");
         f.copy("list.rpt", "some/a.rpt");
         f.link(f.path("some/loop.rpt"), "some/loop.rpt");
         f.link(f.path("some/gone.rpt"), "some/dangling.rpt");
         f.copy("layout.rpt", "some/z.rpt");
     },
     {"-E", "%T/some/"},
     1,
     {"%T/some/dangling.rpt: No such file or directory",
      "%T/some/loop.rpt: Too many levels of symbolic links"},
     {"out/a.tvd", "out/z.tvd"}},
    // Neighbour: links to nothing, or that loop, with names no report has, and other files, are
    // passed over as ever.
    {"a report folder with other names that cannot be examined",
     [](const InputsWorkspace& f) {
         f.mkdir("plain");
         f.copy("list.rpt", "plain/a.rpt");
         f.link(f.path("plain/gone"), "plain/dangling.txt");
         f.link(f.path("plain/loop"), "plain/loop");
         f.write("plain/notes.txt", "not a report");
     },
     {"-E", "%T/plain/"},
     0,
     {},
     {"out/a.tvd"}},
    // A list whose size reads 0 and whose first read fails is no empty list.
    {"a list that says it is empty but cannot be read",
     [](const InputsWorkspace& f) { f.link(QStringLiteral("/proc/self/mem"), "memory.RML"); },
     {"-B", "%T/memory.RML"},
     1,
     {"%T/memory.RML: Input/output error"}},
    // Neighbours: an empty list, and a file of /proc that reads well, name no report.
    {"an empty list",
     [](const InputsWorkspace& f) { f.write("empty.RML", {}); },
     {"-B", "%T/empty.RML"},
     0,
     {}},
    {"a list of /proc that reads well",
     [](const InputsWorkspace& f) { f.link(QStringLiteral("/proc/self/status"), "status.RML"); },
     {"-B", "%T/status.RML"},
     0,
     {}},
    // A '\' is a character of a report's name here: two reports whose names end alike after one
    // are two outputs, and "\.rpt" is no hidden ".tvd".
    {"reports with a backslash in their names",
     [](const InputsWorkspace& f) {
         f.mkdir("slashed");
         f.copy("list.rpt", "slashed/a\\x.rpt");
         f.copy("layout.rpt", "slashed/b\\x.rpt");
         f.copy("list.rpt", "slashed/\\.rpt");
     },
     {"-E", "%T/slashed/"},
     0,
     {},
     {"out/a\\x.tvd", "out/b\\x.tvd", "out/\\.tvd"},
     {"out/x.tvd", "out/.tvd"}},
    {"a list naming a report with a backslash in its name",
     [](const InputsWorkspace& f) {
         f.copy("layout.rpt", "c\\y.rpt");
         f.write("names.RML", f.path("c\\y.rpt").toUtf8() + '\n');
     },
     {"-B", "%T/names.RML"},
     0,
     {},
     {"out/c\\y.tvd"},
     {"out/y.tvd"}},
    // Neighbours: names with several dots, and a plain name, keep the output names they had.
    {"reports with several dots and plain names",
     [](const InputsWorkspace& f) {
         f.mkdir("dotted");
         f.copy("list.rpt", "dotted/a.b.c.rpt");
         f.copy("layout.rpt", "dotted/plain.rpt");
     },
     {"-E", "%T/dotted/"},
     0,
     {},
     {"out/a.b.c.tvd", "out/plain.tvd"}},
    // C1 control characters in a name are shown as C0 ones are, on standard error and in the
    // run log; other text beyond ASCII stays as it is.
    {"a name holding C1 control characters",
     [](const InputsWorkspace& f) {
         f.write(QStringLiteral("bad\u0085\u009b2J.rpt"), kNotAReport);
     },
     {"-E", QStringLiteral("%T/bad\u0085\u009b2J.rpt")},
     1,
     {"Unable to open Report: bad\\x85\\x9b2J.rpt (..."}},
    {"a name holding other text beyond ASCII",
     [](const InputsWorkspace& f) { f.write(QStringLiteral("été 漢字 😀.rpt"), kNotAReport); },
     {"-E", QStringLiteral("%T/été 漢字 😀.rpt")},
     1,
     {QStringLiteral("Unable to open Report: été 漢字 😀.rpt (...")}},
    // Settings that cannot be read: the file takes the next free name, and what stands under
    // the others stays.
    {"unreadable settings beside a file of the name kept aside",
     [](const InputsWorkspace& f) {
         f.write(QStringLiteral("config/Ombrel Group/Tavrin.conf"), "[Extract]\n\x01 garbage\n");
         f.write(QStringLiteral("config/Ombrel Group/Tavrin.conf.bad"), "the user's own");
     },
     {"-E", sampleReport("list.rpt")},
     0,
     {"The settings file %T/config/Ombrel Group/Tavrin.conf cannot be read: it is kept as "
      "%T/config/Ombrel Group/Tavrin.conf.bad.1 and the default settings are used."},
     {"bin/Output/list.tvd", "config/Ombrel Group/Tavrin.conf.bad",
      "config/Ombrel Group/Tavrin.conf.bad.1"},
     {},
     false,
     true},
    // A settings file that is a link round in a loop is named and left as it is.
    {"settings that are a link in a loop",
     [](const InputsWorkspace& f) {
         QFile::remove(f.settingsFile());
         f.link(f.settingsFile(), QStringLiteral("config/Ombrel Group/Tavrin.conf"));
     },
     {"-E", sampleReport("list.rpt")},
     0,
     {"The settings file %T/config/Ombrel Group/Tavrin.conf cannot be read (Too many levels of "
      "symbolic links): the default settings are used.",
      "Unable to save the settings: %T/config/Ombrel Group/Tavrin.conf cannot be written: Too "
      "many levels of symbolic links"},
     {"bin/Output/list.tvd"},
     {"config/Ombrel Group/Tavrin.conf.bad"},
     false,
     true},
    // A folder setting that is not UTF-8 text is named, and no folder of another name is made.
    {"a folder setting that is not UTF-8 text",
     [](const InputsWorkspace& f) {
         QFile::remove(f.settingsFile());
         f.write(QStringLiteral("config/Ombrel Group/Tavrin.conf"),
                 "[Extract]\nDocPath=" + QFile::encodeName(f.path("odd")) + "\xE9/\n");
     },
     {"-E", sampleReport("list.rpt")},
     0,
     {"The setting DocPath holds bytes that are not UTF-8 text, which no folder name read here "
      "can hold: the default folder is used."},
     {"bin/Output/list.tvd"},
     {QStringLiteral("odd\uFFFD")},
     false,
     true},
    // A folder setting that ends in '\' names a folder of that name: the outputs go into it, not
    // beside it.
    {"a folder setting ending in a backslash",
     [](const InputsWorkspace& f) {
         QSettings settings(f.settingsFile(), QSettings::IniFormat);
         settings.setValue(QStringLiteral("Extract/TVDPath"), f.path(QStringLiteral("back\\")));
     },
     {"-E", sampleReport("list.rpt")},
     0,
     {},
     {QStringLiteral("back\\/list.tvd")},
     {QStringLiteral("back\\list.tvd")}},
    // Neighbour: a folder setting of valid text beyond ASCII is used as it stands.
    {"a folder setting of text beyond ASCII",
     [](const InputsWorkspace& f) {
         QSettings settings(f.settingsFile(), QSettings::IniFormat);
         settings.setValue(QStringLiteral("Extract/TVDPath"), f.path(QStringLiteral("été/")));
     },
     {"-E", sampleReport("list.rpt")},
     0,
     {},
     {QStringLiteral("été/list.tvd")}},
};

bool matchesLine(const QString& line, const QString& expected) {
    if (expected.endsWith(QStringLiteral("...")))
        return line.startsWith(expected.chopped(3)) && line.endsWith(u')');
    return line == expected;
}

// One row; a failed assertion ends the row, not the table.
void runInputRow(const InputRow& row) {
    SCOPED_TRACE(row.name);
    if (row.asAnotherUser && ::geteuid() == 0 && !inputsUserNamespaces()) {
        std::fprintf(stderr, "skipped, no user namespace can be made here: %s\n", row.name);
        return;
    }
    const InputsWorkspace folder;
    row.setUp(folder);
    const InputsWorkspace::Outcome outcome =
        folder.run(row.arguments, row.asAnotherUser, row.programOfItsOwn);
    EXPECT_EQ(outcome.exitStatus, row.exitStatus);
    for (const QString& made : row.made)
        EXPECT_TRUE(QFileInfo::exists(folder.path(made))) << made.toStdString();
    for (const QString& notMade : row.notMade)
        EXPECT_FALSE(QFileInfo(folder.path(notMade)).exists() ||
                     QFileInfo(folder.path(notMade)).isSymLink())
            << notMade.toStdString();
    ASSERT_EQ(outcome.errorLines.size(), row.errorLines.size())
        << outcome.errorLines.join(u'|').toStdString();
    for (qsizetype i = 0; i < row.errorLines.size(); ++i) {
        const QString expected = folder.expand(row.errorLines[i]);
        EXPECT_TRUE(matchesLine(outcome.errorLines[i], expected))
            << outcome.errorLines[i].toStdString() << "\n  expected " << expected.toStdString();
    }
}

TEST(PartialFailure, EachInputNotTakenWholeIsNamedAndFailsTheRun) {
    for (const InputRow& row : kInputRows) runInputRow(row);
}

}  // namespace
