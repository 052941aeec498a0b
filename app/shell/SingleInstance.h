#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <QString>
#include <memory>
#include <thread>

namespace tav::shell {

// The claim of the one instance: a socket of the abstract namespace bound under a name, which
// the kernel frees when the process ends, however it ends. While the claim lives, a thread of
// its own takes every connection made to it and closes it at once: the starts it refuses never
// pile up unanswered, whatever the program's own thread is busy with.
class InstanceClaim {
public:
    InstanceClaim() = default;
    InstanceClaim(int socket, QString name);
    ~InstanceClaim();
    InstanceClaim(const InstanceClaim&) = delete;
    InstanceClaim& operator=(const InstanceClaim&) = delete;

    // False for a start that goes on unguarded: every name was held by other accounts.
    bool isListening() const { return socket_ >= 0; }
    // The name it listens under; empty when it does not.
    QString serverName() const { return name_; }

private:
    int socket_ = -1;
    int stop_[2] = {-1, -1};  // written to end the thread
    QString name_;
    std::thread answering_;
};

// The program runs once for each user: the first instance listens under `name` in the abstract
// namespace, and a later one finds it there. Only an instance that runs as `user` and answers
// counts: a name that another account holds keeps no one from starting, and the next of a few
// names that stand in for it is taken. Null when a live instance of `user` answers under `name`
// or one of those names; otherwise the claim, which listens for as long as it lives (when every
// one of those names is held by other accounts it does not, and the program starts unguarded).
// Of starts at the same moment, exactly one gets the claim: binding a name is the one step that
// decides, and the kernel lets only one socket have it.
std::unique_ptr<InstanceClaim> claimSingleInstance(const QString& name, uid_t user = ::getuid());

// The name under which the interactive program claims its one instance: one for each account,
// from its user id alone, so that starts of the user find each other whatever their
// environment (a desktop's runtime folder or none, `su`, `sudo -u`, a service).
QString tavrinInstanceName();

}  // namespace tav::shell
