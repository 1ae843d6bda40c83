#include "service/Workers.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "service/ReplyTaking.h"

namespace service {
namespace {

constexpr auto kCheckEvery = std::chrono::milliseconds(100);
/// Free descriptors in a row past which no socket was just accepted.
constexpr int kFreeDescriptorsToEnd = 256;

/// The connection whose job runs on this thread.
struct Current {
    Workers* owner = nullptr;
    uint64_t id = 0;
};
thread_local Current current;

std::optional<int> portOf(int descriptor) {
    sockaddr_storage address{};
    socklen_t size = sizeof address;
    if (::getsockname(descriptor, reinterpret_cast<sockaddr*>(&address), &size) != 0) return std::nullopt;
    if (address.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    return std::nullopt;
}

/// Whether the socket has a peer: a connection has, and neither the socket that listens nor the one that holds the
/// port while the service is stopped has.
bool isConnected(int descriptor) {
    sockaddr_storage peer{};
    socklen_t size = sizeof peer;
    return ::getpeername(descriptor, reinterpret_cast<sockaddr*>(&peer), &size) == 0;
}

}  // namespace

Workers::Workers(size_t most, int port, Clock::duration deadline, Clock::duration patience,
                 Clock::duration readerPatience)
    : most_(most),
      port_(port),
      deadline_(deadline),
      patience_(patience),
      readerPatience_(readerPatience),
      watchdog_([this](std::stop_token stop) { watch(stop); }) {}

void Workers::enqueue(std::function<void()> job) {
    // The library hands over the socket that it has just accepted only inside the job: it is the one connected socket
    // on the server's port that no job has yet.
    std::optional<Connection> taken = newestConnection();
    const std::scoped_lock lock(mutex_);
    if (taken) {
        const uint64_t id = nextId_++;
        sockets_.insert(taken->socket);
        connections_.emplace(id, *taken);
        job = [this, id, job = std::move(job)] {
            begin(id);
            current = {this, id};
            job();
            current = {};
            finish(id);
        };
    }
    jobs_.push_back(std::move(job));
    if (jobs_.size() <= idle_) return ready_.notify_one();
    if (threads_.size() < most_) return static_cast<void>(threads_.emplace_back([this] { work(); }));
    makeRoom();
}

void Workers::shutdown() {
    watchdog_.request_stop();
    if (watchdog_.joinable()) watchdog_.join();
    {
        const std::scoped_lock lock(mutex_);
        stopping_ = true;
        for (auto& [id, connection] : connections_)
            if (!connection.arrived || !connection.watch.expired()) cut(connection);
    }
    ready_.notify_all();
    // The server enqueues nothing more once it has stopped listening, so the list no longer changes.
    for (std::thread& thread : threads_)
        if (thread.joinable()) thread.join();
}

void Workers::requestArrived() {
    Workers* owner = current.owner;
    if (!owner) return;
    const std::scoped_lock lock(owner->mutex_);
    if (const auto found = owner->connections_.find(current.id); found != owner->connections_.end()) {
        found->second.arrived = true;
        found->second.taking = Clock::now();
    }
}

void Workers::followReply(std::weak_ptr<ReplyWatch> watch) {
    Workers* owner = current.owner;
    if (!owner) return;
    const std::scoped_lock lock(owner->mutex_);
    if (const auto found = owner->connections_.find(current.id); found != owner->connections_.end())
        found->second.watch = std::move(watch);
}

void Workers::work() {
    std::unique_lock lock(mutex_);
    while (true) {
        ++idle_;
        ready_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        --idle_;
        if (jobs_.empty()) return;
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        job();
        lock.lock();
    }
}

std::optional<Workers::Connection> Workers::newestConnection() {
    // The system gives an accepted socket the lowest descriptor that is free, so it is found by counting up from 0,
    // past the descriptors in use, most of them those of the connections already known: a look at each, rather than
    // a walk of the process's list of descriptors, which is slow to make. Descriptors that other threads have closed
    // since leave gaps; a long enough run of free ones ends the count.
    const std::scoped_lock lock(mutex_);
    for (int descriptor = 0, free = 0; free < kFreeDescriptorsToEnd; ++descriptor) {
        struct stat status {};
        if (::fstat(descriptor, &status) != 0) {
            ++free;
            continue;
        }
        free = 0;
        if (!S_ISSOCK(status.st_mode) || sockets_.contains(status.st_ino)) continue;
        if (portOf(descriptor) != port_ || !isConnected(descriptor)) continue;
        const int watched = ::dup(descriptor);
        if (watched < 0) return std::nullopt;
        return Connection{.socket = status.st_ino, .watched = watched, .since = Clock::now()};
    }
    return std::nullopt;
}

void Workers::begin(uint64_t id) {
    const std::scoped_lock lock(mutex_);
    if (const auto found = connections_.find(id); found != connections_.end()) found->second.read = Clock::now();
}

void Workers::finish(uint64_t id) {
    const std::scoped_lock lock(mutex_);
    const auto found = connections_.find(id);
    if (found == connections_.end()) return;
    ::close(found->second.watched);
    sockets_.erase(found->second.socket);
    connections_.erase(found);
}

void Workers::cut(Connection& connection) {
    if (connection.cut) return;
    // Its worker's read ends at once, and the library closes the connection.
    ::shutdown(connection.watched, SHUT_RDWR);
    connection.cut = true;
}

void Workers::watchReply(Connection& connection, Clock::time_point now) {
    const std::shared_ptr<ReplyWatch> watch = connection.watch.lock();
    // Another reader has its place: the client hears at once that its reply is cut, rather than once it has read what
    // waits for it, which at a hoard's pace takes minutes, and asks again for the rest.
    if (watch && watch->cut.load()) return drop(connection);
    const std::optional<ReplyTaking> taking = replyTakingOf(connection.watched);
    if (!taking) return;
    if (watch) watch->taken.store(taking->taken);
    if (taking->taken != connection.taken || taking->waiting == 0) {
        connection.taken = taking->taken;
        connection.taking = now;
        return;
    }
    if (now - connection.taking <= readerPatience_) return;
    // Its client takes nothing more: what waits for it is dropped with the connection at once, rather than held while
    // the system tries the silent client again.
    drop(connection);
}

void Workers::drop(Connection& connection) {
    const linger drop{.l_onoff = 1, .l_linger = 0};
    ::setsockopt(connection.watched, SOL_SOCKET, SO_LINGER, &drop, sizeof drop);
    cut(connection);
}

void Workers::makeRoom() {
    if (jobs_.size() <= idle_ || threads_.size() < most_) return;
    // A worker whose connection is closed soon takes the next job; so does one whose request is in, once it has
    // answered, which is no reason to close anyone's connection.
    size_t freeing = idle_;
    std::vector<Connection*> reading;
    for (auto& [id, connection] : connections_) {
        if (!connection.read || connection.arrived) continue;
        if (connection.cut)
            ++freeing;
        else
            reading.push_back(&connection);
    }
    if (jobs_.size() <= freeing) return;
    const Clock::time_point impatient = Clock::now() - patience_;
    std::erase_if(reading, [&](const Connection* connection) { return *connection->read > impatient; });
    const size_t wanted = std::min(jobs_.size() - freeing, reading.size());
    std::ranges::partial_sort(reading, reading.begin() + static_cast<ptrdiff_t>(wanted), {},
                              [](const Connection* connection) { return *connection->read; });
    for (size_t at = 0; at < wanted; ++at) cut(*reading[at]);
}

void Workers::watch(std::stop_token stop) {
    std::unique_lock lock(mutex_);
    while (!watching_.wait_for(lock, stop, kCheckEvery, [] { return false; }) && !stop.stop_requested()) {
        const Clock::time_point now = Clock::now(), late = now - deadline_;
        for (auto& [id, connection] : connections_) {
            if (connection.cut) continue;
            if (!connection.arrived && connection.since < late) cut(connection);
            if (connection.arrived) watchReply(connection, now);
        }
        makeRoom();
    }
}

}  // namespace service
