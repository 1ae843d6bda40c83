#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stop_token>
#include <thread>
#include <vector>

#include "service/ReplyTaking.h"

namespace service {

/// The server's workers, one to a connection: made as connections come, up to `most`, and kept for the next. The game
/// needs a few; a crowd of idle connections gets workers of its own rather than a place in a queue before the game's.
///
/// A connection has until `deadline` to deliver its request whole, however often it sends a byte; one that has not is
/// closed. When every worker is busy, a new connection waits for the first to be free, as one soon is under a crowd
/// of calls that are answered. Only a worker that has read a request for longer than `patience` without having it
/// whole is taken from its connection, which is closed, the one that has read longest first and one for each
/// connection that waits, so that no number of clients that trickle their bytes holds up another's call.
///
/// A connection that is answered is closed once its client has taken no byte of the reply for `readerPatience` while
/// the reply waits to go, as a client that stalls or vanishes does; one that takes them slowly is served for as long as
/// it reads, however long one write waits for room, so that a slow download is slow, never refused.
///
/// A reply that sends a file holds no worker while its client reads it: once its headers are out, the rest goes from
/// the workers' own loop (`sendTheRest`), which writes to each such connection as its client makes room and frees its
/// worker at once. A reader then costs the service a connection's buffers and no thread, so that thousands read at
/// once while every other call finds a worker.
class Workers : public httplib::TaskQueue {
public:
    using Clock = std::chrono::steady_clock;

    /// `port` is the one that the server listens on, by which its connections are told from the game's own.
    Workers(size_t most, int port, Clock::duration deadline, Clock::duration patience, Clock::duration readerPatience);
    ~Workers() override;

    void enqueue(std::function<void()> job) override;
    /// Lets every worker finish what it has and what waits, then joins them. Connections still sending their
    /// requests are closed first, and so are those that send a file (`followReply`), whose client may take it for
    /// as long as a slow network takes.
    void shutdown() override;

    /// Called on a connection's worker once its request is in whole: from then on it is answered for as long as its
    /// client takes the reply.
    static void requestArrived();
    /// Called on a connection's worker as its job begins, with the library's descriptor of the socket that it serves.
    /// The socket that `enqueue` found for the job is a guess, which a client that is gone at once, or one that another
    /// thread's descriptors hide, can mislead: the job then takes its own socket, so that what it watches, cuts and
    /// sends the rest of a reply to is its own client's and no other's.
    static void serving(int descriptor);
    /// Called on a connection's worker: the connection is closed as soon as the watch's `cut` is set, rather than once
    /// the write that waits now for its client is done, and its `taken` follows what the client takes.
    static void followReply(std::weak_ptr<ReplyWatch> watch);

    /// What the loop's writer did with the room that its connection had: it has more to send, it has sent the last
    /// byte, or the connection failed.
    enum class Sent { More, Done, Failed };
    /// Writes what it can to the connection's socket, which never waits.
    using Writer = std::function<Sent(int socket)>;
    /// Called on a connection's worker once its reply's headers are out: the rest of the reply goes from the loop,
    /// by `writer`, which lives until the connection closes, and the worker is free as soon as its job returns, which
    /// it does with the reply unsent. False, with the connection as it was, where it cannot be handed over.
    static bool sendTheRest(Writer writer);

private:
    struct Connection {
        uint64_t socket = 0;  ///< Its inode, which no other open socket has.
        int descriptor = -1;  ///< The library's, by which its job serves it.
        int watched = -1;     ///< A descriptor of its own, through which it is closed.
        Clock::time_point since;
        /// When a worker began to read it; none while it waits for one.
        std::optional<Clock::time_point> read;
        bool arrived = false, cut = false;
        /// While it is answered: the bytes of the reply that its client had taken at the last look, and when that
        /// last changed or the reply had nothing waiting for it.
        uint64_t taken = 0;
        Clock::time_point taking;
        std::weak_ptr<ReplyWatch> watch;
        /// Set once the loop sends the rest of its reply; from then on it is the loop's to close.
        Writer writer;
        bool worked = false;  ///< Its job has returned.
    };

    void work();
    /// The connection that the server has just taken, which no job has yet.
    std::optional<Connection> newestConnection();
    /// Gives the job's connection the socket of `descriptor` in place of the one that it was found with.
    void takeOwnSocket(uint64_t id, int descriptor, uint64_t socket);
    void begin(uint64_t id);
    void finish(uint64_t id);
    void cut(Connection& connection);
    /// Cuts it with what waits to go to its client, which hears a reset.
    void drop(Connection& connection);
    /// Closes the answered connection whose client has taken nothing for longer than the reader's patience.
    void watchReply(Connection& connection, Clock::time_point now);
    /// Closes, for each job that waits for a worker beyond those about to be free, the connection that has kept a
    /// worker reading its request for longest, if that is longer than the patience.
    void makeRoom();
    /// Writes what the connection's client has room for; closes the connection once all is sent or it fails.
    void send(uint64_t id);
    /// Closes a connection that the loop sends the rest of and lets go of its writer.
    void close(uint64_t id);
    void watch(std::stop_token stop);

    const size_t most_;
    const int port_;
    const Clock::duration deadline_, patience_, readerPatience_;
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    std::map<uint64_t, Connection> connections_;
    std::set<uint64_t> sockets_;
    uint64_t nextId_ = 0;
    size_t idle_ = 0;
    bool stopping_ = false;
    /// Hears which of the connections that the loop sends to have room, and `wake_`.
    int epoll_ = -1;
    /// Written once as the workers stop, so that the loop ends at once rather than at its next look.
    int wake_ = -1;
    std::jthread watchdog_;
};

}  // namespace service
