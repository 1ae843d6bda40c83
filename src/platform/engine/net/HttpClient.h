#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// The player's way to give requests up, from any thread: each that holds it fails as "cancelled" at once, also one
/// whose peer sends nothing meanwhile.
class Cancellation {
public:
    void cancel();
    bool isCancelled() const { return cancelled_.load(); }

    /// Calls `wake`, on the thread that cancels and with a lock held, as it is cancelled, until `forget` is told what
    /// this gave: for a transfer that waits for its peer, which would otherwise see the cancel only at its next look.
    uint64_t wakeOnCancel(std::function<void()> wake) const;
    void forget(uint64_t waker) const;

private:
    std::atomic<bool> cancelled_ = false;
    mutable std::mutex mutex_;
    mutable uint64_t nextWaker_ = 0;
    mutable std::map<uint64_t, std::function<void()>> wakers_;
};

struct HttpRequest {
    enum class Method { Get, Post, Put, Delete };

    Method method = Method::Get;
    std::string url;
    std::string body;                  ///< Sent as a form unless a header names another type.
    std::vector<std::string> headers;  ///< "Name: value"
    std::string tag;                   ///< The caller's own label; not sent.
    int connectTimeoutSeconds = 30;
    int readTimeoutSeconds = 60;  ///< How long the peer may stay silent.

    /// Hears (bytes received, bytes expected) on the main thread.
    std::function<void(int64_t, int64_t)> onProgress;
    /// Takes the body piece by piece as it arrives, on the transfer's own thread, in place of `body`; false ends the
    /// transfer as failed.
    std::function<bool(std::string_view)> onData;
    /// Hears the status and the header lines ("Name: value") of an answer of success, once they are in and before its
    /// body, on the transfer's own thread; false ends the transfer as failed.
    std::function<bool(int status, const std::vector<std::string>& headers)> onHead;
    /// Cancelled from any thread to give the transfer up; it then fails as "cancelled". A transfer that has one is one
    /// the player may give up: when its peer keeps it waiting, a headless tick waits for it no more.
    std::shared_ptr<const Cancellation> cancelled;
};

struct HttpResponse {
    /// The `error` of a transfer given up through its `cancelled`.
    static constexpr const char* kCancelled = "cancelled";

    HttpRequest request;
    int code = 0;  ///< The HTTP status; 0 when the transfer failed.
    std::string body;
    int64_t received = 0;  ///< The bytes of the body, also those that went to `onData`.
    std::string error;     ///< Why the transfer failed.

    bool succeeded() const { return code >= 200 && code < 300; }
};

/// http and https only, with certificates verified.
class HttpClient {
public:
    using Callback = std::function<void(const HttpResponse&)>;

    /// Answers exactly once, on the main thread and never from inside this call, also on failure.
    static void send(HttpRequest request, Callback callback = {});

    /// Starts loading the transfer library beside the caller's own work, so that the first request need not wait for
    /// it. A request that comes first loads it itself.
    static void prepare();

    /// Shortens every time-out to this, so that a test of a silent peer needn't wait. 0 lifts the limit.
    static void limitTimeouts(int seconds);
    /// The limit that `limitTimeouts` set, 0 for none.
    static int timeoutsLimit();
    /// How often a transfer whose peer sends nothing looks at its time-out: every second, as the transfer library's
    /// own wait does. A cancel, the pool's shut-down and a held request's time-out on the driven clock end such a wait
    /// at once whatever this is; a test that shows so sets it past any time that the test runs.
    static void lookAtSilenceEvery(std::chrono::milliseconds look);

    /// A peer in this process that holds a call on purpose, as a test's stand-in service that answers late or not at
    /// all by the test's choice, says so by the ports of the call's connection (the one that it came from, and the
    /// peer's own) as the hold begins and as it ends. In a headless run the request's silence then counts on the
    /// game's driven clock, and its ticks go on without it meanwhile (`MainThread::heldUntil`): it times out once they
    /// have moved the clock past its time-out, and lasts no longer than the steps that tick it. Any other request is
    /// waited for, and times out on the machine's clock, as in a player's run, where this changes nothing.
    static void peerHolds(int localPort, int peerPort, bool held);

    /// A peer in this process that answers a call late on purpose, after the calls that come meanwhile, as a test's
    /// stand-in service by the test's choice, says so by the ports of the call's connection as its wait begins, with
    /// `answerNow`, which ends the wait, and with none as it ends. A headless tick that waits for nothing else calls it
    /// (`MainThread::answersLate`): no call can come meanwhile, and the tick would only wait out the peer's time.
    static void peerAnswersLate(int localPort, int peerPort, std::function<void()> answerNow);

    /// Hears every answer on the main thread, just before the request's own callback; an empty one hears none. For
    /// what concerns every request alike, such as a refusal of the login that they carry.
    static void watchAnswers(Callback watcher);
};

}  // namespace engine
