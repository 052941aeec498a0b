#pragma once

#include <QString>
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

}  // namespace tav::shell
