#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocalServer>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include "GuiSeams.h"
#include "GuiTestSupport.h"
#include "SingleInstance.h"
#include "SplashWindow.h"
#include "TavrinMain.h"

using namespace tav::gui;
using namespace tav::shell;

namespace {

// The splash opens mid-screen, on top unless the command line says -NT, in either case; a second
// start's box rises above the first one's windows.
TEST(StartUp, SplashAndSecondStartBoxStayOnTopAsTheCommandLineSays) {
    const std::pair<const char*, bool> cases[] = {
        {"", true}, {"-NT", false}, {"-nt", false}, {" -Nt ", false}, {"-x", true}};
    for (const auto& [commandText, onTop] : cases) {
        SCOPED_TRACE(commandText);
        const auto splash = makeSplash(QLatin1String(commandText));
        EXPECT_EQ(splash->windowFlags().testFlag(Qt::WindowStaysOnTopHint), onTop);
        EXPECT_EQ(splash->geometry().center(),
                  QGuiApplication::primaryScreen()->availableGeometry().center());
    }
    QString text;
    bool boxOnTop = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        text = box->text();
        boxOnTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        box->accept();
    });
    tellAlreadyRunning();
    EXPECT_EQ(text, QStringLiteral("Tavrin is already running"));
    EXPECT_TRUE(boxOnTop);
    // The box is the message seam's, which no window owns.
    const KeptGuiSeams seams;
    QStringList told;
    guiSeams().message = [&](QWidget* owner, const QString& message, const QString&,
                             QMessageBox::Icon) {
        EXPECT_EQ(owner, nullptr);
        told << message;
    };
    tellAlreadyRunning();
    EXPECT_EQ(told, QStringList{QStringLiteral("Tavrin is already running")});
}

// The environment variable `name` as `value` (unset when null) for as long as it lives.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const QByteArray& value) : name_(name) {
        if (qEnvironmentVariableIsSet(name)) saved_ = qgetenv(name);
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedVariable() {
        if (saved_)
            qputenv(name_, *saved_);
        else
            qunsetenv(name_);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* name_;
    std::optional<QByteArray> saved_;
};

// A folder below `dir` with `mode`, made whatever the umask says.
QByteArray folderWithMode(const QTemporaryDir& dir, const char* name, mode_t mode) {
    const QByteArray path = QFile::encodeName(dir.filePath(QLatin1String(name)));
    EXPECT_EQ(::mkdir(path.constData(), mode), 0) << name;
    EXPECT_EQ(::chmod(path.constData(), mode), 0) << name;
    return path;
}

// Whether the account and group 65534 (nobody) exist in this process's user namespace: one made
// for root alone, as a container's may be, holds no other account, and nothing can be given to
// one there.
bool nobodyExistsHere() {
    for (const char* map : {"/proc/self/uid_map", "/proc/self/gid_map"}) {
        QFile file{QString::fromLatin1(map)};
        if (!file.open(QIODevice::ReadOnly)) continue;
        bool found = false;
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() != 3) continue;
            const qulonglong first = fields[0].toULongLong();
            const qulonglong count = fields[2].toULongLong();
            if (first <= 65534 && 65534 - first < count) found = true;
        }
        if (!found) return false;
    }
    return true;
}

// A socket file at `path` that nobody listens at: what an instance that was killed leaves.
void leaveSocketFile(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(static_cast<size_t>(name.size()), sizeof address.sun_path);
    std::memcpy(address.sun_path, name.constData(), static_cast<size_t>(name.size()));
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(socket, 0);
    EXPECT_EQ(::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ::close(socket);
    ASSERT_TRUE(QFileInfo(path).exists());
}

QString abstractTestName() {
    return QStringLiteral("TavrinTest-%1").arg(QCoreApplication::applicationPid());
}

// A process of another account (nobody) that listens at the socket file `path` and under the
// abstract name `abstractName` until it goes. Root only.
class Squatter {
public:
    Squatter(const QByteArray& path, const QByteArray& abstractName) {
        const auto address = [](const QByteArray& name, bool abstract) {
            std::pair<sockaddr_un, socklen_t> at{};
            at.first.sun_family = AF_UNIX;
            const size_t start = abstract ? 1 : 0;  // an abstract name begins with a NUL
            std::memcpy(at.first.sun_path + start, name.constData(),
                        std::min(static_cast<size_t>(name.size()), sizeof at.first.sun_path - 2));
            at.second =
                static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + start +
                                       static_cast<size_t>(name.size()) + (abstract ? 0 : 1));
            return at;
        };
        const std::pair<sockaddr_un, socklen_t> addresses[] = {address(path, false),
                                                               address(abstractName, true)};
        int ready[2];
        if (::pipe(ready) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            // Only calls that are safe after a fork from here on.
            ::close(ready[0]);
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(1);
            for (const auto& [at, size] : addresses) {
                const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
                if (socket < 0 ||
                    ::bind(socket, reinterpret_cast<const sockaddr*>(&at), size) != 0 ||
                    ::listen(socket, 8) != 0)
                    ::_exit(1);
            }
            const char done = 1;
            if (::write(ready[1], &done, 1) != 1) ::_exit(1);
            for (;;) ::pause();
        }
        ::close(ready[1]);
        char done = 0;
        ready_ = pid_ > 0 && ::read(ready[0], &done, 1) == 1 && done == 1;
        ::close(ready[0]);
    }
    ~Squatter() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    Squatter(const Squatter&) = delete;
    Squatter& operator=(const Squatter&) = delete;

    bool ready() const { return ready_; }

private:
    pid_t pid_ = -1;
    bool ready_ = false;
};

TEST(SingleInstance, TheNameLiesWhereOnlyTheUserCanWrite) {
    const QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QByteArray own = folderWithMode(dir, "own", 0700);
    const QString account = QStringLiteral("Tavrin4-%1").arg(::getuid());
    struct Case {
        const char* what;
        QByteArray runtime;  // XDG_RUNTIME_DIR, unset when null
        bool inRuntime;
    };
    std::vector<Case> cases{
        {"the user's own folder", own, true},
        {"the user's own folder, its path ending in /", own + '/', true},
        {"unset", QByteArray(), false},
        {"empty", QByteArray(""), false},
        {"readable by others", folderWithMode(dir, "open", 0755), false},
        {"writable by the group", folderWithMode(dir, "group", 0770), false},
        {"a relative path", QByteArray("own"), false},
        {"not there", QFile::encodeName(dir.filePath(QStringLiteral("gone"))), false},
    };
    if (::geteuid() == 0 && nobodyExistsHere()) {
        const QByteArray others = folderWithMode(dir, "others", 0700);
        ASSERT_EQ(::chown(others.constData(), 65534, 65534), 0);
        cases.push_back({"another account's", others, false});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ScopedVariable runtime("XDG_RUNTIME_DIR", c.runtime);
        const InstanceName where = tavrinInstanceName();
        if (c.inRuntime) {
            EXPECT_FALSE(where.abstract);
            EXPECT_EQ(QFileInfo(where.name).dir().canonicalPath(),
                      QFileInfo(QFile::decodeName(own)).canonicalFilePath());
            EXPECT_EQ(QFileInfo(where.name).fileName(), QStringLiteral("Tavrin4"));
        } else {
            EXPECT_TRUE(where.abstract);
            EXPECT_EQ(where.name, account);
        }
    }
}

// A start is refused while an instance of the same user answers, and only then: what a killed
// instance leaves behind is taken over under the same name.
TEST(SingleInstance, OnlyALiveInstanceOfTheUserStopsAStart) {
    const QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = QFile::decodeName(folderWithMode(dir, "run", 0700)) + "/Tavrin4";
    const struct {
        const char* what;
        InstanceName where;
        std::function<void(const QString&)> leftBehind;
    } cases[] = {
        {"socket file, its socket left", {file, false}, leaveSocketFile},
        {"socket file, a plain file left",
         {file, false},
         [](const QString& path) {
             QFile plain(path);
             ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
         }},
        {"abstract name", {abstractTestName(), true}, [](const QString&) {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto first = claimSingleInstance(c.where);
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(first->isListening());
        EXPECT_EQ(first->serverName(), c.where.name);
        EXPECT_EQ(claimSingleInstance(c.where), nullptr);
        first.reset();
        c.leftBehind(c.where.name);
        auto again = claimSingleInstance(c.where);
        ASSERT_NE(again, nullptr);
        EXPECT_TRUE(again->isListening());
        EXPECT_EQ(again->serverName(), c.where.name);
        EXPECT_EQ(claimSingleInstance(c.where), nullptr);
    }
}

// A name that an instance of another account holds is passed by, never taken over. Another
// account is played here by claims made for a user id that is not the test's own.
TEST(SingleInstance, AnInstanceOfAnotherAccountIsPassedBy) {
    const QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = QFile::decodeName(folderWithMode(dir, "run", 0700)) + "/Tavrin4";
    const uid_t someoneElse = ::getuid() + 1;
    for (const InstanceName& where :
         {InstanceName{file, false}, InstanceName{abstractTestName(), true}}) {
        SCOPED_TRACE(where.abstract ? "abstract name" : "socket file");
        const auto listen = [&](const QString& name) {
            auto server = std::make_unique<QLocalServer>();
            if (where.abstract) server->setSocketOptions(QLocalServer::AbstractNamespaceOption);
            EXPECT_TRUE(server->listen(name)) << name.toStdString();
            return server;
        };
        const auto others = listen(where.name);
        auto mine = claimSingleInstance(where, someoneElse);
        ASSERT_NE(mine, nullptr);
        EXPECT_TRUE(mine->isListening());
        EXPECT_EQ(mine->serverName(), where.name + QStringLiteral(".1"));
        EXPECT_TRUE(others->isListening());
        // Both are the test's, which is another account to that user: the next name is taken.
        auto next = claimSingleInstance(where, someoneElse);
        ASSERT_NE(next, nullptr);
        EXPECT_EQ(next->serverName(), where.name + QStringLiteral(".2"));
        // To the account that holds them, they are its own instances.
        EXPECT_EQ(claimSingleInstance(where, ::getuid()), nullptr);
        mine.reset();
        next.reset();
        // Every name held by other accounts: the start goes on, unguarded.
        std::vector<std::unique_ptr<QLocalServer>> more;
        for (const char* suffix : {".1", ".2", ".3"}) more.push_back(listen(where.name + suffix));
        const auto unguarded = claimSingleInstance(where, someoneElse);
        ASSERT_NE(unguarded, nullptr);
        EXPECT_FALSE(unguarded->isListening());
    }
}

// Another local account (nobody) that listens first under every name the program has used, as
// a hostile user would: the user's windows start all the same, and a second start of theirs is
// still refused. Making that account's process needs root.
TEST(SingleInstance, ANameTakenByAnotherAccountKeepsNoOneFromStarting) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can run a process as another account";
    if (!nobodyExistsHere()) GTEST_SKIP() << "no other account exists in this user namespace";
    const QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0711), 0);
    // A shared temporary folder of the test's own, as /tmp is.
    const QByteArray shared = folderWithMode(dir, "tmp", 01777);
    const QByteArray runtime = folderWithMode(dir, "run", 0700);
    const QByteArray account = "Tavrin4-" + QByteArray::number(::getuid());
    const ScopedVariable tmp("TMPDIR", shared);
    const Squatter squatter(shared + '/' + account, account);
    ASSERT_TRUE(squatter.ready());
    for (const QByteArray& value : {QByteArray(), runtime}) {
        SCOPED_TRACE(value.isNull() ? "XDG_RUNTIME_DIR unset" : "XDG_RUNTIME_DIR set");
        const ScopedVariable variable("XDG_RUNTIME_DIR", value);
        const InstanceName where = tavrinInstanceName();
        auto first = claimSingleInstance(where);
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(first->isListening());
        if (where.abstract) {
            EXPECT_EQ(first->serverName(), where.name + QStringLiteral(".1"));
        }
        EXPECT_EQ(claimSingleInstance(where), nullptr);
    }
}

}  // namespace
