#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <QString>
#include <memory>

class QLocalServer;

namespace tav::shell {

// Where an instance listens: a socket file's path, or a name of the abstract namespace (which
// leaves no file behind, but which any account can take).
struct InstanceName {
    QString name;
    bool abstract = false;
};

// The program runs once for each user: the first instance listens under `where`, and a later one
// finds it there. Only an instance that runs as `user` and answers counts: a name that another
// account holds, or a file that nobody answers at (the socket of an instance that was killed,
// say), keeps no one from starting. Null when a live instance of `user` answers under `where`
// or one of the few names that stand in for it when it is taken; otherwise a server, which holds
// the claim for as long as it lives when it listens (when every one of those names is held by
// other accounts, it does not, and the program starts unguarded).
std::unique_ptr<QLocalServer> claimSingleInstance(const InstanceName& where,
                                                  uid_t user = ::getuid());

// The name under which the interactive program claims its one instance: a socket file in
// $XDG_RUNTIME_DIR when that is the user's own folder (owned by them, mode 0700), where no other
// account can make a file; otherwise a name of the abstract namespace, one for each account.
InstanceName tavrinInstanceName();

}  // namespace tav::shell
