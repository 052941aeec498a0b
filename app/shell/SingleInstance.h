#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <QString>
#include <memory>

#include "InstanceClaim.h"

namespace tav::shell {

// The program runs once for each user: the first instance listens under `name` in the abstract
// namespace, and a later one finds it there. Only an instance that runs as `user` and answers
// counts: a name that another account holds keeps no one from starting, and the next of a few
// names that stand in for it is taken. Null when a live instance of `user` answers under `name`
// or one of those names; otherwise the claim, which listens for as long as it lives (when every
// one of those names is held by other accounts it does not, and the program starts unguarded).
// Of starts at the same moment, exactly one gets the claim: binding a name is the one step that
// decides, and the kernel lets only one socket have it. A start that finds a name bound asks the
// kernel whose the socket is, so that it is refused however long the winner takes to listen.
std::unique_ptr<InstanceClaim> claimSingleInstance(const QString& name, uid_t user = ::getuid());

// The name under which the interactive program claims its one instance: one for each account,
// from its user id alone, so that starts of the user find each other whatever their
// environment (a desktop's runtime folder or none, `su`, `sudo -u`, a service).
QString tavrinInstanceName();

}  // namespace tav::shell
