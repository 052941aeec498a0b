#include <ftw.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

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
