#include "InstanceClaim.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace tav::shell {

namespace {

// Takes each connection made to the listening `socket` and closes it, until `stop` can be read.
void answerConnections(int socket, int stop) {
    pollfd waits[2] = {{socket, POLLIN, 0}, {stop, POLLIN, 0}};
    for (;;) {
        if (::poll(waits, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (waits[1].revents != 0) return;
        if ((waits[0].revents & POLLIN) == 0) return;
        const int connection = ::accept4(socket, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection >= 0) {
            ::close(connection);
        } else if (errno != EAGAIN && errno != EINTR && errno != ECONNABORTED) {
            // Out of descriptors or memory for a moment: the queue holds the starts meanwhile.
            ::poll(&waits[1], 1, 100);
        }
    }
}

}  // namespace

InstanceClaim::InstanceClaim(int socket, QString name) : socket_(socket), name_(std::move(name)) {
    if (::pipe2(stop_, O_CLOEXEC) != 0) return;
    answering_ = std::thread(answerConnections, socket_, stop_[0]);
}

InstanceClaim::~InstanceClaim() {
    if (answering_.joinable()) {
        const char stop = 1;
        while (::write(stop_[1], &stop, 1) < 0 && errno == EINTR) {
        }
        answering_.join();
    }
    for (const int end : stop_)
        if (end >= 0) ::close(end);
    if (socket_ >= 0) ::close(socket_);
}

}  // namespace tav::shell
