#include "SingleInstance.h"

#include <sys/socket.h>
#include <sys/stat.h>

#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStringList>

namespace tav::shell {

namespace {

// How many names an instance tries, the one asked for first, when other accounts hold the
// ones before: enough to get past a squatter, few enough that a start never waits long.
constexpr int kNames = 4;

enum class Answer { Nobody, User, OtherAccount };

// Who listens under `name`: an instance of `user`, another account, or nobody.
Answer whoAnswers(const QString& name, bool abstract, uid_t user) {
    QLocalSocket probe;
    if (abstract) probe.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    probe.connectToServer(name);
    if (!probe.waitForConnected(500)) return Answer::Nobody;
    ucred peer{};
    socklen_t size = sizeof peer;
    if (::getsockopt(static_cast<int>(probe.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &peer,
                     &size) != 0)
        return Answer::OtherAccount;
    return peer.uid == user ? Answer::User : Answer::OtherAccount;
}

}  // namespace

std::unique_ptr<QLocalServer> claimSingleInstance(const InstanceName& where, uid_t user) {
    QStringList names{where.name};
    for (int n = 1; n < kNames; ++n) names << where.name + QStringLiteral(".%1").arg(n);
    // Every name is asked before any is taken: an instance may hold a later one while another
    // account held the first when it started.
    QList<Answer> answers;
    for (const QString& name : names) {
        answers << whoAnswers(name, where.abstract, user);
        if (answers.last() == Answer::User) return nullptr;
    }
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(where.abstract ? QLocalServer::AbstractNamespaceOption
                                            : QLocalServer::UserAccessOption);
    for (qsizetype n = 0; n < names.size(); ++n) {
        if (answers[n] == Answer::OtherAccount) continue;
        // Nobody answers: a socket file there was left by an instance that was killed.
        if (!where.abstract) QLocalServer::removeServer(names[n]);
        if (server->listen(names[n])) return server;
        // An instance of the user's that started at the same moment took it first.
        if (whoAnswers(names[n], where.abstract, user) == Answer::User) return nullptr;
    }
    return server;
}

InstanceName tavrinInstanceName() {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    struct stat folder {};
    if (runtime.startsWith('/') && ::stat(runtime.constData(), &folder) == 0 &&
        S_ISDIR(folder.st_mode) && folder.st_uid == ::getuid() && (folder.st_mode & 0777) == 0700)
        return {QFile::decodeName(runtime) + QStringLiteral("/Tavrin4"), false};
    // One name for each account, whatever else its environment says.
    return {QStringLiteral("Tavrin4-%1").arg(::getuid()), true};
}

}  // namespace tav::shell
