/*
 * Builds, signs and sends the game's JSON posts and its raw downloads, and hands each reply to its
 * caller. The posts differ in the tokens, headers and validation text they add, then meet in
 * `createHttpPost`, which turns away a duplicate, sends, grades the reply and caches a success.
 * Downloads and the community post look in that cache first. `token_` is part of the signatures
 * and of the cache keys of posts, and `inFlight_` holds the posts still out. A signature covers
 * the body as it stands when it is made, so the order of filling and signing matters.
 */
#include "net/HttpManager.h"

#include <nlohmann/json.hpp>

#include "app/JavaBridge.h"
#include "app/Localization.h"
#include "core/ChessMD5.h"
#include "core/JsonAccess.h"
#include "core/Settings.h"
#include "data/ChessData.h"
#include "data/FunctionConst.h"
#include "data/GameHallConst.h"
#include "net/FormPost.h"
#include "net/LoginRefusal.h"
#include "net/ServiceTimeouts.h"
#include "net/store/HttpCacheManager.h"
#include "platform/engine/Director.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/net/HttpClient.h"
#include "platform/engine/system/Clock.h"
#include "platform/engine/system/Log.h"
#include "ui/common/CommonPopScreen.h"
#include "ui/common/WaitingView.h"

using engine::HttpRequest;
using engine::HttpResponse;
using nlohmann::json;

namespace {

constexpr int kHttpOk = 200;
constexpr const char* kContentType = "Content-Type: application/json; charset=utf-8";

bool isHallMode() {
    return gameHallConst && gameHallConst->EnableGameHallMode;
}

bool isTestServer() {
    return (isHallMode() && gameHallConst->TestServer) || (funConst && funConst->TestServer);
}

std::string platformName() {
    return statGetDeviceParams(StatDeviceParamType::Platform);
}

/// Whether the path, put behind an origin, leaves scheme, host and port as they are.
bool keepsOrigin(std::string_view origin, std::string_view path) {
    const bool originIsClosed = origin.find('/', origin.find("//") + 2) != origin.npos;
    return originIsClosed || path.starts_with('/') || path.starts_with('?');
}

void setMember(json& body, const char* key, std::string value) {
    // A null body becomes an object here, and so does an array or a plain value, whose content is
    // lost.
    if (!body.is_object()) body = json::object();
    body[key] = std::move(value);
}

/// Whether the reply gives the words that a service gives only with a refusal: an "err_msg" or "err_message" of its
/// own, or inside its "message".
bool givesRefusalWords(const json& reply) {
    // A "message" that is plain text does not count as a refusal, so {"status": 0, "message":
    // "ok"} stays a success, while {"status": 0, "message": {"err_msg": "sold out"}} does not.
    const json& message = js::member(reply, "message");
    for (const char* name : {"err_msg", "err_message"})
        if (!js::getLooseString(reply, name).empty() ||
            (message.is_object() && !js::getLooseString(message, name).empty()))
            return true;
    return false;
}

// Fills `reply` as well as returning the code. With HTTP 200, {"status": 0} gives `kOk`, the same
// with an "err_msg" gives `kRefusedInWords`, and {"status": "0"} gives `kNoStatus`, since a status
// in quotes is no number.
int getCodeFromResponse(const HttpResponse& response, json& reply) {
    if (response.code != kHttpOk) {
        engine::log::warn("error---> response status is:{}   message:{}", response.code, response.error);
        // A refusal by HTTP status may still say why, which the player is to read.
        if (!js::parse(response.body, reply) || !reply.is_object()) reply = nullptr;
        // The HTTP error outranks the body: a 500 whose body says "status": 0 still counts as
        // failed, and so is not cached.
        return HttpManager::kTransportFailed;
    }
    // Callers index the reply by name, which only an object or null allows.
    if (!js::parse(response.body, reply) || !reply.is_object()) reply = nullptr;
    const json& status = js::member(reply, "status");
    if (!status.is_number()) return HttpManager::kNoStatus;
    const int code = js::asInt(status);
    return code == HttpManager::kOk && givesRefusalWords(reply) ? HttpManager::kRefusedInWords : code;
}

void showLoggedInElsewhere() {
    CommonPopScreen::getInstance()->updateInfoConfirmLayer(LL("yididenglu"), CommonPopScreen::TYPE_CONFIRM,
                                                           [](CommonPopScreen::EventType event) {
                                                               if (event == CommonPopScreen::EVENT_CONFIRM)
                                                                   engine::Director::getInstance()->end();
                                                           });
}

/// A read of the game's own accord that the service refused with the token that it went under, as one that an
/// intermediary's yes named, goes again under the token of the login made again, as the player asked for none of it
/// and what it fills shows nothing otherwise; its refusal stays out of the callback's reach.
HttpManager::JsonCallback againUnderTheNextToken(std::function<void()> resend, HttpManager::JsonCallback callback) {
    // The token is noted when the wrapper is made, before the post goes out, because a login may
    // replace `qvData->playerToken` before the reply comes.
    return [sentUnder = qvData->playerToken, resend = std::move(resend),
            callback = std::move(callback)](const ServiceReply& reply) {
        // When no new login takes up the resend, the refusal goes on to the callback like any
        // other reply.
        if (online::refusesTheToken(reply.answer()) && online::afterTheLoginAgain(sentUnder, resend)) return;
        if (callback) callback(reply);
    };
}

}  // namespace

const ServiceReply& ServiceReply::notSent() {
    // A `ServiceReply` holds its body by reference, so the null it refers to has to live as long
    // as the static reply.
    static const json nothing;
    static const ServiceReply reply(HttpManager::kTransportFailed, ServiceAnswer(), nothing);
    return reply;
}

HttpManager* HttpManager::getInstance() {
    return &engine::immortal<HttpManager>();
}

// The setting is read once, here; a later change to it reaches this object only through
// `setServerAddress`.
HttpManager::HttpManager() : serverAddress_(settings::get(settings::kCommunityHost)) {}

bool HttpManager::postJson(const std::string& path, json body, JsonCallback callback, std::string host,
                           Withheld withheld, Wait wait) {
    if (!hasToken()) {
        // An attended post without a token ends here with false and no callback. An unattended one
        // may be queued with all its arguments, and starts over from the top once the login is
        // there.
        return wait == Wait::Unattended &&
               online::afterTheOwedLogin([this, path, body, callback = std::move(callback), host, withheld]() mutable {
                   engine::log::info("{} goes with the login that the start owed", path);
                   postJson(path, std::move(body), std::move(callback), std::move(host), std::move(withheld),
                            Wait::Unattended);
               });
    }
    // Only the main API's host is swapped. The resend below captures the swapped host, and passing
    // through this line again leaves it as it is.
    if (isTestServer() && host == settings::get(settings::kApiHost)) host = settings::get(settings::kApiTestHost);
    // This form alone signs the body as it was before the verify token went in.
    const std::string signature = getSignature(path, body);
    // The copy of the body is taken before "playerToken" goes in, so a resend signs a clean body
    // and fills in the token of the new login. It also holds the callback still unwrapped, so that
    // each round wraps it once instead of nesting wrappers.
    if (wait == Wait::Unattended) {
        // Made before the call, so that it holds the callback before the callback moves into it.
        auto resend = [this, path, body, callback, host, withheld] {
            postJson(path, body, callback, host, withheld, Wait::Unattended);
        };
        callback = againUnderTheNextToken(std::move(resend), std::move(callback));
    }
    // Three values are at work in one post: the body's "playerToken" is the verify token, the
    // "token" header carries `qvData->playerToken`, and the signature covers `token_`.
    setMember(body, "playerToken", qvData->getVerifyToken());
    const std::string package = funConst ? funConst->PackageName : "";
    return createHttpPost(addressOf(host, path), body, apiHeaders(package, signature, true), std::move(callback),
                          std::move(withheld), wait == Wait::Attended);
}

bool HttpManager::postJsonNew(const std::string& url, json body, JsonCallback callback, std::string_view checkText,
                              Withheld withheld, Posting posting) {
    return postSigned(url, std::move(body), std::move(callback), checkText, std::move(withheld), false, posting);
}

bool HttpManager::postJsonUnattended(const std::string& url, json body, JsonCallback callback) {
    // No `Withheld` is passed, so a reply of `kSilent` or `kLoggedInElsewhere` reaches nobody on
    // the caller's side.
    return postSigned(url, std::move(body), std::move(callback), {}, {}, true);
}

bool HttpManager::postSigned(const std::string& url, json body, JsonCallback callback, std::string_view checkText,
                             Withheld withheld, bool unattended, Posting posting) {
    // Guards the package name below: without `funConst` it is read from `gameHallConst`, which
    // hall mode proves to be there.
    if (!funConst && !isHallMode()) return false;
    if (!hasToken()) {
        // The check text is copied into a string, because the caller's view may be gone by the
        // time the login arrives. `posting` is not carried along; the one caller that posts
        // unattended leaves it `Plain`.
        return unattended && online::afterTheOwedLogin([this, url, body, callback = std::move(callback),
                                                        check = std::string(checkText), withheld]() mutable {
                   engine::log::info("{} goes with the login that the start owed", url);
                   postSigned(url, std::move(body), std::move(callback), check, std::move(withheld), true);
               });
    }
    if (unattended) {
        auto resend = [this, url, body, callback, check = std::string(checkText), withheld] {
            postSigned(url, body, callback, check, withheld, true);
        };
        callback = againUnderTheNextToken(std::move(resend), std::move(callback));
    }
    const std::string package = funConst ? funConst->PackageName : gameHallConst->moduleName;
    // `checkText` is appended straight after the platform, so it has to bring its own "&": package
    // "p", token "t", platform "a" and "&gkid=3" hash
    // "gamePackage=p&gameToken=t&platform=a&gkid=3".
    setMember(body, "validateCode",
              ChessMD5::ToKqMD5(fmt::format("gamePackage={}&gameToken={}&platform={}{}", package, qvData->playerToken,
                                            platformName(), checkText)));
    setMember(body, "playerToken", qvData->getVerifyToken());
    // Signed after both members went in, so the signature covers the very body that is sent; a
    // member added later would break the match. The whole address is signed here, where `postJson`
    // signs the path alone.
    return createHttpPost(url, body, apiHeaders(package, getSignature(url, body), true), std::move(callback),
                          std::move(withheld), !unattended, posting);
}

bool HttpManager::postJsonWithoutToken(const std::string& url, json body, JsonCallback callback,
                                       std::string_view checkText, bool asNoLogin, Wait wait) {
    // In hall mode this takes `PackageName`, where `postSigned` takes `moduleName`. With neither
    // configuration the name is empty and the post still goes out.
    const std::string package = funConst ? funConst->PackageName : gameHallConst ? gameHallConst->PackageName : "";
    setMember(body, "validateCode",
              ChessMD5::ToKqMD5(fmt::format("gamePackage={}&platform={}{}", package, platformName(), checkText)));
    const std::string signature = getSignature(url, asNoLogin ? std::string() : token_, body);
    return createHttpPost(url, body, apiHeaders(package, signature, false), std::move(callback), {},
                          wait == Wait::Attended);
}

bool HttpManager::postJson_getprofile(const std::string& path, const json& body, JsonCallback callback, float maxAge,
                                      std::string host, Wait wait) {
    // Without a token this fails at once even for an unattended read; nothing is queued for a
    // later login.
    if (!hasToken()) return false;
    // An empty host counts as the community host here, so on a test server an address set by
    // `setServerAddress` is passed over.
    if (isTestServer() && (host.empty() || host == settings::get(settings::kCommunityHost)))
        host = settings::get(settings::kCommunityTestHost);
    const std::string url = addressOf(host, path);

    // Has to form the same key as `createHttpPost`, address plus dumped body, or a stored reply
    // would not be found. That works because this post adds nothing to its body.
    const auto stored = getDataFromLocalStorage(cacheKeyOf(url + js::dump(body)), maxAge);
    // A stored entry that is no JSON object is passed over, and the request goes out as if nothing
    // were stored.
    if (json reply; stored && js::parse(*stored, reply) && reply.is_object()) {
        if (callback) callback(ServiceReply(kOk, ServiceAnswer::kept(reply), reply));
        return true;
    }
    return createHttpPost(url, body, communityHeaders(getSignature(path, body)), std::move(callback), {},
                          wait == Wait::Attended);
}

void HttpManager::getData(const std::string& path, DataCallback callback, float maxAge, const std::string& host) {
    // An empty path ends without a word to the callback, unlike the refusal below.
    if (path.empty()) return;
    if (!keepsOrigin(addressOf(host, ""), path)) {
        engine::log::warn("refused a download path that leaves its host: {}", path);
        return callback(kTransportFailed, "", 0);
    }
    const std::string url = addressOf(host, path);
    // Downloads are stored under the bare address without the token, so accounts on one device
    // share them. The stored bytes already end in the zero that the length counts.
    if (const auto stored = getDataFromLocalStorage(url, maxAge))
        return callback(kOk, stored->data(), std::ssize(*stored));

    send({.url = url, .headers = communityHeaders(getSignature(path, nullptr))},
         [url, callback = std::move(callback)](const HttpResponse& response) {
             if (response.code != kHttpOk) {
                 engine::log::warn("error---> response status is:{}", response.code);
                 return callback(kTransportFailed, "", 0);
             }
             // The zero is added before storing, so a cached answer has the same shape as a fresh
             // one: a body of 3 bytes is handed over with length 4 both times.
             const std::string bytes = response.body + '\0';
             HttpCacheManager::getInstance()->setItem(url, bytes);
             callback(kOk, bytes.data(), std::ssize(bytes));
         });
}

void HttpManager::deleteDataLocalStorage(const std::string& key) {
    // Downloads are stored under the plain key and posts under the key with the token's hash, so
    // both are removed. For a post, `key` is the address followed by the dumped body, and only the
    // current token's entry goes.
    HttpCacheManager::getInstance()->removeItem(key);
    HttpCacheManager::getInstance()->removeItem(cacheKeyOf(key));
}

std::string HttpManager::addressOf(const std::string& host, const std::string& path) const {
    return (host.empty() ? serverAddress_ : host) + path;
}

std::string HttpManager::getSignature(const std::string& path, const json& body) const {
    return getSignature(path, token_, body);
}

std::string HttpManager::getSignature(const std::string& path, const std::string& token, const json& body) {
    // A null body adds nothing to the signed text, which is how a download is signed. Path "/a"
    // with token "t" gives "/at", then the dumped body, then the salt.
    return sha256Hex(path + token + (body.is_null() ? "" : js::dump(body)) + settings::get(settings::kRequestSignSalt));
}

std::vector<std::string> HttpManager::apiHeaders(const std::string& package, const std::string& signature,
                                                 bool withToken) const {
    std::vector<std::string> headers{"gamepackage: " + package, "platform: " + platformName(),
                                     "signature: " + signature, kContentType};
    if (withToken) headers.insert(headers.begin(), "token: " + qvData->playerToken);
    return headers;
}

std::vector<std::string> HttpManager::communityHeaders(const std::string& signature) const {
    return {"signature: " + signature, "token: " + token_, kContentType};
}

// A post's reply belongs to one account, so the next player on this device must not get it.
std::string HttpManager::cacheKeyOf(const std::string& requestKey) const {
    return requestKey + sha256Hex(token_);
}

std::optional<std::string> HttpManager::getDataFromLocalStorage(const std::string& key, float maxAge) {
    if (maxAge == kNoCache) return std::nullopt;
    auto entry = HttpCacheManager::getInstance()->getItem(key);
    if (!entry) return std::nullopt;
    // `storedTime` is in seconds and the clock in milliseconds: stored at 100 and read at 160500
    // ms gives an age of 60.5 seconds, too old for a `maxAge` of 60 but not for 61.
    const double age = static_cast<double>(engine::Clock::nowMillis() - entry->storedTime * 1000) / 1000;
    // `kAnyAge` is -1, which an ordinary age would exceed, so it has to be excepted from the
    // comparison.
    if (maxAge != kAnyAge && age >= maxAge) return std::nullopt;
    return std::move(entry->data);
}

bool HttpManager::createHttpPost(const std::string& url, const json& body, std::vector<std::string> headers,
                                 JsonCallback callback, Withheld withheld, bool spinner, Posting posting) {
    const std::string text = js::dump(body);
    // The same post signed otherwise, as by no login where the one out is signed with a token, is another request.
    std::string requestKey = url + text;
    // Taken before the headers join `requestKey`, since a lookup knows only address and body. It
    // is also fixed before sending, so a token that changes meanwhile cannot file this reply under
    // another account.
    const std::string cacheKey = cacheKeyOf(requestKey);
    for (const std::string& header : headers) requestKey += '\n' + header;
    if (!inFlight_.insert(requestKey).second) return false;
    // Drawn once the same post is known not to be out, and left out of what names it there.
    const std::string purchaseKey = posting == Posting::Purchase ? online::freshPurchaseKey() : std::string();
    if (!purchaseKey.empty()) headers.push_back(online::purchaseKeyHeader(purchaseKey));

    send(
        {HttpRequest::Method::Post, url, body.is_null() ? "" : text, std::move(headers)},
        [this, requestKey, cacheKey, purchaseKey, callback = std::move(callback),
         withheld = std::move(withheld)](const HttpResponse& response) {
            json reply;
            const int code = getCodeFromResponse(response, reply);
            // Read while `reply` still holds what came, because the next step may clear it.
            ServiceAnswer answer = ServiceAnswer::read(response, reply);
            // Whatever a peer that is not the service sent stays out of the callback's reach.
            if (!answer.answered()) reply = nullptr;
            online::noteServiceReached(answer.reached());
            engine::log::debug("response url: {}  code is:{}, {} bytes", response.request.url, code,
                               response.body.size());
            if (code == kOk) HttpCacheManager::getInstance()->setItem(cacheKey, js::dump(reply));
            if (code == kLoggedInElsewhere)
                showLoggedInElsewhere();
            else if (code != kSilent && callback)
                callback(ServiceReply(code, std::move(answer), reply, purchaseKey));
            // Runs for exactly the two codes that kept the callback from running, so a caller can
            // undo what it set up for the answer.
            if (withheld && (code == kLoggedInElsewhere || code == kSilent)) withheld();
            // Erased last, so an identical post made from inside the callback is still turned away
            // as a duplicate.
            inFlight_.erase(requestKey);
        },
        spinner);
    return true;
}

void HttpManager::send(HttpRequest request, std::function<void(const HttpResponse&)> onReply, bool spinner) {
    request.connectTimeoutSeconds = online::kConnectSeconds;
    request.readTimeoutSeconds = online::kReadSeconds;
    engine::HttpClient::send(std::move(request), [onReply = std::move(onReply), spinner](const HttpResponse& response) {
        // Closed before the reply is handled, so that a post started by the callback can raise the
        // spinner again without this one taking it down.
        if (spinner) WaitingView::getInstance()->close();
        onReply(response);
    });
    if (spinner) WaitingView::getInstance()->show();
}
