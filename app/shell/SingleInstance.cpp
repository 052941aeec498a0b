#include "SingleInstance.h"

#include <sys/socket.h>
#include <sys/un.h>

#include <QList>
#include <QStringList>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <optional>
#include <thread>
#include <utility>

#include "NameHolder.h"

namespace tav::shell {

namespace {

// How many names an instance tries, the one asked for first, when other accounts hold the
// ones before: enough to get past a squatter, few enough that a start never waits long.
constexpr int kNames = 4;
// How long a probe waits to be let in where an instance listens but has no room for it.
constexpr time_t kProbeSeconds = 2;
// How long a start waits for a name that another start bound a moment before to be listened
// at, where the kernel cannot tell whose the socket is: the start that bound it listens at once,
// unless the machine holds it up.
constexpr auto kListenWait = std::chrono::seconds(1);
constexpr auto kListenRetry = std::chrono::milliseconds(5);

enum class Answer { Nobody, User, OtherAccount };

using Address = std::pair<sockaddr_un, socklen_t>;

// The address of `name` in the abstract namespace: a NUL, then the name, without an end.
std::optional<Address> abstractAddress(const QString& name) {
    const QByteArray bytes = name.toUtf8();
    Address at{};
    at.first.sun_family = AF_UNIX;
    if (static_cast<size_t>(bytes.size()) + 1 > sizeof at.first.sun_path) return std::nullopt;
    std::memcpy(at.first.sun_path + 1, bytes.constData(), static_cast<size_t>(bytes.size()));
    at.second = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 +
                                       static_cast<size_t>(bytes.size()));
    return at;
}

// Who listens under `name`: an instance of `user`, another account, or nobody. A listener that
// lets no one in (its queue full, as no instance of this program leaves it) is nobody's the
// start can reach: it is passed by as another account's.
Answer whoAnswers(const QString& name, uid_t user) {
    const std::optional<Address> at = abstractAddress(name);
    if (!at) return Answer::OtherAccount;
    const int probe = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (probe < 0) return Answer::Nobody;
    const timeval wait{kProbeSeconds, 0};
    ::setsockopt(probe, SOL_SOCKET, SO_SNDTIMEO, &wait, sizeof wait);
    int connected = -1;
    do {
        connected = ::connect(probe, reinterpret_cast<const sockaddr*>(&at->first), at->second);
    } while (connected != 0 && errno == EINTR);
    Answer answer = Answer::Nobody;
    if (connected == 0 || errno == EISCONN) {
        ucred peer{};
        socklen_t size = sizeof peer;
        answer = ::getsockopt(probe, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == user
                     ? Answer::User
                     : Answer::OtherAccount;
    } else if (errno != ECONNREFUSED && errno != ENOENT) {
        answer = Answer::OtherAccount;
    }
    ::close(probe);
    return answer;
}

// A socket listening under `name`; -1, with errno, when the name cannot be had (EADDRINUSE:
// another socket has it).
int listenAt(const QString& name) {
    const std::optional<Address> at = abstractAddress(name);
    if (!at) {
        errno = ENAMETOOLONG;
        return -1;
    }
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (socket < 0) return -1;
    if (::bind(socket, reinterpret_cast<const sockaddr*>(&at->first), at->second) != 0 ||
        ::listen(socket, SOMAXCONN) != 0) {
        const int cause = errno;
        ::close(socket);
        errno = cause;
        return -1;
    }
    return socket;
}

// Who holds `name`, which another socket bound a moment ago and may not listen at yet: the
// kernel says at once whose the socket is, whether it listens or not, so that a start that lost
// the name to one of the user's is refused however long the winner takes to listen. Only where
// the kernel cannot tell does the start wait a while for the name to answer.
Answer holderOfTakenName(const QString& name, uid_t user) {
    const NameHolder holder = holderOfAbstractName(name.toUtf8());
    if (holder.told == NameHolder::Told::Account)
        return holder.account == user ? Answer::User : Answer::OtherAccount;
    const auto until = std::chrono::steady_clock::now() + kListenWait;
    for (;;) {
        const Answer answer = whoAnswers(name, user);
        if (answer != Answer::Nobody || std::chrono::steady_clock::now() >= until) return answer;
        std::this_thread::sleep_for(kListenRetry);
    }
}

}  // namespace

std::unique_ptr<InstanceClaim> claimSingleInstance(const QString& name, uid_t user) {
    QStringList names{name};
    for (int n = 1; n < kNames; ++n) names << name + QStringLiteral(".%1").arg(n);
    // Every name is asked before any is taken: an instance may hold a later one while another
    // account held the first when it started.
    QList<Answer> answers;
    for (const QString& each : names) {
        answers << whoAnswers(each, user);
        if (answers.last() == Answer::User) return nullptr;
    }
    for (qsizetype n = 0; n < names.size(); ++n) {
        if (answers[n] == Answer::OtherAccount) continue;
        const int socket = listenAt(names[n]);
        if (socket >= 0) return std::make_unique<InstanceClaim>(socket, names[n]);
        if (errno != EADDRINUSE) continue;
        // Another start took the name since it was asked: an instance of the user's that
        // started at the same moment, or another account.
        if (holderOfTakenName(names[n], user) == Answer::User) return nullptr;
    }
    return std::make_unique<InstanceClaim>();
}

QString tavrinInstanceName() { return QStringLiteral("Tavrin4-%1").arg(::getuid()); }

}  // namespace tav::shell
