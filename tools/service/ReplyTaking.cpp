#include "service/ReplyTaking.h"

#include <linux/sockios.h>
#include <linux/tcp.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <cstddef>

namespace service {

// The system's own account of the connection: the C library's copy of it stops short of the bytes taken.
std::optional<ReplyTaking> replyTakingOf(int socket) {
    tcp_info info{};
    socklen_t size = sizeof info;
    ReplyTaking taking;
    if (::getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &size) != 0 ||
        size < offsetof(tcp_info, tcpi_bytes_acked) + sizeof info.tcpi_bytes_acked ||
        ::ioctl(socket, SIOCOUTQ, &taking.waiting) != 0)
        return std::nullopt;
    taking.taken = info.tcpi_bytes_acked;
    return taking;
}

}  // namespace service
