#include "platform/engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <utility>

#include "platform/engine/base/Immortal.h"
#include "platform/engine/system/Clock.h"
#include "platform/engine/system/Log.h"
#include "platform/engine/system/MainThread.h"
#include "platform/engine/system/SharedLibrary.h"

namespace engine {
namespace {

using WallClock = std::chrono::steady_clock;

constexpr size_t kMaxBodySize = size_t{1} << 30;
/// What is kept of the body of an answer that is no success: a refusal's words, or the start of a page in their place.
constexpr size_t kMaxRefusalSize = size_t{64} << 10;
/// How long a peer may keep a transfer that the player can give up waiting before the screen takes touches again.
constexpr auto kHoldOfTheScreen = std::chrono::seconds(3);
constexpr const char* kMethodNames[] = {"GET", "POST", "PUT", "DELETE"};
/// Redirects that a request without a body follows; beyond them the last one is its answer.
constexpr int kMostRedirects = 5;
constexpr long kRedirects[] = {301, 302, 303, 307, 308};

int timeoutLimit = 0;
/// How long a transfer's wait for its peer lasts before it looks at its time-out again, as the library's own does.
std::atomic<int64_t> lookMillis = 1000;
struct Watcher {
    HttpClient::Callback callback;
};
HttpClient::Callback& watcher() {
    return immortal<Watcher>().callback;
}

/// The transfer library is loaded by the first request, on the thread that sends it: the game does not wait for its
/// twenty-odd libraries of protocols and certificates to map.
struct Curl {
    decltype(&curl_global_init) globalInit;
    decltype(&curl_easy_init) init;
    decltype(&curl_easy_cleanup) cleanup;
    decltype(&curl_easy_setopt) setOption;
    decltype(&curl_easy_perform) perform;
    decltype(&curl_easy_getinfo) getInfo;
    decltype(&curl_easy_strerror) describe;
    decltype(&curl_slist_append) appendItem;
    decltype(&curl_slist_free_all) freeList;
    decltype(&curl_url) url;
    decltype(&curl_url_set) urlSet;
    decltype(&curl_url_get) urlGet;
    decltype(&curl_url_cleanup) urlCleanup;
    decltype(&curl_free) free;
    decltype(&curl_multi_init) multiInit;
    decltype(&curl_multi_cleanup) multiCleanup;
    decltype(&curl_multi_add_handle) multiAdd;
    decltype(&curl_multi_remove_handle) multiRemove;
    decltype(&curl_multi_perform) multiPerform;
    decltype(&curl_multi_poll) multiPoll;
    decltype(&curl_multi_wakeup) multiWakeup;
    decltype(&curl_multi_info_read) multiInfoRead;
};

const Curl* curl() {
    return SharedLibrary::table<Curl>("libcurl.so.4", "HTTP", [](SharedLibrary& library, Curl& c) {
        return library.find("curl_global_init", c.globalInit) && library.find("curl_easy_init", c.init) &&
               library.find("curl_easy_cleanup", c.cleanup) && library.find("curl_easy_setopt", c.setOption) &&
               library.find("curl_easy_perform", c.perform) && library.find("curl_easy_getinfo", c.getInfo) &&
               library.find("curl_easy_strerror", c.describe) && library.find("curl_slist_append", c.appendItem) &&
               library.find("curl_slist_free_all", c.freeList) && library.find("curl_url", c.url) &&
               library.find("curl_url_set", c.urlSet) && library.find("curl_url_get", c.urlGet) &&
               library.find("curl_url_cleanup", c.urlCleanup) && library.find("curl_free", c.free) &&
               library.find("curl_multi_init", c.multiInit) && library.find("curl_multi_cleanup", c.multiCleanup) &&
               library.find("curl_multi_add_handle", c.multiAdd) &&
               library.find("curl_multi_remove_handle", c.multiRemove) &&
               library.find("curl_multi_perform", c.multiPerform) && library.find("curl_multi_poll", c.multiPoll) &&
               library.find("curl_multi_wakeup", c.multiWakeup) &&
               library.find("curl_multi_info_read", c.multiInfoRead) && c.globalInit(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    });
}

/// The scheme, host and port of an address, by which a redirect is told to stay on the host that the caller named:
/// empty for an address that does not read.
std::string originOf(const Curl& c, const std::string& address) {
    const std::unique_ptr<CURLU, decltype(c.urlCleanup)> parsed(c.url(), c.urlCleanup);
    if (!parsed || c.urlSet(parsed.get(), CURLUPART_URL, address.c_str(), 0) != CURLUE_OK) return {};
    std::string origin;
    for (const CURLUPart part : {CURLUPART_SCHEME, CURLUPART_HOST, CURLUPART_PORT}) {
        char* text = nullptr;
        if (c.urlGet(parsed.get(), part, &text, CURLU_DEFAULT_PORT) != CURLUE_OK || !text) return {};
        origin.append(text).push_back(' ');
        c.free(text);
    }
    std::ranges::transform(origin, origin.begin(), [](unsigned char letter) { return std::tolower(letter); });
    return origin;
}

class Transfer;

/// A connection by the local port that it came from and the port of its peer.
using Ends = std::pair<long, long>;

/// The calls that a peer of this process holds on purpose, by their connections, as many times as it holds them; those
/// that it answers late, with the way to have it answer now; and the transfers of a headless run under way, by theirs.
struct Holds {
    std::mutex mutex;
    std::multiset<Ends> held;
    std::map<Ends, std::function<void()>> late;
    std::map<Ends, Transfer*> transfers;
};
Holds& holds() {
    return immortal<Holds>();
}

/// One request on a pool thread.
class Transfer {
public:
    explicit Transfer(std::shared_ptr<HttpResponse> response) : response_(std::move(response)) {}
    ~Transfer() { connectedAs({}); }
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;

    /// Told, with `holds()` locked, that its peer holds it on purpose or no longer does. While it holds it the
    /// silence counts on the driven clock, whose ticks go on without it meanwhile, and not on the machine's.
    void setHeld(bool held) {
        if (held_ == held) return;
        held_ = held;
        // The hold begins once the peer has the whole request: its time-out counts from there.
        if (held) lastMovedOnTheClock_ = Clock::steadyMillis();
        MainThread::heldUntil(work_, held ? givesUpAt() : 0);
    }

    /// Told, with `holds()` locked, that its peer answers it late, and how to have it answer now, or that it no longer
    /// does (none).
    void answeredLate(std::function<void()> answerNow) {
        if (!answerNow && !answeredLate_) return;
        answeredLate_ = answerNow != nullptr;
        MainThread::answersLate(work_, std::move(answerNow));
    }

    void run() {
        const HttpRequest& request = response_->request;
        const Curl* library = curl();
        if (!library) return fail("the HTTP library is missing");
        const Curl& c = *library;
        const std::unique_ptr<CURL, decltype(c.cleanup)> handle(c.init(), c.cleanup);
        const std::unique_ptr<CURLM, decltype(c.multiCleanup)> multi(c.multiInit(), c.multiCleanup);
        std::unique_ptr<curl_slist, decltype(c.freeList)> headers(c.appendItem(nullptr, "Expect:"), c.freeList);
        const std::unique_ptr<curl_slist, decltype(c.freeList)> none(c.appendItem(nullptr, "Expect:"), c.freeList);
        for (const std::string& header : request.headers) {
            if (header.find_first_of("\r\n") != header.npos) return fail("a header holds a line break");
            c.appendItem(headers.get(), header.c_str());
        }
        if (!handle || !multi) return fail("out of memory");
        // Its waits for the peer end at once as it is given up, as the pool stops and as a hold on the driven clock
        // runs out; all let go before the multi goes.
        const Wakers wakers(*this, c, multi.get());

        library_ = &c;
        handle_ = handle.get();
        follows_ = request.body.empty();
        const std::string origin = originOf(c, request.url);
        std::string address = request.url;
        for (int redirects = 0;; ++redirects) {
            // The caller's headers, the token among them, go to the host that it named, and to no other that it is
            // sent on to.
            const bool thatHost = !origin.empty() && originOf(c, address) == origin;
            configure(c, handle.get(), address, thatHost ? headers.get() : none.get());
            const CURLcode result = perform(c, multi.get(), handle.get());
            // A refusal longer than is kept ends there, its status and its start kept as its answer.
            if (result != CURLE_OK && !(result == CURLE_WRITE_ERROR && refusalCut_)) {
                if (isCancelled()) return fail(HttpResponse::kCancelled);
                return fail(result == CURLE_ABORTED_BY_CALLBACK ? "timed out" : c.describe(result));
            }
            long code = 0;
            c.getInfo(handle.get(), CURLINFO_RESPONSE_CODE, &code);
            response_->code = static_cast<int>(code);
            const std::optional<std::string> next = redirectOf(code);
            if (!next || redirects == kMostRedirects) return;
            address = *next;
        }
    }

private:
    /// While it lives, a cancel of the transfer's request, the pool's shut-down and the tick that moves the driven
    /// clock past the time-out of a hold wake the transfer's wait.
    class Wakers {
    public:
        Wakers(const Transfer& transfer, const Curl& c, CURLM* multi)
            : cancellation_(transfer.response_->request.cancelled) {
            const auto wake = [&c, multi] { c.multiWakeup(multi); };
            if (cancellation_) waker_ = cancellation_->wakeOnCancel(wake);
            MainThread::wakeWith(wake);
        }
        ~Wakers() {
            MainThread::wakeWith(nullptr);
            if (cancellation_) cancellation_->forget(waker_);
        }
        Wakers(const Wakers&) = delete;
        Wakers& operator=(const Wakers&) = delete;

    private:
        std::shared_ptr<const Cancellation> cancellation_;
        uint64_t waker_ = 0;
    };

    /// Runs the transfer to its end as the library's own perform would, but waits for the peer in a way that a cancel,
    /// the pool's shut-down and the end of a hold wake, so that the transfer ends as they come rather than at its next
    /// look.
    CURLcode perform(const Curl& c, CURLM* multi, CURL* easy) {
        if (c.multiAdd(multi, easy) != CURLM_OK) return CURLE_OUT_OF_MEMORY;
        CURLcode result = CURLE_OK;
        for (int running = 1;;) {
            if (c.multiPerform(multi, &running) != CURLM_OK) {
                result = CURLE_OUT_OF_MEMORY;
                break;
            }
            if (running == 0) {
                int left = 0;
                const CURLMsg* message = c.multiInfoRead(multi, &left);
                result = message && message->msg == CURLMSG_DONE ? message->data.result : CURLE_OUT_OF_MEMORY;
                break;
            }
            // As the progress callback would answer at its next call, which a wait that was woken need not make.
            if (MainThread::isShuttingDown() || isCancelled() || heldPastItsTimeOut()) {
                result = CURLE_ABORTED_BY_CALLBACK;
                break;
            }
            if (c.multiPoll(multi, nullptr, 0, static_cast<int>(lookMillis.load()), nullptr) != CURLM_OK) {
                result = CURLE_OUT_OF_MEMORY;
                break;
            }
        }
        c.multiRemove(multi, easy);
        return result;
    }

    /// Where the answer sends the request on, for a request that follows redirects: an address of http or https.
    std::optional<std::string> redirectOf(long code) const {
        if (!follows_ || std::ranges::find(kRedirects, code) == std::end(kRedirects)) return std::nullopt;
        char* next = nullptr;
        if (library_->getInfo(handle_, CURLINFO_REDIRECT_URL, &next) != CURLE_OK || !next) return std::nullopt;
        const std::string origin = originOf(*library_, next);
        const std::string scheme = origin.substr(0, origin.find(' '));
        if (scheme != "http" && scheme != "https") return std::nullopt;
        return next;
    }

    long codeComing() const {
        long code = 0;
        library_->getInfo(handle_, CURLINFO_RESPONSE_CODE, &code);
        return code;
    }

    /// Whether the answer coming in sends the request on, so that its page is not the request's answer.
    bool isRedirecting() const {
        return follows_ && std::ranges::find(kRedirects, codeComing()) != std::end(kRedirects);
    }

    /// Whether the answer coming in is no success: its body is the host's refusal, or a page in its place, and never
    /// what a transfer that takes its body piece by piece asked for.
    bool isRefusal() const {
        const long code = codeComing();
        return code != 0 && (code < 200 || code >= 300);
    }

    void configure(const Curl& c, CURL* curl, const std::string& address, curl_slist* headers) {
        const HttpRequest& request = response_->request;
        c.setOption(curl, CURLOPT_URL, address.c_str());
        c.setOption(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        c.setOption(curl, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
        c.setOption(curl, CURLOPT_NOSIGNAL, 1L);
        // Redirects are followed here, each with the headers that its host may hear.
        c.setOption(curl, CURLOPT_FOLLOWLOCATION, 0L);
        c.setOption(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(request.connectTimeoutSeconds));
        c.setOption(curl, CURLOPT_HTTPHEADER, headers);
        c.setOption(curl, CURLOPT_HEADERFUNCTION, &Transfer::receiveHead);
        c.setOption(curl, CURLOPT_HEADERDATA, this);
        c.setOption(curl, CURLOPT_WRITEFUNCTION, &Transfer::receive);
        c.setOption(curl, CURLOPT_WRITEDATA, this);
        c.setOption(curl, CURLOPT_NOPROGRESS, 0L);
        c.setOption(curl, CURLOPT_XFERINFOFUNCTION, &Transfer::watch);
        c.setOption(curl, CURLOPT_XFERINFODATA, this);
        if (request.method == HttpRequest::Method::Get) return;
        c.setOption(curl, CURLOPT_CUSTOMREQUEST, kMethodNames[static_cast<int>(request.method)]);
        c.setOption(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        c.setOption(curl, CURLOPT_POSTFIELDS, request.body.data());
    }

    void fail(const char* reason) {
        response_->error = reason;
        response_->body.clear();
        response_->received = 0;
    }

    bool isCancelled() const {
        const auto& cancellation = response_->request.cancelled;
        return cancellation && cancellation->isCancelled();
    }

    /// Keeps the header lines of the answer coming in, and hands them to `onHead` as they end.
    static size_t receiveHead(char* data, size_t, size_t size, void* self) {
        Transfer& transfer = *static_cast<Transfer*>(self);
        std::string_view line(data, size);
        while (line.ends_with('\n') || line.ends_with('\r')) line.remove_suffix(1);
        // Each answer, a redirect's among them, begins with its status line.
        if (line.starts_with("HTTP/")) transfer.head_.clear();
        if (!line.empty()) {
            transfer.head_.emplace_back(line);
            return size;
        }
        const auto& onHead = transfer.response_->request.onHead;
        if (!onHead || transfer.isRedirecting() || transfer.isRefusal()) return size;
        const bool goesOn = onHead(static_cast<int>(transfer.codeComing()), transfer.head_);
        // What the caller did with the head, such as reading back the part of a file that it goes on from, took the
        // caller's time, none of the peer's silence.
        transfer.lastMoved_ = WallClock::now();
        return goesOn ? size : 0;
    }

    static size_t receive(char* data, size_t, size_t size, void* self) {
        Transfer& transfer = *static_cast<Transfer*>(self);
        if (transfer.isRedirecting()) return size;
        HttpResponse& response = *transfer.response_;
        if (response.request.onData && transfer.isRefusal()) {
            // The refusal is kept for the caller to read, as any request's is; a file being fetched holds none of it.
            const size_t room = kMaxRefusalSize - std::min(kMaxRefusalSize, response.body.size());
            response.body.append(data, std::min(room, size));
            if (size > room) transfer.refusalCut_ = true;
            return size > room ? 0 : size;
        }
        if (const auto& take = response.request.onData) {
            if (!take({data, size})) return 0;
        } else {
            if (response.body.size() + size > kMaxBodySize) return 0;
            response.body.append(data, size);
        }
        response.received += static_cast<int64_t>(size);
        return size;
    }

    /// When on the driven clock it gives its peer up for silence.
    int64_t givesUpAt() const { return lastMovedOnTheClock_ + int64_t{response_->request.readTimeoutSeconds} * 1000; }

    /// Keeps the transfer in `holds()` under the connection that it is on now; none takes it out.
    void connectedAs(Ends ends) {
        if (ends == ends_) return;
        Holds& all = holds();
        const std::scoped_lock lock(all.mutex);
        // A connection left is held no more, whatever its peer says later: another may come on its ports.
        if (ends_ != Ends{}) {
            all.transfers.erase(ends_);
            all.held.erase(ends_);
            all.late.erase(ends_);
        }
        ends_ = ends;
        if (ends_ != Ends{}) all.transfers[ends_] = this;
        setHeld(ends_ != Ends{} && all.held.contains(ends_));
        const auto late = all.late.find(ends_);
        answeredLate(late != all.late.end() ? late->second : nullptr);
    }

    /// The connection under way, for a headless run, whose peer may say that it holds it; none before it connects.
    Ends connection() const {
        if (!Clock::isDriven() || work_ == 0) return {};
        long local = 0, peer = 0;
        if (library_->getInfo(handle_, CURLINFO_LOCAL_PORT, &local) != CURLE_OK ||
            library_->getInfo(handle_, CURLINFO_PRIMARY_PORT, &peer) != CURLE_OK || local == 0 || peer == 0)
            return {};
        return {local, peer};
    }

    /// Whether its peer holds it on purpose and the driven clock has passed its time-out.
    bool heldPastItsTimeOut() const {
        const std::scoped_lock lock(holds().mutex);
        return held_ && Clock::steadyMillis() >= givesUpAt();
    }

    /// Whether the peer has been silent for longer than the request allows. The machine's seconds of a hold on
    /// purpose are none of its silence.
    bool silentTooLong() {
        const std::scoped_lock lock(holds().mutex);
        if (std::exchange(wasHeld_, held_) && !held_) lastMoved_ = WallClock::now();
        if (held_) return Clock::steadyMillis() >= givesUpAt();
        return WallClock::now() - lastMoved_ > std::chrono::seconds(response_->request.readTimeoutSeconds);
    }

    /// Reports progress, and answers non-zero to give up on a silent peer.
    static int watch(void* self, curl_off_t expected, curl_off_t received, curl_off_t, curl_off_t sent) {
        Transfer& transfer = *static_cast<Transfer*>(self);
        const HttpRequest& request = transfer.response_->request;
        transfer.connectedAs(transfer.connection());
        // What the peer sends, as it holds the transfer, puts its time-out off; the count of what was sent to it may
        // come in late, and is none of its answer.
        if (received != transfer.received_) {
            transfer.received_ = received;
            transfer.movedOnTheClock();
        }
        if (received + sent != transfer.moved_) {
            transfer.moved_ = received + sent;
            transfer.lastMoved_ = WallClock::now();
            // The bytes of a refusal or of a redirect are none of what was asked for.
            if (request.onProgress && !transfer.isRefusal())
                MainThread::post([response = transfer.response_, received, expected] {
                    if (response->request.onProgress) response->request.onProgress(received, expected);
                });
        }
        const WallClock::duration silent = WallClock::now() - transfer.lastMoved_;
        if (request.cancelled && !transfer.screenLetGo_ && silent > kHoldOfTheScreen) {
            transfer.screenLetGo_ = true;
            MainThread::letScreenGo();
        }
        return MainThread::isShuttingDown() || transfer.isCancelled() || transfer.silentTooLong();
    }

    void movedOnTheClock() {
        const std::scoped_lock lock(holds().mutex);
        lastMovedOnTheClock_ = Clock::steadyMillis();
        if (held_) MainThread::heldUntil(work_, givesUpAt());
    }

    std::shared_ptr<HttpResponse> response_;
    const Curl* library_ = nullptr;
    CURL* handle_ = nullptr;
    bool follows_ = false;
    bool refusalCut_ = false;
    /// The header lines of the answer coming in.
    std::vector<std::string> head_;
    curl_off_t moved_ = 0;
    curl_off_t received_ = 0;
    WallClock::time_point lastMoved_ = WallClock::now();
    bool screenLetGo_ = false;
    /// The work that runs the transfer, which a headless tick waits for.
    const uint64_t work_ = MainThread::currentWork();
    /// The connection under which `holds()` keeps it, the transfer's own.
    Ends ends_;
    /// Read and written with `holds()` locked.
    bool held_ = false;
    bool answeredLate_ = false;
    bool wasHeld_ = false;
    int64_t lastMovedOnTheClock_ = Clock::steadyMillis();
};

}  // namespace

void Cancellation::cancel() {
    cancelled_.store(true);
    const std::scoped_lock lock(mutex_);
    for (const auto& [waker, wake] : wakers_) wake();
}

uint64_t Cancellation::wakeOnCancel(std::function<void()> wake) const {
    const std::scoped_lock lock(mutex_);
    wakers_.emplace(nextWaker_, std::move(wake));
    return nextWaker_++;
}

void Cancellation::forget(uint64_t waker) const {
    const std::scoped_lock lock(mutex_);
    wakers_.erase(waker);
}

void HttpClient::send(HttpRequest request, Callback callback) {
    if (timeoutLimit > 0) {
        request.connectTimeoutSeconds = std::min(request.connectTimeoutSeconds, timeoutLimit);
        request.readTimeoutSeconds = std::min(request.readTimeoutSeconds, timeoutLimit);
    }
    const auto response = std::make_shared<HttpResponse>(HttpResponse{.request = std::move(request)});
    MainThread::runInBackground([response] { Transfer(response).run(); },
                                [response, callback = std::move(callback)] {
                                    const std::string_view url = response->request.url;
                                    log::debug("http {} {} {}", url.substr(0, url.find('?')), response->code,
                                               response->error);
                                    // Progress that is still queued would otherwise be heard after the answer.
                                    const auto onProgress = std::exchange(response->request.onProgress, nullptr);
                                    const int64_t size = response->received;
                                    if (onProgress && response->succeeded()) onProgress(size, size);
                                    if (const Callback& watching = watcher()) watching(*response);
                                    if (callback) callback(*response);
                                });
}

void HttpClient::prepare() {
    static const std::jthread loading([] { curl(); });
}

void HttpClient::limitTimeouts(int seconds) {
    timeoutLimit = seconds;
}

int HttpClient::timeoutsLimit() {
    return timeoutLimit;
}

void HttpClient::lookAtSilenceEvery(std::chrono::milliseconds look) {
    lookMillis = look.count();
}

void HttpClient::peerHolds(int localPort, int peerPort, bool held) {
    Holds& all = holds();
    const std::scoped_lock lock(all.mutex);
    const Ends ends{localPort, peerPort};
    if (held)
        all.held.insert(ends);
    else if (const auto one = all.held.find(ends); one != all.held.end())
        all.held.erase(one);
    if (const auto transfer = all.transfers.find(ends); transfer != all.transfers.end())
        transfer->second->setHeld(all.held.contains(ends));
}

void HttpClient::peerAnswersLate(int localPort, int peerPort, std::function<void()> answerNow) {
    Holds& all = holds();
    const std::scoped_lock lock(all.mutex);
    const Ends ends{localPort, peerPort};
    if (answerNow)
        all.late[ends] = answerNow;
    else
        all.late.erase(ends);
    if (const auto transfer = all.transfers.find(ends); transfer != all.transfers.end())
        transfer->second->answeredLate(std::move(answerNow));
}

void HttpClient::watchAnswers(Callback callback) {
    watcher() = std::move(callback);
}

}  // namespace engine
