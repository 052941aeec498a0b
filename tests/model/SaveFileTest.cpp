#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "CompoundFile.h"
#include "FileBytes.h"
#include "FullDiskSeam.h"
#include "RtError.h"
#include "SaveFile.h"

namespace {

mode_t modeOf(const QString& path) {
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 07777;
}

// A save of `data` to `path`: false, with the cause, when it failed.
using Save = std::function<bool(const QString& path, const QByteArray& data, QString* error)>;

const std::pair<const char*, Save> kSaves[] = {
    {"a whole file", rt::saveWhole},
    {"a compound file (tvpack's)",
     [](const QString& path, const QByteArray& data, QString* error) {
         try {
             rt::writeCompoundFile(path, {{QStringLiteral("Data"), data}});
             return true;
         } catch (const rt::Error& e) {
             *error = e.description();
             return false;
         }
     }},
};

}  // namespace

// A full disk, met at the first write, in the middle of one or at the last bytes, leaves the
// earlier file as it was and no new file beside it, and says why.
TEST(SaveFile, AFullDiskLeavesTheEarlierFileWholeAndNamesTheCause) {
    const QByteArray data(20000, 'x');
    for (const auto& [name, save] : kSaves) {
        for (const long room : {0L, 100L, 4096L, 19999L}) {
            SCOPED_TRACE(std::string(name) + ", room " + std::to_string(room));
            QTemporaryDir dir;
            const QString path = dir.filePath(QStringLiteral("r002.tvd"));
            writeFile(path, "earlier file");
            QString error;
            {
                const FullDiskSeam full(room);
                EXPECT_FALSE(save(path, data, &error));
            }
            EXPECT_TRUE(error.contains(QStringLiteral("No space left on device")))
                << error.toStdString();
            EXPECT_EQ(readAll(path), "earlier file");
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                      QStringList{QStringLiteral("r002.tvd")});
        }
    }
}

// A link at the target is replaced by the saved file; the file it pointed at, outside the folder,
// is not written. A file that goes without a commit changes nothing.
TEST(SaveFile, ALinkAtTheTargetIsReplacedAndItsFileIsUntouched) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("out")));
    const QString victim = dir.filePath(QStringLiteral("precious.txt"));
    const QString path = dir.filePath(QStringLiteral("out/r.docx"));
    writeFile(victim, "precious");
    ASSERT_TRUE(QFile::link(victim, path));
    {
        rt::SaveFile dropped(path);
        ASSERT_TRUE(dropped.open(QIODevice::WriteOnly));
        EXPECT_EQ(dropped.write("dropped"), 7);
    }
    EXPECT_TRUE(QFileInfo(path).isSymLink());
    QString error;
    ASSERT_TRUE(rt::saveWhole(path, "new", &error)) << error.toStdString();
    EXPECT_EQ(readAll(victim), "precious");
    EXPECT_FALSE(QFileInfo(path).isSymLink());
    EXPECT_EQ(readAll(path), "new");
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("out"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("r.docx")});
}

// A new file gets what the umask lets through of 0666, not a private temporary file's 0600; an
// earlier file keeps the mode its user gave it. The program reads its umask once a process: the
// saves run in a process of their own (save_loop, started with the umask), whatever saves this
// process made before.
TEST(SaveFile, ANewFileHasACreatedFilesModeAndAnEarlierFileKeepsItsOwn) {
    QTemporaryDir dir;
    const QString created = dir.filePath(QStringLiteral("tvLog.txt"));
    const QString earlier = dir.filePath(QStringLiteral("list.tvd"));
    writeFile(earlier, "old");
    ASSERT_TRUE(
        QFile::setPermissions(earlier, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    QProcess run;
    const mode_t mask = ::umask(027);
    run.start(QStringLiteral(SAVE_LOOP), {dir.path(), QStringLiteral("1")});
    ::umask(mask);
    ASSERT_TRUE(run.waitForFinished(60000));
    EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
    EXPECT_EQ(modeOf(created), 0640u);
    EXPECT_EQ(modeOf(earlier), 0604u);
}

// What a killed run left beside a file (a hidden file of its name, the program's marker and six
// letters or digits, or the marker alone for a name too long) goes when the file is saved again.
// Nothing else goes: not a user's copies beside each kind of output, not files of the older
// temporary form (they may be a user's too), not names that miss the form by a character, not a
// link, folder or pipe under the name, and not a file that another save is still writing.
TEST(SaveFile, OnlyLeftoversOfTheProgramsOwnSavesAreRemoved) {
    const struct {
        const char* target;
        QStringList kept;  // beside the target, besides the target itself
    } cases[] = {
        {"list.tvd",
         {"list.tvd.backup", "list.tvd.CuLNuZ", "~tav.a1B2c3", ".list.tvd.tavtmp-a1B2c",
          ".list.tvd.tavtmp-a1B2c3d", ".list.tvd.tavtmp-a1-2c3", "list.tvd.tavtmp-a1B2c3",
          ".list.tvdxtavtmp-a1B2c3", ".lisT.tvd.tavtmp-a1B2c3", ".list.tvd.tavtmp-a1B2c3.x",
          ".other.tvd.tavtmp-a1B2c3", ".tavtmp-a1B2c", "tavtmp-a1B2c3"}},
        {"Tavrin.conf", {"Tavrin.conf.backup"}},
        {"list.docx", {"list.docx.before"}},
        {"tvLog.txt", {"tvLog.txt.golden"}},
        {"template_config.xml", {"template_config.xml.backup"}},
    };
    for (const auto& [target, kept] : cases) {
        SCOPED_TRACE(target);
        QTemporaryDir dir;
        const QString path = dir.filePath(QString::fromUtf8(target));
        writeFile(path, "earlier");
        for (const QString& name : kept) writeFile(dir.filePath(name), "keep");
        const QString own = u'.' + QString::fromUtf8(target) + QStringLiteral(".tavtmp-");
        writeFile(dir.filePath(own + QStringLiteral("CuLNuZ")), "left by a killed run");
        writeFile(dir.filePath(QStringLiteral(".tavtmp-a1B2c3")), "left by a killed run");
        QDir(dir.path()).mkdir(own + QStringLiteral("folder"));
        QFile::link(path, dir.filePath(own + QStringLiteral("link12")));
        ::mkfifo(QFile::encodeName(dir.filePath(own + QStringLiteral("pipe12"))).constData(), 0600);
        rt::SaveFile running(path);
        ASSERT_TRUE(running.open(QIODevice::WriteOnly));
        EXPECT_EQ(running.write("running"), 7);
        QString error;
        ASSERT_TRUE(rt::saveWhole(path, "saved", &error)) << error.toStdString();
        const QStringList left =
            QDir(dir.path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        QStringList expected = kept;
        expected << QString::fromUtf8(target) << own + QStringLiteral("folder")
                 << own + QStringLiteral("link12") << own + QStringLiteral("pipe12");
        for (const QString& name : expected) EXPECT_TRUE(left.contains(name)) << name.toStdString();
        // The live save's own file is the one more.
        EXPECT_EQ(left.size(), expected.size() + 1) << left.join(u' ').toStdString();
        EXPECT_TRUE(running.commit()) << running.errorString().toStdString();
        EXPECT_EQ(readAll(path), "running");
        EXPECT_EQ(
            QDir(dir.path())
                .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                .size(),
            expected.size());
    }
}

// A name is never read as a pattern: the leftovers of a target whose name holds the characters
// of wildcards and expressions go, quietly, and those of a target it would match stay.
TEST(SaveFile, ATargetsNameIsNeverReadAsAPattern) {
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { warnings << text; });
    QTemporaryDir dir;
    for (const QString target :
         {"a[b.tvd", "a[b]c.tvd", "*.tvd", "a?.tvd", "a\\b{1}.tvd", "(a|b).tvd", "a+$^.tvd"}) {
        SCOPED_TRACE(target.toStdString());
        const QString leftover = u'.' + target + QStringLiteral(".tavtmp-a1B2c3");
        writeFile(dir.filePath(leftover), "left by a killed run");
        // What the name would match as a wildcard: "ab.tvd" for "a[b.tvd]", any name for "*".
        writeFile(dir.filePath(QStringLiteral(".ab.tvd.tavtmp-a1B2c3")), "another's");
        writeFile(dir.filePath(QStringLiteral(".ax.tvd.tavtmp-a1B2c3")), "another's");
        EXPECT_TRUE(rt::saveWhole(dir.filePath(target), "saved", nullptr));
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(leftover)));
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral(".ab.tvd.tavtmp-a1B2c3"))));
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral(".ax.tvd.tavtmp-a1B2c3"))));
    }
    qInstallMessageHandler(previous);
    EXPECT_EQ(warnings, QStringList());
}

// What is written goes to the system in large pieces: a file of many lines in one write call, a
// large one in few; each piece is checked (a full disk at any of them: see above).
TEST(SaveFile, WritesGoToTheSystemInLargePieces) {
    static int calls;
    const auto counting = [](int descriptor, const void* data, unsigned long length) -> long {
        ++calls;
        return ::write(descriptor, data, length);
    };
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.tvd"));
    for (const int lines : {1, 500, 5000}) {
        SCOPED_TRACE(lines);
        calls = 0;
        const rt::SaveFile::WriteCall previous = rt::SaveFile::setWriteCall(counting);
        QByteArray expected;
        {
            rt::SaveFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            for (int i = 0; i < lines; ++i) {
                const QByteArray line =
                    "line " + QByteArray::number(i) + QByteArray(60, 'x') + "\r\n";
                ASSERT_EQ(file.write(line), line.size());
                expected += line;
            }
            // A piece larger than the buffer goes as it is, after what was gathered before it.
            const QByteArray large(200000, 'L');
            ASSERT_EQ(file.write(large), large.size());
            expected += large;
            ASSERT_TRUE(file.commit()) << file.errorString().toStdString();
        }
        rt::SaveFile::setWriteCall(previous);
        EXPECT_EQ(readAll(path), expected);
        EXPECT_LE(calls, 3 + expected.size() / 60000);
    }
}

// Runs that save the same files in one folder at once never fail each other: a new file is never
// taken for a killed run's leftover, at any moment of its life, and nothing is left behind.
TEST(SaveFile, ProcessesSavingInOneFolderAtOnceNeverFailEachOther) {
    QTemporaryDir dir;
    std::vector<std::unique_ptr<QProcess>> runs;
    for (int i = 0; i < 6; ++i) {
        runs.push_back(std::make_unique<QProcess>());
        runs.back()->start(QStringLiteral(SAVE_LOOP), {dir.path(), QStringLiteral("300")});
    }
    for (auto& run : runs) {
        ASSERT_TRUE(run->waitForFinished(120000));
        EXPECT_EQ(run->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(run->exitCode(), 0) << run->readAllStandardError().toStdString();
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"list.tvd", "tvLog.txt"}));
}

// A file made read-only is kept, whoever runs the program: the save fails with the cause, as on
// a full disk, at the open or at the commit after it was made read-only meanwhile. A writable
// file, a new one and the file beside a read-only one are saved.
TEST(SaveFile, AReadOnlyFileIsKeptAndTheCauseNamed) {
    const struct {
        const char* what;
        mode_t mode;                   // of the target written beforehand; 0: none is there
        bool viaLink = false;          // the target is a link to that file
        const char* beside = nullptr;  // a read-only file of another name
        bool kept = false;
    } cases[] = {
        {"read-only for all", 0444, false, nullptr, true},
        {"read-only for its owner, nothing for others", 0400, false, nullptr, true},
        {"a link to a read-only file", 0444, true, nullptr, true},
        {"writable by its owner", 0644},
        {"writable only", 0200},
        {"no file yet", 0},
        {"a read-only file of another name beside", 0644, false, "r.tvd.backup"},
        {"a read-only file of the name in another case beside", 0644, false, "R.tvd"},
    };
    for (const auto& [name, save] : kSaves) {
        // The commit's own check is the same for every kind of file.
        const bool whole = &save == &kSaves[0].second;
        for (const auto& c : cases) {
            for (const bool atCommit : {false, true}) {
                if (atCommit && !whole) continue;
                SCOPED_TRACE(std::string(name) + ", " + c.what +
                             (atCommit ? ", at the commit" : ""));
                QTemporaryDir dir;
                const QString path = dir.filePath(QStringLiteral("r.tvd"));
                const QString file = c.viaLink ? dir.filePath(QStringLiteral("real.tvd")) : path;
                if (c.mode) writeFile(file, "earlier file");
                if (c.viaLink) {
                    ASSERT_TRUE(QFile::link(file, path));
                }
                if (c.beside) writeFile(dir.filePath(QString::fromLatin1(c.beside)), "beside");
                const auto makeReadOnly = [&] {
                    if (c.mode) ::chmod(QFile::encodeName(file).constData(), c.mode);
                    if (c.beside)
                        ::chmod(QFile::encodeName(dir.filePath(QString::fromLatin1(c.beside)))
                                    .constData(),
                                0444);
                };
                QString error;
                bool saved = false;
                if (!atCommit) {
                    makeReadOnly();
                    saved = save(path, "saved", &error);
                } else {
                    rt::SaveFile late(path);
                    ASSERT_TRUE(late.open(QIODevice::WriteOnly))
                        << late.errorString().toStdString();
                    late.write("saved");
                    makeReadOnly();
                    saved = late.commit();
                    error = late.errorString();
                }
                const QStringList left = QDir(dir.path())
                                             .entryList(QDir::AllEntries | QDir::Hidden |
                                                        QDir::System | QDir::NoDotAndDotDot);
                ::chmod(QFile::encodeName(file).constData(), 0644);
                EXPECT_EQ(saved, !c.kept) << error.toStdString();
                if (c.kept) {
                    EXPECT_TRUE(error.contains(QStringLiteral("Permission denied")))
                        << error.toStdString();
                    EXPECT_EQ(readAll(file), "earlier file");
                    EXPECT_TRUE(QFileInfo(path).isSymLink() == c.viaLink);
                } else if (whole) {
                    EXPECT_EQ(readAll(path), "saved");
                }
                if (c.beside) {
                    EXPECT_EQ(readAll(dir.filePath(QString::fromLatin1(c.beside))), "beside");
                }
                // No new file is left beside them.
                EXPECT_EQ(left.size(),
                          (c.mode || !c.kept ? 1 : 0) + (c.viaLink ? 1 : 0) + (c.beside ? 1 : 0))
                    << left.join(u' ').toStdString();
            }
        }
    }
}

// A folder is read whole once a run, not at every save; a killed run's leftover still goes at
// the next save of its name, however it came: made or moved into the folder since it was read
// (the folder changed), there already with another target's name, or held by a run that was
// alive when the folder was read and killed since (the folder unchanged). Each also after a save
// of another file changed the folder in between. Look-alike names and other targets' leftovers
// stay.
TEST(SaveFile, ALeftoverIsRemovedInAFolderReadEarlierInTheRun) {
    const QString target = QStringLiteral("a.tvd");
    const struct {
        const char* what;
        const char* leftover;
        // Done before the folder is first read, and after; -1 from `before`: nothing to close.
        std::function<int(const QString& folder, const QString& leftover)> before;
        std::function<void(const QString& folder, const QString& leftover, int held)> after;
    } cases[] = {
        {"made since the folder was read", ".a.tvd.tavtmp-Kill01", nullptr,
         [](const QString&, const QString& leftover, int) {
             writeFile(leftover, "left by a killed run");
         }},
        {"of the short form, made since", ".tavtmp-Kill02", nullptr,
         [](const QString&, const QString& leftover, int) {
             writeFile(leftover, "left by a killed run");
         }},
        {"moved into the folder since", ".a.tvd.tavtmp-Kill03", nullptr,
         [](const QString& folder, const QString& leftover, int) {
             const QString elsewhere = folder + QStringLiteral("-elsewhere");
             writeFile(elsewhere, "left by a killed run");
             ASSERT_TRUE(QFile::rename(elsewhere, leftover));
         }},
        {"there when the folder was read, while another target was saved", ".a.tvd.tavtmp-Kill04",
         [](const QString&, const QString& leftover) {
             writeFile(leftover, "left by a killed run");
             return -1;
         },
         nullptr},
        {"held by a live run when the folder was read, that run killed since",
         ".a.tvd.tavtmp-Kill05",
         [](const QString&, const QString& leftover) {
             writeFile(leftover, "written by a live run");
             const int held = ::open(QFile::encodeName(leftover).constData(), O_RDONLY);
             ::flock(held, LOCK_EX);
             return held;
         },
         [](const QString&, const QString&, int held) { ::close(held); }},
    };
    const QStringList lookAlikes{".a.tvd.tavtmp-Kill0", "a.tvd.tavtmp-Kill06",
                                 ".b.tvd.tavtmp-Kill07", ".A.tvd.tavtmp-Kill08"};
    for (const auto& c : cases) {
        for (const bool anotherSaveBetween : {false, true}) {
            SCOPED_TRACE(std::string(c.what) +
                         (anotherSaveBetween ? ", another save between" : ""));
            // The folder saved into, in a folder of the test's own where a file is made to be
            // moved in.
            QTemporaryDir root;
            ASSERT_TRUE(QDir(root.path()).mkdir(QStringLiteral("out")));
            const QDir dir(root.filePath(QStringLiteral("out")));
            const QString leftover = dir.filePath(QString::fromLatin1(c.leftover));
            for (const QString& name : lookAlikes) writeFile(dir.filePath(name), "keep");
            const int held = c.before ? c.before(dir.path(), leftover) : -1;
            // The first save into the folder reads it: another target's, so that a leftover there
            // already is not its own.
            ASSERT_TRUE(rt::saveWhole(dir.filePath(QStringLiteral("first.tvd")), "first", nullptr));
            if (c.before) {
                EXPECT_TRUE(QFileInfo::exists(leftover));
            }
            if (c.after) c.after(dir.path(), leftover, held);
            if (anotherSaveBetween) {
                ASSERT_TRUE(rt::saveWhole(dir.filePath(QStringLiteral("c.tvd")), "c", nullptr));
            }
            ASSERT_TRUE(rt::saveWhole(dir.filePath(target), "saved", nullptr));
            EXPECT_FALSE(QFileInfo::exists(leftover));
            for (const QString& name : lookAlikes)
                EXPECT_TRUE(QFileInfo::exists(dir.filePath(name))) << name.toStdString();
        }
    }
}

namespace {

// A run of save_loop with `arguments`, traced: how many times it read a folder whole (each
// listing ends in a read that finds no more entries), and what it said on standard error. With
// `mount`, it runs in a mount namespace of its own after that command ran there ("$1"/"$2" are
// its two words' places).
struct TracedRun {
    int wholeReads = -1;
    QString errors;
};

// The mount namespace of a run's own: `unshare -m`, or for an ordinary user one of a user
// namespace of its own too, as root there.
QStringList ownMountNamespace() {
    return ::geteuid() == 0 ? QStringList{QStringLiteral("-m")}
                            : QStringList{QStringLiteral("-r"), QStringLiteral("-m")};
}

// Why `command` (a shell command, its arguments "$1" and so on) cannot run in a mount namespace
// of its own here: a machine may give none (no user namespaces, a root folder that is not a
// mount, as in a chroot). Empty where it runs.
QString whyNoMountNamespace(const QString& command, const QStringList& arguments = {}) {
    QProcess run;
    run.start(QStringLiteral("unshare"), ownMountNamespace() +
                                             QStringList{QStringLiteral("sh"), QStringLiteral("-c"),
                                                         command, QStringLiteral("sh")} +
                                             arguments);
    if (!run.waitForFinished(60000)) return QStringLiteral("unshare: ") + run.errorString();
    if (run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0) return {};
    const QString said = QString::fromLocal8Bit(run.readAllStandardError()).trimmed();
    return said.isEmpty() ? QStringLiteral("unshare failed") : said;
}

TracedRun traceSaveLoop(const QString& trace, const QStringList& arguments,
                        const QStringList& mount = {}) {
    const QStringList traced =
        QStringList{QStringLiteral("-f"),     QStringLiteral("-qq"),
                    QStringLiteral("-e"),     QStringLiteral("trace=getdents64"),
                    QStringLiteral("-o"),     trace,
                    QStringLiteral(SAVE_LOOP)} +
        arguments;
    QProcess run;
    if (mount.isEmpty()) {
        run.start(QStringLiteral("strace"), traced);
    } else {
        run.start(
            QStringLiteral("unshare"),
            ownMountNamespace() +
                QStringList{QStringLiteral("sh"), QStringLiteral("-c"),
                            mount.first() + QStringLiteral(" && shift 2 && exec strace \"$@\""),
                            QStringLiteral("sh")} +
                mount.mid(1) + traced);
    }
    TracedRun result;
    if (!run.waitForFinished(120000) || run.exitStatus() != QProcess::NormalExit ||
        run.exitCode() != 0) {
        result.errors = QString::fromLocal8Bit(run.readAllStandardError());
        return result;
    }
    QFile lines(trace);
    if (!lines.open(QIODevice::ReadOnly)) return result;
    result.wholeReads = 0;
    for (const QByteArray& line : lines.readAll().split('\n'))
        if (line.contains("getdents64(") && line.trimmed().endsWith("= 0")) ++result.wholeReads;
    return result;
}

bool straceWorks() {
    static const bool works =
        QProcess::execute(QStringLiteral("strace"),
                          {QStringLiteral("-qq"), QStringLiteral("-o"), QStringLiteral("/dev/null"),
                           QStringLiteral("true")}) == 0;
    return works;
}

// A run of saves into the folder `out` of `dir` and into `second` (the run log's folder),
// traced: it reads folders whole `wholeReads` times, and a killed run's leftover in either goes
// all the same. With `mount`, that command runs first, in a mount namespace of the run's own.
// `dir` holds `out` (50 files and a folder `sub`), `other`, an empty folder `mounted`, and the
// links `link` (to out) and `down` (to out/sub).
void expectWholeReads(const QTemporaryDir& dir, const QString& second, int wholeReads,
                      const QStringList& mount = {}) {
    const QString out = dir.filePath(QStringLiteral("out"));
    const QString other = dir.filePath(QStringLiteral("other"));
    if (!QFileInfo::exists(out)) {
        for (const QString& folder : {out + QStringLiteral("/sub"), other, dir.filePath("mounted")})
            ASSERT_TRUE(QDir().mkpath(folder));
        for (int i = 0; i < 50; ++i) writeFile(out + QStringLiteral("/other-%1.txt").arg(i), "x");
        ASSERT_TRUE(QFile::link(out, dir.filePath(QStringLiteral("link"))));
        ASSERT_TRUE(
            QFile::link(out + QStringLiteral("/sub"), dir.filePath(QStringLiteral("down"))));
    }
    const QStringList leftovers{out + QStringLiteral("/.list.tvd.tavtmp-Kill01"),
                                out + QStringLiteral("/.tvLog.txt.tavtmp-Kill02"),
                                other + QStringLiteral("/.tvLog.txt.tavtmp-Kill03")};
    for (const QString& leftover : leftovers) writeFile(leftover, "left by a killed run");
    const TracedRun run = traceSaveLoop(dir.filePath(QStringLiteral("trace")),
                                        {out, QStringLiteral("20"), second}, mount);
    EXPECT_EQ(run.wholeReads, wholeReads) << run.errors.toStdString();
    EXPECT_FALSE(QFileInfo::exists(leftovers[0]));
    EXPECT_FALSE(QFileInfo::exists(leftovers[1]) && second != other);
    EXPECT_FALSE(QFileInfo::exists(leftovers[2]) && second == other);
    // Nothing was made outside the folders it names.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
              QStringList{QStringLiteral("trace")});
    QFile::remove(dir.filePath(QStringLiteral("trace")));
    for (const QString& leftover : leftovers) QFile::remove(leftover);
}

}  // namespace

// One folder named two ways by the settings (a link to it, "..", a link then "..") is read whole
// once in a run of saves into both names, as with one name; two folders that are really two are
// read once each. A leftover in either is removed all the same.
TEST(SaveFile, AFolderIsReadOnceARunHoweverItIsNamed) {
    if (!straceWorks()) GTEST_SKIP() << "strace cannot trace a process here";
    const QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString out = dir.filePath(QStringLiteral("out"));
    const struct {
        const char* what;
        QString second;
        int wholeReads;
    } cases[] = {
        {"one name", out, 1},
        {"a link to it", dir.filePath(QStringLiteral("link")), 1},
        {"its name with ..", out + QStringLiteral("/sub/.."), 1},
        {"a link to a folder in it, then ..", dir.filePath(QStringLiteral("down/..")), 1},
        {"two folders", dir.filePath(QStringLiteral("other")), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        expectWholeReads(dir, c.second, c.wholeReads);
    }
}

// So is a folder and a bind mount of it, made in a mount namespace of the run's own.
TEST(SaveFile, AFolderAndABindMountOfItAreReadOnceARun) {
    if (!straceWorks()) GTEST_SKIP() << "strace cannot trace a process here";
    const QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString mount = QStringLiteral("mount --bind \"$1\" \"$2\"");
    {
        const QTemporaryDir probe;
        ASSERT_TRUE(QDir(probe.path()).mkdir(QStringLiteral("a")));
        ASSERT_TRUE(QDir(probe.path()).mkdir(QStringLiteral("b")));
        const QString why = whyNoMountNamespace(
            mount, {probe.filePath(QStringLiteral("a")), probe.filePath(QStringLiteral("b"))});
        if (!why.isEmpty())
            GTEST_SKIP() << "a folder cannot be bind mounted in a mount namespace here: "
                         << why.toStdString();
    }
    expectWholeReads(
        dir, dir.filePath(QStringLiteral("mounted")), 1,
        {mount, dir.filePath(QStringLiteral("out")), dir.filePath(QStringLiteral("mounted"))});
}

// On a file system whose times are whole seconds, a leftover that another run leaves in the
// folder while this one saves into it every moment (so in a second of its own saves) is removed
// before the run ends. The file system is an ext2 image with small inodes, mounted in a mount
// namespace of the test's own; root only.
TEST(SaveFile, ALeftoverIsFoundWhereTheFolderTimesAreWholeSeconds) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can mount a file system";
    const QString why = whyNoMountNamespace(QStringLiteral("true"));
    if (!why.isEmpty())
        GTEST_SKIP() << "the test cannot have a mount namespace of its own: " << why.toStdString();
    const QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString image = dir.filePath(QStringLiteral("seconds.img"));
    const QString mounted = dir.filePath(QStringLiteral("mounted"));
    ASSERT_TRUE(QDir().mkpath(mounted));
    {
        QFile file(image);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(16 * 1024 * 1024));
    }
    if (QProcess::execute(QStringLiteral("mkfs.ext2"),
                          {QStringLiteral("-q"), QStringLiteral("-I"), QStringLiteral("128"),
                           QStringLiteral("-F"), image}) != 0)
        GTEST_SKIP() << "mkfs.ext2 cannot make the file system";
    // Saves for five seconds; the leftover comes a second in. What is left is listed.
    const QString script = QStringLiteral(
        "mount -o loop \"$1\" \"$2\" || exit 77\n"
        "\"$3\" \"$2\" 100000000 & saving=$!\n"
        "sleep 1; echo left > \"$2/.list.tvd.tavtmp-Kill01\"\n"
        "sleep 4; kill $saving; wait $saving\n"
        "ls -a \"$2\"\n");
    QProcess run;
    run.start(QStringLiteral("unshare"),
              {QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"), script,
               QStringLiteral("sh"), image, mounted, QStringLiteral(SAVE_LOOP)});
    ASSERT_TRUE(run.waitForFinished(60000));
    if (run.exitCode() == 77) GTEST_SKIP() << "the file system cannot be mounted here";
    const QStringList left =
        QString::fromLocal8Bit(run.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_TRUE(left.contains(QStringLiteral("list.tvd"))) << left.join(u' ').toStdString();
    EXPECT_FALSE(left.contains(QStringLiteral(".list.tvd.tavtmp-Kill01")))
        << left.join(u' ').toStdString();
}
