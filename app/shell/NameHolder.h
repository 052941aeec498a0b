#pragma once

#include <sys/types.h>

#include <QByteArray>

namespace tav::shell {

// What the kernel tells of the stream socket that holds a name of the abstract namespace.
struct NameHolder {
    enum class Told {
        Account,  // a socket that is bound under the name, listening or not, belongs to `account`
        Nobody,   // no stream socket is bound under the name
        Untold,   // the kernel cannot tell (no socket diagnostics, or none that give owners)
    };
    Told told = Told::Untold;
    uid_t account = 0;
};

// Asks the kernel's diagnostics of local sockets (what `ss -x` reads; no privilege needed) whose
// is the stream socket bound under the abstract `name` (the name without its leading NUL),
// whether it listens yet or not. The answer lists every local socket of the network namespace
// that is bound or listens, so it is for the rare start that meets a name taken, not for every
// start.
NameHolder holderOfAbstractName(const QByteArray& name);

}  // namespace tav::shell
