#include "service/Workers.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "service/ReplyTaking.h"

namespace service {
namespace {

constexpr auto kCheckEvery = std::chrono::milliseconds(100);
/// The connections with room that the loop hears of at one look.
constexpr int kReadyAtOnce = 256;
/// Free descriptors in a row past which no socket was just accepted.
constexpr int kFreeDescriptorsToEnd = 256;
/// What the loop hears of its wake descriptor by, which no connection's id reaches.
constexpr uint64_t kWake = UINT64_MAX;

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
      epoll_(::epoll_create1(EPOLL_CLOEXEC)),
      wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)),
      watchdog_([this](std::stop_token stop) { watch(stop); }) {
    epoll_event woken{.events = EPOLLIN, .data = {.u64 = kWake}};
    if (epoll_ >= 0 && wake_ >= 0) ::epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &woken);
}

Workers::~Workers() {
    shutdown();
    if (epoll_ >= 0) ::close(epoll_);
    if (wake_ >= 0) ::close(wake_);
}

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
    if (wake_ >= 0) ::eventfd_write(wake_, 1);
    if (watchdog_.joinable()) watchdog_.join();
    {
        const std::scoped_lock lock(mutex_);
        stopping_ = true;
        for (auto& [id, connection] : connections_)
            if (connection.writer)
                drop(connection);
            else if (!connection.arrived || !connection.watch.expired())
                cut(connection);
        std::vector<uint64_t> sending;
        for (const auto& [id, connection] : connections_)
            if (connection.writer && connection.worked) sending.push_back(id);
        for (const uint64_t id : sending) close(id);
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

void Workers::serving(int descriptor) {
    Workers* owner = current.owner;
    if (!owner) return;
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISSOCK(status.st_mode)) return;
    const std::scoped_lock lock(owner->mutex_);
    const auto found = owner->connections_.find(current.id);
    if (found == owner->connections_.end() || found->second.socket == status.st_ino) return;
    owner->takeOwnSocket(current.id, descriptor, status.st_ino);
}

void Workers::takeOwnSocket(uint64_t id, int descriptor, uint64_t socket) {
    Connection& mine = connections_.at(id);
    // A job that waits was found with this socket: it takes the one that this job was found with, which is its own
    // or is put right as it begins in its turn.
    for (auto& [other, connection] : connections_) {
        if (other == id || connection.socket != socket || connection.read) continue;
        std::swap(mine.socket, connection.socket);
        std::swap(mine.descriptor, connection.descriptor);
        std::swap(mine.watched, connection.watched);
        return;
    }
    // Otherwise the socket that it was found with is another job's that none follows, as before, and this one follows
    // its own from now on.
    const int watched = ::dup(descriptor);
    if (watched < 0) return;
    ::close(mine.watched);
    sockets_.erase(mine.socket);
    sockets_.insert(socket);
    mine.socket = socket;
    mine.descriptor = descriptor;
    mine.watched = watched;
}

void Workers::followReply(std::weak_ptr<ReplyWatch> watch) {
    Workers* owner = current.owner;
    if (!owner) return;
    const std::scoped_lock lock(owner->mutex_);
    if (const auto found = owner->connections_.find(current.id); found != owner->connections_.end())
        found->second.watch = std::move(watch);
}

bool Workers::sendTheRest(Writer writer) {
    Workers* owner = current.owner;
    if (!owner || owner->epoll_ < 0) return false;
    const std::scoped_lock lock(owner->mutex_);
    const auto found = owner->connections_.find(current.id);
    if (found == owner->connections_.end() || found->second.cut || owner->stopping_) return false;
    Connection& connection = found->second;
    // The library shuts its descriptor down and closes it as the job returns: it is made a socket of no connection
    // first, so that the connection goes on through the loop's own descriptor alone.
    const int stand_in = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (stand_in < 0) return false;
    const int flags = ::fcntl(connection.watched, F_GETFL);
    epoll_event room{.events = EPOLLOUT, .data = {.u64 = current.id}};
    if (flags < 0 || ::fcntl(connection.watched, F_SETFL, flags | O_NONBLOCK) != 0 ||
        ::epoll_ctl(owner->epoll_, EPOLL_CTL_ADD, connection.watched, &room) != 0) {
        ::close(stand_in);
        return false;
    }
    if (::dup3(stand_in, connection.descriptor, O_CLOEXEC) < 0) {
        ::epoll_ctl(owner->epoll_, EPOLL_CTL_DEL, connection.watched, nullptr);
        ::fcntl(connection.watched, F_SETFL, flags);
        ::close(stand_in);
        return false;
    }
    ::close(stand_in);
    connection.writer = std::move(writer);
    return true;
}

void Workers::send(uint64_t id) {
    const auto found = connections_.find(id);
    if (found == connections_.end() || !found->second.writer) return;
    Connection& connection = found->second;
    if (connection.cut) return;
    const Sent sent = connection.writer(connection.watched);
    if (sent == Sent::More) return;
    // What was written goes on to the client after the descriptor closes, as the system sends what it holds.
    if (sent == Sent::Failed) drop(connection);
    cut(connection);
    if (connection.worked) close(id);
}

void Workers::close(uint64_t id) {
    const auto found = connections_.find(id);
    if (found == connections_.end()) return;
    ::epoll_ctl(epoll_, EPOLL_CTL_DEL, found->second.watched, nullptr);
    ::close(found->second.watched);
    sockets_.erase(found->second.socket);
    // The writer holds the reply and its place, which go with it.
    connections_.erase(found);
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
        return Connection{.socket = status.st_ino, .descriptor = descriptor, .watched = watched, .since = Clock::now()};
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
    found->second.worked = true;
    // The loop sends the rest, and closes it once all is sent, or at once where it was cut meanwhile.
    if (found->second.writer && !found->second.cut) return;
    if (found->second.writer) return close(id);
    ::close(found->second.watched);
    sockets_.erase(found->second.socket);
    connections_.erase(found);
}

void Workers::cut(Connection& connection) {
    if (connection.cut) return;
    // Its worker's read ends at once, and the library closes the connection; the loop closes one that it sends to.
    // What it has written goes on to the client, unless it is dropped.
    if (!connection.writer) ::shutdown(connection.watched, SHUT_RDWR);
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
    // A write to a client that has gone fails with a signal on this thread: it is held here, and the write's error
    // tells the loop.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    Clock::time_point checked = Clock::now();
    while (!stop.stop_requested()) {
        const auto untilCheck =
            std::chrono::duration_cast<std::chrono::milliseconds>(checked + kCheckEvery - Clock::now());
        const int waitFor = static_cast<int>(std::max<int64_t>(0, untilCheck.count()));
        epoll_event ready[kReadyAtOnce];
        int count = 0;
        if (epoll_ >= 0) {
            count = ::epoll_wait(epoll_, ready, kReadyAtOnce, waitFor);
        } else {
            // Without the loop's own set it sends to none, and waits for the stop alone.
            pollfd woken{.fd = wake_, .events = POLLIN};
            ::poll(&woken, wake_ >= 0 ? 1 : 0, waitFor);
        }
        if (stop.stop_requested()) break;
        const std::scoped_lock lock(mutex_);
        for (int at = 0; at < count; ++at)
            if (ready[at].data.u64 != kWake) send(ready[at].data.u64);
        const timespec none{};
        while (sigtimedwait(&pipe, nullptr, &none) > 0) {
        }
        const Clock::time_point now = Clock::now();
        if (now - checked < kCheckEvery) continue;
        checked = now;
        const Clock::time_point late = now - deadline_;
        std::vector<uint64_t> closed;
        for (auto& [id, connection] : connections_) {
            if (!connection.cut) {
                if (!connection.arrived && connection.since < late) cut(connection);
                if (connection.arrived) watchReply(connection, now);
            }
            if (connection.cut && connection.writer && connection.worked) closed.push_back(id);
        }
        for (const uint64_t id : closed) close(id);
        makeRoom();
    }
}

}  // namespace service
