#include "platform/engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "platform/engine/system/Log.h"
#include "platform/engine/system/MainThread.h"

namespace engine {
namespace {

using WallClock = std::chrono::steady_clock;

constexpr size_t kMaxBodySize = size_t{1} << 30;
constexpr const char* kMethodNames[] = {"GET", "POST", "PUT", "DELETE"};

int timeoutLimit = 0;

/// One request on a pool thread.
class Transfer {
public:
    explicit Transfer(std::shared_ptr<HttpResponse> response) : response_(std::move(response)) {}

    void run() {
        const HttpRequest& request = response_->request;
        const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> handle(curl_easy_init(), curl_easy_cleanup);
        std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(curl_slist_append(nullptr, "Expect:"),
                                                                            curl_slist_free_all);
        for (const std::string& header : request.headers) {
            if (header.find_first_of("\r\n") != header.npos) return fail("a header holds a line break");
            curl_slist_append(headers.get(), header.c_str());
        }
        if (!handle) return fail("out of memory");

        configure(handle.get(), headers.get());
        if (const CURLcode result = curl_easy_perform(handle.get()); result != CURLE_OK)
            return fail(result == CURLE_ABORTED_BY_CALLBACK ? "timed out" : curl_easy_strerror(result));
        long code = 0;
        curl_easy_getinfo(handle.get(), CURLINFO_RESPONSE_CODE, &code);
        response_->code = static_cast<int>(code);
    }

private:
    void configure(CURL* curl, curl_slist* headers) {
        const HttpRequest& request = response_->request;
        curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        // A redirect would hand the caller's headers, the token among them, to another host.
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, request.headers.empty() && request.body.empty() ? 1L : 0L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, static_cast<long>(request.connectTimeoutSeconds));
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Transfer::receive);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Transfer::watch);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
        if (request.method == HttpRequest::Method::Get) return;
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, kMethodNames[static_cast<int>(request.method)]);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
    }

    void fail(const char* reason) {
        response_->error = reason;
        response_->body.clear();
    }

    static size_t receive(char* data, size_t, size_t size, void* self) {
        std::string& body = static_cast<Transfer*>(self)->response_->body;
        if (body.size() + size > kMaxBodySize) return 0;
        body.append(data, size);
        return size;
    }

    /// Reports progress, and answers non-zero to give up on a silent peer.
    static int watch(void* self, curl_off_t expected, curl_off_t received, curl_off_t, curl_off_t sent) {
        Transfer& transfer = *static_cast<Transfer*>(self);
        const HttpRequest& request = transfer.response_->request;
        if (received + sent != transfer.moved_) {
            transfer.moved_ = received + sent;
            transfer.lastMoved_ = WallClock::now();
            if (request.onProgress)
                MainThread::post([response = transfer.response_, received, expected] {
                    if (response->request.onProgress) response->request.onProgress(received, expected);
                });
        }
        return MainThread::isShuttingDown() ||
               WallClock::now() - transfer.lastMoved_ > std::chrono::seconds(request.readTimeoutSeconds);
    }

    std::shared_ptr<HttpResponse> response_;
    curl_off_t moved_ = 0;
    WallClock::time_point lastMoved_ = WallClock::now();
};

}  // namespace

void HttpClient::send(HttpRequest request, Callback callback) {
    [[maybe_unused]] static const CURLcode started = curl_global_init(CURL_GLOBAL_DEFAULT);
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
                                    const int64_t size = std::ssize(response->body);
                                    if (onProgress && response->succeeded()) onProgress(size, size);
                                    if (callback) callback(*response);
                                });
}

void HttpClient::limitTimeouts(int seconds) {
    timeoutLimit = seconds;
}

}  // namespace engine
