#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/netlink.h>
#include <sched.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLocalServer>
#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QScreen>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "FolderTree.h"
#include "GuiSeams.h"
#include "GuiTestSupport.h"
#include "NameHolder.h"
#include "SingleInstance.h"
#include "SplashWindow.h"
#include "TavrinMain.h"

using namespace tav::gui;
using namespace tav::shell;

namespace {

// The splash opens mid-screen, on top unless the command line says -NT, in either case, and says
// what the program is for; a second start's box rises above the first one's windows.
TEST(StartUp, SplashAndSecondStartBoxStayOnTopAsTheCommandLineSays) {
    const std::pair<const char*, bool> cases[] = {
        {"", true}, {"-NT", false}, {"-nt", false}, {" -Nt ", false}, {"-x", true}};
    for (const auto& [commandText, onTop] : cases) {
        SCOPED_TRACE(commandText);
        const auto splash = makeSplash(QLatin1String(commandText));
        EXPECT_EQ(splash->windowFlags().testFlag(Qt::WindowStaysOnTopHint), onTop);
        EXPECT_EQ(splash->geometry().center(),
                  QGuiApplication::primaryScreen()->availableGeometry().center());
        QStringList labels;
        for (const QLabel* label : splash->findChildren<QLabel*>()) labels << label->text();
        EXPECT_TRUE(labels.contains(QStringLiteral("Documentation Utilities for Report Files")))
            << labels.join(u'|').toStdString();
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
QByteArray folderWithMode(const QByteArray& dir, const char* name, mode_t mode) {
    const QByteArray path = dir + '/' + name;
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

// Makes the calling process the account nobody; false where it cannot be made so.
bool becomeNobody() { return ::setgid(65534) == 0 && ::setuid(65534) == 0; }

// Whether the account nobody may pass through `folder` (and every folder above it); nullopt
// where this process cannot act as that account.
std::optional<bool> nobodyCanReach(const QByteArray& folder) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (!becomeNobody()) ::_exit(2);
        ::_exit(::access(folder.constData(), X_OK) == 0 ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) == 2)
        return std::nullopt;
    return WEXITSTATUS(status) == 0;
}

// A folder of the test's own that the account nobody may pass through (mode 0711), removed with
// everything in it when the object goes: in the temporary folder where nobody may reach it, and
// otherwise in the system's (the user's own temporary folder may be private, mode 0700). Empty
// where there is none; why() says why.
class FolderForNobody {
public:
    FolderForNobody() {
        const QByteArray own = QFile::encodeName(QDir::tempPath());
        for (const QByteArray& parent : {own, QByteArray("/tmp"), QByteArray("/var/tmp")}) {
            QByteArray pattern = parent + "/tavrin-test.XXXXXX";
            if (!::mkdtemp(pattern.data())) continue;
            const std::optional<bool> reached =
                ::chmod(pattern.constData(), 0711) == 0 ? nobodyCanReach(pattern) : false;
            if (reached.value_or(false)) {
                path_ = pattern;
                return;
            }
            ::rmdir(pattern.constData());
            if (!reached) {
                why_ = "this process cannot act as the account nobody";
                return;
            }
        }
        why_ = "the account nobody can reach no folder of the test's own (" + own +
               ", /tmp and /var/tmp tried)";
    }
    ~FolderForNobody() {
        if (!path_.isEmpty()) removeFolderTree(path_.constData());
    }
    FolderForNobody(const FolderForNobody&) = delete;
    FolderForNobody& operator=(const FolderForNobody&) = delete;

    const QByteArray& path() const { return path_; }
    const QByteArray& why() const { return why_; }

private:
    QByteArray path_;
    QByteArray why_;
};

QString abstractTestName() {
    return QStringLiteral("TavrinTest-%1").arg(QCoreApplication::applicationPid());
}

using SocketAddress = std::pair<sockaddr_un, socklen_t>;

// The address of the socket file `name`, or with `abstract` of the name in the abstract
// namespace, which begins with a NUL.
SocketAddress socketAddress(const QByteArray& name, bool abstract) {
    SocketAddress at{};
    at.first.sun_family = AF_UNIX;
    const size_t start = abstract ? 1 : 0;
    const size_t size = std::min(static_cast<size_t>(name.size()), sizeof at.first.sun_path - 2);
    std::memcpy(at.first.sun_path + start, name.constData(), size);
    at.second =
        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + start + size + (abstract ? 0 : 1));
    return at;
}

// A process of another account (nobody) that listens at the socket file `path` (none where it is
// empty) and under the abstract name `abstractName` until it goes; with `listens` false it only
// binds them, as a start does a moment before it listens. Root only.
class Squatter {
public:
    Squatter(const QByteArray& path, const QByteArray& abstractName, bool listens = true) {
        std::vector<SocketAddress> addresses{socketAddress(abstractName, true)};
        if (!path.isEmpty()) addresses.push_back(socketAddress(path, false));
        int ready[2];
        if (::pipe(ready) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            // Only calls that are safe after a fork from here on.
            ::close(ready[0]);
            if (!becomeNobody()) ::_exit(1);
            for (const auto& [at, size] : addresses) {
                const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
                if (socket < 0 ||
                    ::bind(socket, reinterpret_cast<const sockaddr*>(&at), size) != 0 ||
                    (listens && ::listen(socket, 8) != 0))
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

// The tests that claim the program's own name do it in a network namespace of their own, where
// the abstract names are theirs alone: neither the user's running program nor another test meets
// them. The test's thread enters one for the life of the object, with the processes and threads
// it starts meanwhile, and comes back to its own afterwards: the tests that follow in the process
// have the machine's network (127.0.0.1) again. Only root may make one.
class OwnNetwork {
public:
    OwnNetwork() {
        if (::geteuid() != 0) {
            why_ = "only root can give the test a network namespace, and so names, of its own";
            return;
        }
        previous_ = ::open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
        if (previous_ >= 0 && ::unshare(CLONE_NEWNET) == 0) return;
        why_ = std::string("the test cannot have a network namespace of its own: ") +
               std::strerror(errno);
        if (previous_ >= 0) ::close(previous_);
        previous_ = -1;
    }
    ~OwnNetwork() {
        if (previous_ < 0) return;
        if (::setns(previous_, CLONE_NEWNET) != 0)
            ADD_FAILURE() << "the test's network namespace cannot be left: "
                          << std::strerror(errno);
        ::close(previous_);
    }
    OwnNetwork(const OwnNetwork&) = delete;
    OwnNetwork& operator=(const OwnNetwork&) = delete;

    // Empty when the thread is in a namespace of its own; otherwise why it is not.
    const std::string& why() const { return why_; }

private:
    int previous_ = -1;
    std::string why_;
};

// The process that listens under the abstract `name`; -1 where none does.
pid_t listenerOf(const QString& name) {
    const auto [at, size] = socketAddress(name.toUtf8(), true);
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    pid_t listener = -1;
    ucred peer{};
    socklen_t peerSize = sizeof peer;
    if (probe >= 0 && ::connect(probe, reinterpret_cast<const sockaddr*>(&at), size) == 0 &&
        ::getsockopt(probe, SOL_SOCKET, SO_PEERCRED, &peer, &peerSize) == 0)
        listener = peer.pid;
    if (probe >= 0) ::close(probe);
    return listener;
}

// A descriptor of the test's own, closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    Descriptor(Descriptor&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}
    ~Descriptor() {
        if (descriptor_ >= 0) ::close(descriptor_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor& operator=(Descriptor&&) = delete;

    int get() const { return descriptor_; }

private:
    int descriptor_;
};

// A local socket of `type` bound under the abstract `name`, which listens only when told to, as
// a start's does between its two steps; -1 within where the name cannot be had.
Descriptor boundAt(const QString& name, int type = SOCK_STREAM) {
    Descriptor socket(::socket(AF_UNIX, type | SOCK_CLOEXEC, 0));
    const auto [at, size] = socketAddress(name.toUtf8(), true);
    if (socket.get() < 0 || ::bind(socket.get(), reinterpret_cast<const sockaddr*>(&at), size) != 0)
        return Descriptor(-1);
    return socket;
}

// Why this kernel cannot say whose a local socket is; empty where it can: its diagnostics of
// local sockets give owners from Linux 5.3 on.
std::string whyOwnersAreUntold() {
    utsname system{};
    int major = 0;
    int minor = 0;
    if (::uname(&system) != 0 || std::sscanf(system.release, "%d.%d", &major, &minor) != 2 ||
        std::pair{major, minor} < std::pair{5, 3})
        return std::string("Linux ") + system.release + " does not say whose a local socket is";
    const Descriptor diagnostics(
        ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG));
    if (diagnostics.get() < 0)
        return std::string("no socket diagnostics here: ") + std::strerror(errno);
    return {};
}

// The environments a start of the program meets, each as it leaves XDG_RUNTIME_DIR.
struct StartEnvironment {
    const char* what;
    QProcessEnvironment environment;
};

std::vector<StartEnvironment> startEnvironments(const QTemporaryDir& dir) {
    const QProcessEnvironment system = QProcessEnvironment::systemEnvironment();
    const auto with = [&](const QByteArray& runtime) {
        QProcessEnvironment environment = system;
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QFile::decodeName(runtime));
        return environment;
    };
    // A login's bare environment, as `su -` and `sudo -u` give: no runtime folder.
    QProcessEnvironment login;
    for (const char* name : {"PATH", "HOME", "USER", "LOGNAME", "SHELL"})
        if (system.contains(QLatin1String(name)))
            login.insert(QLatin1String(name), system.value(QLatin1String(name)));
    // A service's: not even a home.
    QProcessEnvironment service;
    service.insert(QStringLiteral("PATH"), system.value(QStringLiteral("PATH")));
    // A private runtime folder whose path is too long for a socket's address.
    QByteArray deep = QFile::encodeName(dir.path()) + "/deep";
    while (deep.size() < 110) deep += "/runtime";
    deep.truncate(110);
    EXPECT_TRUE(QDir().mkpath(QFile::decodeName(deep)));
    EXPECT_EQ(::chmod(deep.constData(), 0700), 0);
    return {
        {"a desktop's, its runtime folder private",
         with(folderWithMode(QFile::encodeName(dir.path()), "own", 0700))},
        {"su - or sudo -u, without a runtime folder", login},
        {"a service's", service},
        {"a runtime folder of 110 bytes", with(deep)},
        {"a runtime folder shared with others",
         with(folderWithMode(QFile::encodeName(dir.path()), "shared", 01777))},
        {"an empty runtime folder variable", with(QByteArray(""))},
    };
}

// A start of claim_instance in `environment`, which with `wait` claims once it reads a line.
std::unique_ptr<QProcess> startClaim(const QProcessEnvironment& environment, bool wait = false) {
    auto start = std::make_unique<QProcess>();
    start->setProcessEnvironment(environment);
    start->start(QStringLiteral(CLAIM_INSTANCE),
                 wait ? QStringList{QStringLiteral("--wait")} : QStringList{});
    EXPECT_TRUE(start->waitForStarted());
    return start;
}

// What a start of claim_instance said: "instance NAME" or "refused".
QString outcomeOf(QProcess& start) {
    while (!start.canReadLine() && start.waitForReadyRead(20000)) {
    }
    return QString::fromUtf8(start.readLine()).trimmed();
}

// Ends a start of claim_instance, which lets its claim go.
void letGo(QProcess& start) {
    start.closeWriteChannel();
    EXPECT_TRUE(start.waitForFinished(20000));
}

// The user's starts find each other whatever environment each has, in either order; the program
// itself claims the same name.
TEST(SingleInstance, StartsOfOneUserFindEachOtherWhateverTheirEnvironment) {
    const OwnNetwork network;
    if (!network.why().empty()) GTEST_SKIP() << network.why();
    const QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::vector<StartEnvironment> environments = startEnvironments(dir);
    for (const StartEnvironment& first : environments) {
        const auto running = startClaim(first.environment);
        ASSERT_TRUE(outcomeOf(*running).startsWith(QLatin1String("instance"))) << first.what;
        for (const StartEnvironment& second : environments) {
            SCOPED_TRACE(std::string(first.what) + ", then " + second.what);
            const auto refused = startClaim(second.environment);
            EXPECT_EQ(outcomeOf(*refused), QStringLiteral("refused"));
            letGo(*refused);
        }
        letGo(*running);
    }
    // The program's windows, offscreen, with its settings and outputs in the test's folder.
    const QString program = dir.filePath(QStringLiteral("bin/tavdesk4"));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("bin"))));
    ASSERT_TRUE(QFile::copy(QStringLiteral(TAVDESK4), program));
    QProcess windows;
    QProcessEnvironment desktop = environments.front().environment;
    desktop.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    desktop.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
    windows.setProcessEnvironment(desktop);
    windows.start(program, {});
    ASSERT_TRUE(windows.waitForStarted());
    // The test waits for the program to listen under the name, which a loaded machine may take
    // its time to do. It asks who listens rather than start a claim: a claim made before the
    // program's own would be the instance, and the program the start refused.
    QElapsedTimer waited;
    waited.start();
    while (listenerOf(tavrinInstanceName()) != windows.processId() &&
           windows.state() == QProcess::Running && waited.elapsed() < 120000)
        QThread::msleep(50);
    ASSERT_EQ(listenerOf(tavrinInstanceName()), windows.processId())
        << windows.readAllStandardError().toStdString();
    for (const StartEnvironment& second : environments) {
        SCOPED_TRACE(std::string("the program, then ") + second.what);
        const auto refused = startClaim(second.environment);
        EXPECT_EQ(outcomeOf(*refused), QStringLiteral("refused"));
        letGo(*refused);
    }
    windows.kill();
    windows.waitForFinished();
    // The killed program's name is free at once.
    const auto after = startClaim(environments[1].environment);
    EXPECT_TRUE(outcomeOf(*after).startsWith(QLatin1String("instance")));
    letGo(*after);
}

// Of two, or ten, starts at the same moment exactly one runs, round after round.
TEST(SingleInstance, OfStartsAtTheSameMomentExactlyOneRuns) {
    const OwnNetwork network;
    if (!network.why().empty()) GTEST_SKIP() << network.why();
    const QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QProcessEnvironment desktop = startEnvironments(dir).front().environment;
    for (const auto& [count, rounds] : {std::pair{2, 25}, std::pair{10, 10}}) {
        for (int round = 0; round < rounds; ++round) {
            SCOPED_TRACE(std::to_string(count) + " starts, round " + std::to_string(round));
            std::vector<std::unique_ptr<QProcess>> starts;
            for (int i = 0; i < count; ++i) starts.push_back(startClaim(desktop, true));
            for (const auto& start : starts) start->write("\n");
            for (const auto& start : starts) start->waitForBytesWritten();
            QStringList outcomes;
            for (const auto& start : starts) outcomes << outcomeOf(*start);
            EXPECT_EQ(outcomes.filter(QStringLiteral("instance")).size(), 1)
                << outcomes.join(u',').toStdString();
            EXPECT_EQ(outcomes.count(QStringLiteral("refused")), count - 1);
            for (const auto& start : starts) letGo(*start);
        }
    }
}

// However many starts an instance refused, the next one is refused too, while the instance's
// own thread is busy (here: with the test) and never reads them; once it ends, its name is free
// for the next start.
TEST(SingleInstance, AnyNumberOfRefusedStartsLeaveTheInstanceAnswering) {
    const QString name = abstractTestName();
    auto first = claimSingleInstance(name);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isListening());
    EXPECT_EQ(first->serverName(), name);
    for (int start = 0; start < 300; ++start)
        ASSERT_EQ(claimSingleInstance(name), nullptr) << "start " << start;
    first.reset();
    const auto again = claimSingleInstance(name);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isListening());
    EXPECT_EQ(again->serverName(), name);
    EXPECT_EQ(claimSingleInstance(name), nullptr);
}

// A name that an instance of another account holds is passed by, never taken over. Another
// account is played here by claims made for a user id that is not the test's own.
TEST(SingleInstance, AnInstanceOfAnotherAccountIsPassedBy) {
    const QString name = abstractTestName();
    const uid_t someoneElse = ::getuid() + 1;
    const auto listen = [&](const QString& at) {
        auto server = std::make_unique<QLocalServer>();
        server->setSocketOptions(QLocalServer::AbstractNamespaceOption);
        EXPECT_TRUE(server->listen(at)) << at.toStdString();
        return server;
    };
    const auto others = listen(name);
    auto mine = claimSingleInstance(name, someoneElse);
    ASSERT_NE(mine, nullptr);
    EXPECT_TRUE(mine->isListening());
    EXPECT_EQ(mine->serverName(), name + QStringLiteral(".1"));
    EXPECT_TRUE(others->isListening());
    // Both are the test's, which is another account to that user: the next name is taken.
    auto next = claimSingleInstance(name, someoneElse);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->serverName(), name + QStringLiteral(".2"));
    // To the account that holds them, they are its own instances.
    EXPECT_EQ(claimSingleInstance(name, ::getuid()), nullptr);
    mine.reset();
    next.reset();
    // Every name held by other accounts: the start goes on, unguarded.
    std::vector<std::unique_ptr<QLocalServer>> more;
    for (const char* suffix : {".1", ".2", ".3"}) more.push_back(listen(name + suffix));
    const auto unguarded = claimSingleInstance(name, someoneElse);
    ASSERT_NE(unguarded, nullptr);
    EXPECT_FALSE(unguarded->isListening());
}

// Another local account (nobody) that listens first under every name the program has used, as
// a hostile user would: the user's windows start all the same, and a second start of theirs is
// still refused. Making that account's process needs root.
TEST(SingleInstance, ANameTakenByAnotherAccountKeepsNoOneFromStarting) {
    const OwnNetwork network;
    if (!network.why().empty()) GTEST_SKIP() << network.why();
    if (!nobodyExistsHere()) GTEST_SKIP() << "no other account exists in this user namespace";
    const FolderForNobody dir;
    if (dir.path().isEmpty()) GTEST_SKIP() << dir.why().toStdString();
    // A shared temporary folder of the test's own, as /tmp is.
    const QByteArray shared = folderWithMode(dir.path(), "tmp", 01777);
    const QByteArray runtime = folderWithMode(dir.path(), "run", 0700);
    const QByteArray account = "Tavrin4-" + QByteArray::number(::getuid());
    const ScopedVariable tmp("TMPDIR", shared);
    const Squatter squatter(shared + '/' + account, account);
    ASSERT_TRUE(squatter.ready());
    for (const QByteArray& value : {QByteArray(), runtime}) {
        SCOPED_TRACE(value.isNull() ? "XDG_RUNTIME_DIR unset" : "XDG_RUNTIME_DIR set");
        const ScopedVariable variable("XDG_RUNTIME_DIR", value);
        auto first = claimSingleInstance(tavrinInstanceName());
        ASSERT_NE(first, nullptr);
        EXPECT_TRUE(first->isListening());
        EXPECT_EQ(first->serverName(), tavrinInstanceName() + QStringLiteral(".1"));
        EXPECT_EQ(claimSingleInstance(tavrinInstanceName()), nullptr);
    }
}

// A start that finds the name bound by a start of the user's that does not listen yet, as a
// loaded machine may hold it up between its two steps, is refused at once, however long the
// other takes: the kernel says whose the socket is.
TEST(SingleInstance, ANameTheUserBoundIsRefusedBeforeItIsListenedAt) {
    if (const std::string why = whyOwnersAreUntold(); !why.empty()) GTEST_SKIP() << why;
    const QString name = abstractTestName();
    const Descriptor bound = boundAt(name);
    ASSERT_GE(bound.get(), 0);
    auto start = std::async(std::launch::async, [&] {
        const auto claim = claimSingleInstance(name);
        return claim ? claim->serverName().toStdString() : std::string("refused");
    });
    // The name is listened at 3 s on, long after a start that waited for it gave up.
    const bool answered = start.wait_for(std::chrono::seconds(3)) == std::future_status::ready;
    EXPECT_EQ(::listen(bound.get(), 8), 0);
    EXPECT_TRUE(answered) << "the start waited for the name to be listened at";
    EXPECT_EQ(start.get(), "refused");
    EXPECT_EQ(claimSingleInstance(name), nullptr);
}

// A name that another account bound and does not listen at is passed by at once for the next
// one, for a claim as a user id that is not the socket's owner.
void expectPassedByAtOnce(const QString& name, uid_t user) {
    QElapsedTimer took;
    took.start();
    const auto claim = claimSingleInstance(name, user);
    // A start that waited for the name to be listened at takes a second at least.
    EXPECT_LT(took.elapsed(), 1000);
    ASSERT_NE(claim, nullptr);
    EXPECT_EQ(claim->serverName(), name + QStringLiteral(".1"));
}

// That account played by a user id that is not the test's.
TEST(SingleInstance, ANameAnotherUserIdBoundIsPassedByAtOnce) {
    if (const std::string why = whyOwnersAreUntold(); !why.empty()) GTEST_SKIP() << why;
    const QString name = abstractTestName();
    const Descriptor bound = boundAt(name);
    ASSERT_GE(bound.get(), 0);
    expectPassedByAtOnce(name, ::getuid() + 1);
}

// That account the account nobody, where the test can act as it.
TEST(SingleInstance, ANameTheAccountNobodyBoundIsPassedByAtOnce) {
    if (const std::string why = whyOwnersAreUntold(); !why.empty()) GTEST_SKIP() << why;
    if (!nobodyExistsHere()) GTEST_SKIP() << "no other account exists in this user namespace";
    if (::getuid() == 65534) GTEST_SKIP() << "the test runs as the account nobody itself";
    const QString name = abstractTestName();
    const Squatter nobody({}, name.toUtf8(), false);
    if (!nobody.ready()) GTEST_SKIP() << "this process cannot act as the account nobody";
    expectPassedByAtOnce(name, ::getuid());
}

// The kernel's word on a name: the user's for a socket of theirs that listens, while other
// sockets carry the name too (connections waiting and taken); nobody's where no stream socket is
// bound under it: a datagram socket of the same name, or connections that live on after their
// listener went, which left the name free.
TEST(SingleInstance, TheKernelSaysWhoseANameIs) {
    if (const std::string why = whyOwnersAreUntold(); !why.empty()) GTEST_SKIP() << why;
    const QString name = abstractTestName();
    const auto [at, size] = socketAddress(name.toUtf8(), true);
    std::vector<Descriptor> connections;
    {
        const Descriptor listening = boundAt(name);
        ASSERT_EQ(::listen(listening.get(), 8), 0);
        for (int n = 0; n < 2; ++n) {
            connections.emplace_back(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
            ASSERT_EQ(
                ::connect(connections.back().get(), reinterpret_cast<const sockaddr*>(&at), size),
                0);
        }
        connections.emplace_back(::accept4(listening.get(), nullptr, nullptr, SOCK_CLOEXEC));
        ASSERT_GE(connections.back().get(), 0);
        const NameHolder holder = holderOfAbstractName(name.toUtf8());
        EXPECT_EQ(holder.told, NameHolder::Told::Account);
        EXPECT_EQ(holder.account, ::getuid());
    }
    EXPECT_EQ(holderOfAbstractName(name.toUtf8()).told, NameHolder::Told::Nobody);
    EXPECT_GE(boundAt(name).get(), 0) << "the name is free";
    const Descriptor datagram = boundAt(name, SOCK_DGRAM);
    ASSERT_GE(datagram.get(), 0);
    EXPECT_EQ(holderOfAbstractName(name.toUtf8()).told, NameHolder::Told::Nobody);
}

}  // namespace
