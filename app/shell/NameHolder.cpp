#include "NameHolder.h"

#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <linux/sock_diag.h>
#include <linux/unix_diag.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>

namespace tav::shell {

namespace {

// The most the kernel puts into one read of a dump: a larger message never comes.
constexpr size_t kReadBytes = 32768;
// How long a read of the answer may wait: the kernel answers at once, and a start never hangs.
constexpr timeval kReadWait{2, 0};
constexpr __u32 kSequence = 1;

// A netlink socket of the kernel's socket diagnostics, closed when it goes.
class DiagnosticsSocket {
public:
    DiagnosticsSocket()
        : socket_(::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG)) {}
    ~DiagnosticsSocket() {
        if (socket_ >= 0) ::close(socket_);
    }
    DiagnosticsSocket(const DiagnosticsSocket&) = delete;
    DiagnosticsSocket& operator=(const DiagnosticsSocket&) = delete;

    int descriptor() const { return socket_; }

private:
    int socket_;
};

// Asks for every local socket that is bound and does not listen yet, or listens, with its
// name and owner. Accepted connections carry their listener's name too, but are connected:
// they are left out, and so is every socket that is neither.
bool askForBoundSockets(int socket) {
    struct {
        nlmsghdr header;
        unix_diag_req request;
    } message{};
    message.header.nlmsg_len = sizeof message;
    message.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    message.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    message.header.nlmsg_seq = kSequence;
    message.request.sdiag_family = AF_UNIX;
    message.request.udiag_states = (1U << TCP_CLOSE) | (1U << TCP_LISTEN);
    message.request.udiag_show = UDIAG_SHOW_NAME | UDIAG_SHOW_UID;
    sockaddr_nl kernel{};
    kernel.nl_family = AF_NETLINK;
    ssize_t sent = -1;
    do {
        sent = ::sendto(socket, &message, sizeof message, 0,
                        reinterpret_cast<const sockaddr*>(&kernel), sizeof kernel);
    } while (sent < 0 && errno == EINTR);
    return sent == static_cast<ssize_t>(sizeof message);
}

// What one socket of the answer says.
struct Described {
    bool whole = true;  // false where its lengths do not add up
    bool stream = false;
    QByteArray name;
    std::optional<uid_t> owner;  // none from kernels before 5.3
};

Described describedSocket(const nlmsghdr* message) {
    Described described;
    const size_t length = message->nlmsg_len - NLMSG_HDRLEN;
    if (length < sizeof(unix_diag_msg)) {
        described.whole = false;
        return described;
    }
    unix_diag_msg socket{};
    std::memcpy(&socket, NLMSG_DATA(message), sizeof socket);
    described.stream = socket.udiag_type == SOCK_STREAM;
    if (NLMSG_ALIGN(sizeof socket) >= length) return described;
    auto attributeLength = static_cast<int>(length - NLMSG_ALIGN(sizeof socket));
    const auto* attribute = reinterpret_cast<const rtattr*>(
        static_cast<const char*>(NLMSG_DATA(message)) + NLMSG_ALIGN(sizeof socket));
    for (; RTA_OK(attribute, attributeLength); attribute = RTA_NEXT(attribute, attributeLength)) {
        const auto* payload = static_cast<const char*>(RTA_DATA(attribute));
        const size_t size = RTA_PAYLOAD(attribute);
        if (attribute->rta_type == UNIX_DIAG_NAME) {
            described.name = QByteArray(payload, static_cast<qsizetype>(size));
        } else if (attribute->rta_type == UNIX_DIAG_UID && size >= sizeof(__u32)) {
            __u32 owner = 0;
            std::memcpy(&owner, payload, sizeof owner);
            described.owner = owner;
        } else if (attribute->rta_type == UNIX_DIAG_UID) {
            described.whole = false;
        }
    }
    // Bytes that make no whole attribute.
    if (attributeLength > 0) described.whole = false;
    return described;
}

}  // namespace

NameHolder holderOfAbstractName(const QByteArray& name) {
    const DiagnosticsSocket diagnostics;
    const int socket = diagnostics.descriptor();
    if (socket < 0) return {};
    ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &kReadWait, sizeof kReadWait);
    if (!askForBoundSockets(socket)) return {};
    const QByteArray wanted = QByteArray(1, '\0') + name;
    std::optional<uid_t> owner;
    // A buffer the kernel's alignment of messages holds in: operator new aligns for any type.
    const auto buffer = std::make_unique<__u32[]>(kReadBytes / sizeof(__u32));
    for (;;) {
        sockaddr_nl from{};
        iovec part{buffer.get(), kReadBytes};
        msghdr read{};
        read.msg_name = &from;
        read.msg_namelen = sizeof from;
        read.msg_iov = &part;
        read.msg_iovlen = 1;
        ssize_t got = -1;
        do {
            got = ::recvmsg(socket, &read, 0);
        } while (got < 0 && errno == EINTR);
        // An error, a wait run out, a message cut short, or one that is not the kernel's.
        if (got <= 0 || (read.msg_flags & MSG_TRUNC) != 0 || from.nl_pid != 0) return {};
        auto left = static_cast<int>(got);
        for (const auto* message = reinterpret_cast<const nlmsghdr*>(buffer.get());
             NLMSG_OK(message, left); message = NLMSG_NEXT(message, left)) {
            if (message->nlmsg_seq != kSequence) continue;
            // A dump that changed under the kernel's walk may have missed the socket.
            if ((message->nlmsg_flags & NLM_F_DUMP_INTR) != 0) return {};
            if (message->nlmsg_type == NLMSG_DONE) {
                if (!owner) return {NameHolder::Told::Nobody};
                return {NameHolder::Told::Account, *owner};
            }
            // Among others, ENOENT: no diagnostics of local sockets in this kernel.
            if (message->nlmsg_type == NLMSG_ERROR) return {};
            if (message->nlmsg_type != SOCK_DIAG_BY_FAMILY) continue;
            const Described described = describedSocket(message);
            if (!described.whole) return {};
            if (!described.stream || described.name != wanted) continue;
            // One socket alone may hold a name.
            if (!described.owner || (owner && *owner != *described.owner)) return {};
            owner = described.owner;
        }
        // Bytes that make no whole message.
        if (left > 0) return {};
    }
}

}  // namespace tav::shell
