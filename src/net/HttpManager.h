#pragma once

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "net/ServiceAnswer.h"
#include "platform/engine/base/Immortal.h"

namespace engine {
struct HttpRequest;
struct HttpResponse;
}  // namespace engine

/// A signed post's reply as its callback hears it: the one reader's verdict (`ServiceAnswer`), the reply's status,
/// and the service's JSON, which only a reply that the service gave has. Another peer's page, JSON that is no object,
/// and no answer at all leave `body()` null, so nothing that is not the service's reads as its answer; a refusal that
/// came with an HTTP error keeps the service's object, with its words. Only the post makes one, and it lasts for the
/// callback alone.
class ServiceReply {
public:
    ServiceReply(const ServiceReply&) = delete;
    ServiceReply& operator=(const ServiceReply&) = delete;

    /// What the reply comes to, by the one reading of every answer of the services.
    const ServiceAnswer& answer() const { return answer_; }
    /// Whether the service answered, whatever its rules make of the answer.
    bool answered() const { return answer_.answered(); }
    /// Whether the request reached a peer, which answered, if only with an error; false when no connection was made.
    bool reached() const { return answer_.reached(); }
    /// The reply's "status", or one of `HttpManager::Code`: `kTransportFailed` for no answer and for an HTTP error,
    /// `kNoStatus` for a reply with no status, or none of the service, `kRefusedInWords` for a success that gives the
    /// words of a refusal.
    int code() const { return code_; }
    /// The service's JSON object; null unless `answered()`.
    const nlohmann::json& body() const { return body_; }
    /// The key that named the purchase that it answers (`HttpManager::Posting::Purchase`), by which the service is
    /// asked whether it made it; empty for any other post.
    const std::string& purchaseKey() const { return purchaseKey_; }

    /// What a caller hears of a post that could not go, as of one that no answer came for.
    static const ServiceReply& notSent();

private:
    friend class HttpManager;
    ServiceReply(int code, ServiceAnswer answer, const nlohmann::json& body, std::string purchaseKey = {})
        : code_(code), answer_(std::move(answer)), body_(body), purchaseKey_(std::move(purchaseKey)) {}

    int code_;
    ServiceAnswer answer_;
    const nlohmann::json& body_;
    std::string purchaseKey_;
};

/// Signed JSON requests and raw downloads, with the wait spinner up while one is out.
///
/// A request may end without its callback: when it needs a token and there is none, when the same post is still in
/// flight, and when the reply's status is `kLoggedInElsewhere` or `kSilent`. A read of the game's own accord
/// (`Wait::Unattended`) that needs a token while the run still owes the login that its start could not make goes once
/// that login has brought one, so that what it fills shows as after a start that found the service. Never make a screen
/// wait on one; the posts return whether an answer is coming. An answer from the cache arrives before the call returns.
class HttpManager {
public:
    /// The reply's "status", or one of these. `kRefusedInWords` stands for a status of success that comes with the
    /// words that a service gives only with a refusal ("err_msg"), as the services whose refusals carry a status of 0
    /// send: no success, though it says 0.
    enum Code {
        kOk = 0,
        kNoStatus = -1,
        kTransportFailed = -3,
        kRefusedInWords = -4,
        kSilent = 6,
        kLoggedInElsewhere = -99
    };

    /// Values of `maxAge`, which is otherwise in seconds.
    static constexpr float kNoCache = 0, kAnyAge = -1;

    /// Hears the reply as the reader has told it: a caller decides on `reply.code()` and `reply.body()`, and tells the
    /// player of a refusal by `online::sayRefused(reply, ...)`.
    using JsonCallback = std::function<void(const ServiceReply& reply)>;
    /// Runs in place of the callback when the reply is `kLoggedInElsewhere` or `kSilent`.
    using Withheld = std::function<void()>;
    /// The bytes are followed by a zero, which `length` counts, and last only for the call. A failure has none.
    using DataCallback = std::function<void(int code, const char* data, long length)>;

    static HttpManager* getInstance();

    void setToken(std::string token) { token_ = std::move(token); }
    bool hasToken() const { return !token_.empty(); }
    /// Where requests go that name no host: the community service at first.
    const std::string& getServerAddress() const { return serverAddress_; }
    void setServerAddress(std::string address) { serverAddress_ = std::move(address); }

    /// Whether a post holds the player's touches while it is out: `Attended` shows the wait spinner, for what the
    /// player asked and waits on; `Unattended` goes quietly, for a read that a screen makes of its own accord to fill
    /// itself, whose answer fills it when it comes.
    enum class Wait { Attended, Unattended };

    /// What a post asks for. A `Purchase` goes with a key of its own in a header beside the body, as a form's purchase
    /// does (`FormPost::asPurchase`), which its reply keeps, so that one whose answer did not come can be asked after
    /// (`online::sayPurchaseUnheard`); the key is no part of the post that is out, so that a second tap on the same
    /// purchase while the first is out is still turned away.
    enum class Posting { Plain, Purchase };

    /// To a path of the main API, or of another host.
    bool postJson(const std::string& path, nlohmann::json body, JsonCallback callback, std::string host,
                  Withheld withheld = {}, Wait wait = Wait::Attended);
    /// To an address of the endpoint table. `checkText` ("&gkid=3") goes into the body's "validateCode".
    bool postJsonNew(const std::string& url, nlohmann::json body, JsonCallback callback,
                     std::string_view checkText = {}, Withheld withheld = {}, Posting posting = Posting::Plain);
    /// The same without the wait spinner, for a report that goes out on its own and that nobody waits on: the player's
    /// touches go on reaching the screen while it is out.
    bool postJsonUnattended(const std::string& url, nlohmann::json body, JsonCallback callback);
    /// The same before login. The signature covers the stored token, where there is one, unless `asNoLogin`: then it
    /// is signed as by a device that never logged in.
    bool postJsonWithoutToken(const std::string& url, nlohmann::json body, JsonCallback callback,
                              std::string_view checkText = {}, bool asNoLogin = false, Wait wait = Wait::Attended);
    /// To the community service; the cache may answer.
    bool postJson_getprofile(const std::string& path, const nlohmann::json& body, JsonCallback callback, float maxAge,
                             std::string host = {}, Wait wait = Wait::Attended);
    /// A path that would lead to another host fails without being sent.
    void getData(const std::string& path, DataCallback callback, float maxAge, const std::string& host = {});

    void deleteDataLocalStorage(const std::string& key);

    /// What a channel's login reply said.
    struct ChannelLogin {
        std::string qduid, qdchannelId, sdkName, qdToken, visitorphone, QDPhone;
    } channel;

private:
    friend HttpManager& engine::immortal<HttpManager>();
    HttpManager();

    std::string addressOf(const std::string& host, const std::string& path) const;
    std::string getSignature(const std::string& path, const nlohmann::json& body) const;
    static std::string getSignature(const std::string& path, const std::string& token, const nlohmann::json& body);
    std::vector<std::string> apiHeaders(const std::string& package, const std::string& signature, bool withToken) const;
    std::vector<std::string> communityHeaders(const std::string& signature) const;
    std::string cacheKeyOf(const std::string& requestKey) const;
    static std::optional<std::string> getDataFromLocalStorage(const std::string& key, float maxAge);

    /// `postJsonNew`'s body and headers; sent with the spinner unless `unattended`.
    bool postSigned(const std::string& url, nlohmann::json body, JsonCallback callback, std::string_view checkText,
                    Withheld withheld, bool unattended, Posting posting = Posting::Plain);
    bool createHttpPost(const std::string& url, const nlohmann::json& body, std::vector<std::string> headers,
                        JsonCallback callback, Withheld withheld = {}, bool spinner = true,
                        Posting posting = Posting::Plain);
    static void send(engine::HttpRequest request, std::function<void(const engine::HttpResponse&)> onReply,
                     bool spinner = true);

    std::string token_;
    std::string serverAddress_;
    std::set<std::string> inFlight_;  ///< The address, body and headers of each post that is out, but a purchase's key.
};
