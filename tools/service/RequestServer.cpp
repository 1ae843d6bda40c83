#include "service/RequestServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>

#include "service/Workers.h"

namespace service {
namespace {

/// A line of a request's head longer than this goes to the library unread, which refuses it.
constexpr size_t kLongestLine = 8192;

int millisecondsOf(time_t seconds, time_t microseconds) {
    return static_cast<int>(seconds * 1000 + microseconds / 1000);
}

/// Whether the socket has what `events` wait for within the time, as the library's own waits tell it.
bool ready(int socket, short events, int milliseconds) {
    pollfd waiting{.fd = socket, .events = events};
    int heard = 0;
    do heard = ::poll(&waiting, 1, milliseconds);
    while (heard < 0 && errno == EINTR);
    return heard > 0;
}

/// A header line of `Range` whose value the library's own reading refuses.
bool unreadableRange(std::string_view line) {
    constexpr std::string_view kName = "range:";
    if (line.size() < kName.size() || !std::equal(kName.begin(), kName.end(), line.begin(),
                                                  [](char want, char got) { return want == std::tolower(got); }))
        return false;
    line.remove_prefix(kName.size());
    const size_t first = line.find_first_not_of(" \t"), last = line.find_last_not_of(" \t");
    const std::string value = first == line.npos ? std::string() : std::string(line.substr(first, last - first + 1));
    httplib::Ranges ranges;
    return !httplib::detail::parse_range_header(value, ranges);
}

void addressOf(const sockaddr_storage& address, std::string& ip, int& port) {
    char text[INET6_ADDRSTRLEN] = {};
    if (address.ss_family == AF_INET) {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        ::inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
        port = ntohs(v4.sin_port);
    } else if (address.ss_family == AF_INET6) {
        const auto& v6 = reinterpret_cast<const sockaddr_in6&>(address);
        ::inet_ntop(AF_INET6, &v6.sin6_addr, text, sizeof text);
        port = ntohs(v6.sin6_port);
    }
    ip = text;
}

/// A connection's bytes as the library reads and writes them, each read and write waiting as long as the library's
/// would. The head of the request goes to the library a whole line at a time, an unreadable `Range` left out.
class RequestStream : public httplib::Stream {
public:
    RequestStream(int socket, int readWait, int writeWait)
        : socket_(socket), readWait_(readWait), writeWait_(writeWait) {}

    bool is_readable() const override { return ready(socket_, POLLIN, readWait_); }
    bool is_writable() const override {
        if (!ready(socket_, POLLOUT, writeWait_)) return false;
        // A client that has gone, as the library tells it: closed, with nothing left to read.
        if (!ready(socket_, POLLIN, 0)) return true;
        char byte = 0;
        return ::recv(socket_, &byte, 1, MSG_PEEK | MSG_DONTWAIT) > 0;
    }

    ssize_t read(char* into, size_t size) override {
        for (;;) {
            if (checked_ > 0) {
                const size_t given = std::min(size, checked_);
                std::memcpy(into, pending_.data(), given);
                pending_.erase(0, given);
                checked_ -= given;
                return static_cast<ssize_t>(given);
            }
            if (!inHead_) return is_readable() ? received(into, size) : -1;
            if (const size_t end = pending_.find("\r\n"); end != pending_.npos) {
                const std::string_view line(pending_.data(), end);
                if (line.empty()) {
                    inHead_ = false;
                    checked_ = pending_.size();
                } else if (unreadableRange(line)) {
                    pending_.erase(0, end + 2);
                } else {
                    checked_ = end + 2;
                }
                continue;
            }
            if (pending_.size() > kLongestLine) {
                inHead_ = false;
                checked_ = pending_.size();
                continue;
            }
            if (!is_readable()) return -1;
            char piece[4096];
            const ssize_t got = received(piece, sizeof piece);
            // What came of a line before the end goes to the library, which tells the request cut short.
            if (got <= 0 && pending_.empty()) return got;
            if (got <= 0) {
                inHead_ = false;
                checked_ = pending_.size();
                continue;
            }
            pending_.append(piece, static_cast<size_t>(got));
        }
    }

    ssize_t write(const char* bytes, size_t size) override {
        if (!is_writable()) return -1;
        ssize_t sent = 0;
        do sent = ::send(socket_, bytes, size, MSG_NOSIGNAL);
        while (sent < 0 && errno == EINTR);
        return sent;
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (::getpeername(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0) addressOf(address, ip, port);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        sockaddr_storage address{};
        socklen_t length = sizeof address;
        if (::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0) addressOf(address, ip, port);
    }
    socket_t socket() const override { return socket_; }

private:
    ssize_t received(char* into, size_t size) const {
        ssize_t got = 0;
        do got = ::recv(socket_, into, size, 0);
        while (got < 0 && errno == EINTR);
        return got;
    }

    const int socket_, readWait_, writeWait_;
    /// Read from the socket and not yet given to the library; of it, the first `checked_` bytes may go.
    std::string pending_;
    size_t checked_ = 0;
    bool inHead_ = true;
};

}  // namespace

bool RequestServer::process_and_close_socket(socket_t socket) {
    Workers::serving(socket);
    bool served = false;
    for (size_t left = keep_alive_max_count_; svr_sock_ != INVALID_SOCKET && left > 0 &&
                                              ready(socket, POLLIN, static_cast<int>(keep_alive_timeout_sec_ * 1000));
         --left) {
        RequestStream stream(socket, millisecondsOf(read_timeout_sec_, read_timeout_usec_),
                             millisecondsOf(write_timeout_sec_, write_timeout_usec_));
        bool closed = false;
        served = process_request(stream, left == 1, closed, nullptr);
        if (!served || closed) break;
    }
    ::shutdown(socket, SHUT_RDWR);
    ::close(socket);
    return served;
}

}  // namespace service
