#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "ServiceFixture.h"

namespace {

using Listener = support::ServiceFixture;

sockaddr_in loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    return address;
}

/// Starts a connection to the port without waiting for it.
int connectLater(int port) {
    const int socket = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    const sockaddr_in address = loopback(port);
    ::connect(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    return socket;
}

/// How many connections the socket of this process that listens on the port keeps waiting to be taken in; 0 when
/// none listens there.
int roomOfListenerOn(int port) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        const int socket = std::stoi(entry.path().filename().string());
        sockaddr_in address{};
        socklen_t size = sizeof address;
        int listens = 0;
        socklen_t flagSize = sizeof listens;
        if (getsockname(socket, reinterpret_cast<sockaddr*>(&address), &size) != 0 || address.sin_family != AF_INET ||
            ntohs(address.sin_port) != port ||
            getsockopt(socket, SOL_SOCKET, SO_ACCEPTCONN, &listens, &flagSize) != 0 || !listens)
            continue;
        tcp_info info{};
        socklen_t infoSize = sizeof info;
        // Of a listening socket, the system reports there the length of its queue.
        if (getsockopt(socket, IPPROTO_TCP, TCP_INFO, &info, &infoSize) == 0) return static_cast<int>(info.tcpi_sacked);
    }
    return 0;
}

// A screen of the game opens with a burst of requests, each on a connection of its own. One that the service's
// listener has no room for is dropped by the system and tried again only a second later, which the player waits for.
TEST_F(Listener, ABurstOfConnectionsIsTakenInAtOnce) {
    constexpr int kBurst = 200;
    const std::string address = service.address();
    const int port = std::stoi(address.substr(address.rfind(':') + 1));
    // A listener that takes connections in quickly may keep up with the burst below; the room that it leaves does not
    // depend on the machine's load.
    EXPECT_GE(roomOfListenerOn(port), kBurst);
    std::vector<pollfd> connections;
    for (int i = 0; i < kBurst; ++i) connections.push_back({connectLater(port), POLLOUT, 0});

    // Well below the second after which a dropped connection is tried again.
    constexpr int kWaitMs = 400;
    int connected = 0;
    for (pollfd& connection : connections) {
        pollfd one = connection;
        int error = -1;
        socklen_t size = sizeof error;
        if (poll(&one, 1, kWaitMs) == 1 && getsockopt(one.fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0)
            ++connected;
        close(connection.fd);
    }
    EXPECT_EQ(connected, kBurst);
    EXPECT_EQ(postSigned("/getemaillist", service::Json::object()).status, 200);
}

// A test that stops the service, to play a network that is gone, starts it again on the same port, where the game
// still calls it: meanwhile those calls are refused, and no other program's socket, such as another test's service
// that looks for a free port, can take the port.
TEST_F(Listener, AStoppedServiceKeepsItsPortUntilItStartsThereAgain) {
    const std::string address = service.address();
    const int port = std::stoi(address.substr(address.rfind(':') + 1));
    service.stop();

    const sockaddr_in at = loopback(port);
    const auto refused = [&] {
        const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
        const bool isRefused =
            ::connect(socket, reinterpret_cast<const sockaddr*>(&at), sizeof at) != 0 && errno == ECONNREFUSED;
        close(socket);
        return isRefused;
    };
    const auto takenByAnother = [&] {
        const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
        const bool taken = ::bind(socket, reinterpret_cast<const sockaddr*>(&at), sizeof at) == 0;
        close(socket);
        return taken;
    };
    EXPECT_TRUE(refused());
    EXPECT_FALSE(takenByAnother());

    ASSERT_TRUE(service.start(port));
    EXPECT_EQ(service.address(), address);
    EXPECT_EQ(postSigned("/getemaillist", service::Json::object()).status, 200);
    service.stop();
    ASSERT_TRUE(service.start());
    EXPECT_EQ(service.address(), address);
}

}  // namespace
