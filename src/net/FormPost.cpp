#include "net/FormPost.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <random>
#include <set>

#include "app/Localization.h"
#include "core/ChessMD5.h"
#include "core/JsonAccess.h"
#include "core/Settings.h"
#include "data/ChessData.h"
#include "data/EndpointPaths.h"
#include "data/FunctionConst.h"
#include "data/GameHallConst.h"
#include "data/ModConst.h"
#include "net/HttpManager.h"
#include "net/LoginRefusal.h"
#include "net/OwedReceipts.h"
#include "net/ServiceTimeouts.h"
#include "net/StatConfig.h"
#include "platform/engine/Director.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/input/EventDispatcher.h"
#include "platform/engine/system/Log.h"
#include "platform/host/AnalyticsSink.h"
#include "ui/common/CommonPopScreen.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/WaitingView.h"

namespace {

/// Only what would change the form's meaning, so that ordinary values are signed as they stand.
std::string escaped(std::string_view value) {
    std::string text;
    for (const char c : value) {
        if (static_cast<unsigned char>(c) <= ' ' || std::string_view("&=+%").find(c) != std::string_view::npos)
            text += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        else
            text += c;
    }
    return text;
}

}  // namespace

// 128 bits drawn from the system, apart from the game's seeded draws, so that no two purchases of any device share one.
std::string online::freshPurchaseKey() {
    std::random_device device;
    std::string key;
    for (int part = 0; part < 4; ++part) key += fmt::format("{:08x}", device());
    return key;
}

std::string online::purchaseKeyHeader(std::string_view key) {
    return fmt::format("Purchase-Key: {}", key);
}

namespace {

/// Whether the last request that was answered found the service.
bool lastFormReached = true;

/// The purchases of forms that are out, each by its address and its body, which name what it buys and for whom.
struct PurchasesOut {
    std::set<std::string> forms;
};
std::set<std::string>& purchasesOut() {
    return engine::immortal<PurchasesOut>().forms;
}

}  // namespace

FormReply FormReply::from(const engine::HttpResponse& response) {
    FormReply reply;
    reply.transferred = response.succeeded();
    reply.reached = lastFormReached = response.code != 0;
    if (!reply.transferred) {
        engine::log::warn("{} failed with status {}", response.request.tag, response.code);
        js::parse(response.body, reply.refusal);
        reply.answer = ServiceAnswer::read(response, reply.refusal);
        // An error page is nobody's refusal.
        if (!reply.answer.answered()) reply.refusal = Json::Value();
        return reply;
    }
    reply.parsed = js::parse(response.body, reply.json);
    reply.answer = ServiceAnswer::read(response, reply.json);
    // What a peer other than the service sent with a success, a page or JSON that is neither an object nor a list,
    // stays out of the caller's reach, which then reads no answer at all.
    if (!reply.answer.answered()) {
        reply.parsed = false;
        reply.json = Json::Value();
        return reply;
    }
    reply.text = response.body;
    return reply;
}

int FormReply::code() const {
    return js::getInt(json, "code");
}

int FormReply::status() const {
    return js::getInt(json, "status");
}

std::string FormReply::message() const {
    return online::reasonOf(json.isNull() ? refusal : json);
}

FormPost::FormPost(std::string url, std::string tag) : url_(std::move(url)), tag_(std::move(tag)) {}

FormPost::FormPost(Endpoint endpoint, std::string tag) : FormPost(online::addressOf(endpoint), std::move(tag)) {}

FormPost& FormPost::add(std::string_view name, std::string_view value) {
    const bool namesThePlayer = qvData && (name == "gameToken" || name == "token") && value == qvData->playerToken;
    return add(name, value, namesThePlayer ? Value::PlayerToken : Value::AsGiven);
}

FormPost& FormPost::add(std::string_view name, std::string_view value, Value kind) {
    fields_.push_back({std::string(name), std::string(value), kind});
    return *this;
}

FormPost& FormPost::add(std::string_view name, int64_t value) {
    return add(name, std::to_string(value));
}

FormPost& FormPost::addPlayer() {
    return add("gameToken", qvData->playerToken)
        .add("gamePackage", online::packageName())
        .add("platform", qvData->getPlatform());
}

FormPost& FormPost::sign() {
    return add("validateCode", {}, Value::Md5);
}

FormPost& FormPost::signKq() {
    return add("validateCode", {}, Value::KqMd5);
}

FormPost& FormPost::withSpinner() {
    spinner_ = true;
    return *this;
}

FormPost& FormPost::withoutPlayerToken() {
    playerToken_ = false;
    return *this;
}

FormPost& FormPost::asPurchase() {
    purchase_ = true;
    return *this;
}

std::string FormPost::fieldsText() const {
    std::string text;
    for (const Field& field : fields_) {
        const std::string value = field.kind == Value::PlayerToken ? qvData->playerToken
                                  : field.kind == Value::Md5       ? ChessMD5::ToMD5(text)
                                  : field.kind == Value::KqMd5     ? ChessMD5::ToKqMD5(text)
                                                                   : field.value;
        text += fmt::format("{}{}={}", text.empty() ? "" : "&", field.name, escaped(value));
    }
    return text;
}

std::string FormPost::body() const {
    const std::string fields = fieldsText();
    if (!playerToken_) return fields;
    return fmt::format("playerToken={}{}{}", escaped(qvData->getVerifyToken()), fields.empty() ? "" : "&", fields);
}

void FormPost::send(Callback callback) {
    sendWhateverStatus([callback = std::move(callback)](const FormReply& reply) {
        if (reply.status() == HttpManager::kLoggedInElsewhere) return online::showAndQuit(LL("yididenglu"));
        if (reply.status() != HttpManager::kSilent && callback) callback(reply);
    });
}

engine::HttpRequest FormPost::request() const {
    engine::HttpRequest request;
    request.method = engine::HttpRequest::Method::Post;
    request.url = url_;
    request.tag = tag_;
    request.body = body();
    if (!purchaseKey_.empty()) request.headers.push_back(online::purchaseKeyHeader(purchaseKey_));
    request.connectTimeoutSeconds = online::kConnectSeconds;
    request.readTimeoutSeconds = online::kReadSeconds;
    return request;
}

void FormPost::sendWhateverStatus(Callback callback) {
    FormPost form = *this;
    // One intent buys once: the same purchase asked for again while it is out, as by a second tap of its button
    // before the first tap's answer came, is not sent. The first tap's answer tells what became of it.
    std::string out;
    if (purchase_) {
        out = url_ + '\n' + body();
        if (!purchasesOut().insert(out).second) {
            engine::log::info("{}: the same purchase is still out, and goes no second time", tag_);
            return;
        }
        form.purchaseKey_ = online::freshPurchaseKey();
    }
    if (spinner_) WaitingView::getInstance()->show();
    online::sendCall([form] { return form.request(); },
                     [spinner = spinner_, key = form.purchaseKey_, out,
                      callback = std::move(callback)](const engine::HttpResponse& response) {
                         if (!out.empty()) purchasesOut().erase(out);
                         if (spinner) WaitingView::getInstance()->close();
                         FormReply reply = FormReply::from(response);
                         reply.purchaseKey = key;
                         callback(reply);
                     });
}

namespace online {

void postUiEvent(const std::string& name) {
    engine::EventCustom change(name);
    engine::EventDispatcher::getInstance()->dispatchCustomEvent(kUiEvent, &change);
}

std::string addressOf(Endpoint endpoint) {
    if (funConst) return funConst->url(endpoint);
    for (const EndpointPath& slot : kEndpointPaths)
        if (slot.endpoint == endpoint) return apiAddress(slot.path);
    return {};
}

std::string apiAddress(std::string_view path) {
    return settings::url(qvData->isTestServer() ? settings::kApiTestHost : settings::kApiHost, path);
}

std::string packageName() {
    return funConst ? funConst->PackageName : gameHallConst ? gameHallConst->PackageName : "";
}

std::string deviceId() {
    return host::AnalyticsSink::current().deviceId();
}

void showAndQuit(const std::string& text) {
    CommonPopScreen::getInstance()->updateInfoConfirmLayer(text, CommonPopScreen::TYPE_CONFIRM,
                                                           [](CommonPopScreen::EventType event) {
                                                               if (event == CommonPopScreen::EVENT_CONFIRM)
                                                                   engine::Director::getInstance()->end();
                                                           });
}

namespace {

/// How many words of their own that tell the player that the service cannot be reached still show.
int unreachableWordsShowing = 0;

}  // namespace

void sayUnreachable() {
    if (unreachableWordsShowing > 0) return;
    GlobalPrompt::showGlobalPrompt(LL("net_unreachable"));
}

void sayNotSent() {
    if (!serviceWasReached()) return sayUnreachable();
    GlobalPrompt::showGlobalPrompt(LL("wangluocuowuqingchongshi"));
}

void sayUnreachableAs(const std::string& word, float seconds) {
    GlobalPrompt::withdraw(LL("net_unreachable"));
    // Counted off as the toast lets go of it, whether it ends, gives way to the same word or is destroyed with its
    // scene.
    ++unreachableWordsShowing;
    const std::shared_ptr<void> showing(nullptr, [](void*) { --unreachableWordsShowing; });
    GlobalPrompt::showGlobalPrompt(
        word, [showing] {}, seconds);
}

bool serviceWasReached() {
    return lastFormReached;
}

void noteServiceReached(bool reached) {
    lastFormReached = reached;
}

bool heard(const FormReply& reply) {
    if (!reply.reached) sayUnreachable();
    return reply.readable();
}

namespace {

bool isObject(const Json::Value& value) {
    return value.isObject();
}

bool isObject(const nlohmann::json& value) {
    return value.is_object();
}

/// As long as a toast lasts.
constexpr float kToastSeconds = 2;

/// Words that a service gives beside its answer rather than in it.
template <class J>
std::string outerReason(const J& reply) {
    for (const char* name : {"msg", "err_msg", "err_message"})
        if (std::string text = js::getLooseString(reply, name); !text.empty()) return text;
    return {};
}

template <class J>
std::string reasonIn(const J& reply) {
    const J& message = js::member(reply, "message");
    if (!isObject(message)) {
        const std::string text = js::asLooseString(message);
        return text.empty() ? outerReason(reply) : text;
    }
    // Some services wrap their words once more, under a name of their own.
    for (const char* name : {"message", "err_message", "err_msg"})
        if (std::string text = js::getLooseString(message, name); !text.empty()) return text;
    return outerReason(reply);
}

std::string wordsFor(const std::string& reason, const std::string& fallback) {
    if (reason == kUnknownToken) return LL("login_again");
    return !reason.empty() ? reason : !fallback.empty() ? fallback : LL("wangluocuowu");
}

bool reachedAPeer(const FormReply& reply) {
    return reply.reached;
}

bool reachedAPeer(const ServiceReply& reply) {
    return reply.reached();
}

std::string reasonGiven(const FormReply& reply) {
    return reply.message();
}

std::string reasonGiven(const ServiceReply& reply) {
    return reply.answer().reason();
}

/// The one rule by which every screen tells a reply that is no yes, whether it shows the words in a toast of
/// `sayRefused` or in a place of its own by `refusalWords`: a screen's word stands for the service's own refusal
/// without a reason, and never for a page, JSON of another shape, an empty answer or none.
template <class Reply>
std::string wordsOfTheRefusal(const Reply& reply, const std::string& fallback) {
    if (!reachedAPeer(reply)) return LL("net_unreachable");
    if (!refusedByTheService(reply)) return LL("wangluocuowu");
    return wordsFor(reasonGiven(reply), fallback.empty() ? LL("qingqiushibai") : fallback);
}

template <class Reply>
void sayTheRefusal(const Reply& reply, const std::string& fallback, float seconds = kToastSeconds) {
    // The network's need is told once, however many requests found no peer; a token that the service does not know,
    // by the notice of the login that is made again.
    if (!reachedAPeer(reply)) return sayUnreachable();
    if (refusedByTheService(reply) && reasonGiven(reply) == kUnknownToken) return;
    GlobalPrompt::showGlobalPrompt(wordsOfTheRefusal(reply, fallback), {}, seconds);
}

/// Where the screen has no word of its own, the network's failure asks the player to try again.
template <class Reply>
void sayNotGrantedBy(const Reply& reply) {
    if (reachedAPeer(reply) && !refusedByTheService(reply))
        return GlobalPrompt::showGlobalPrompt(LL("wangluocuowuqingchongshi"));
    sayTheRefusal(reply, LL("qingqiushibai"));
}

/// What a purchase that may have gone through owes beside the purse.
enum class Owing { Nothing, Goods };

std::string purchaseKeyOf(const FormReply& reply) {
    return reply.purchaseKey;
}

std::string purchaseKeyOf(const ServiceReply& reply) {
    return reply.purchaseKey();
}

/// What the read of the purse after a purchase says of the purchase of its key: "made", "notMade", or nothing, where
/// no word of the service's on it came.
std::string purchaseOutcomeIn(const FormReply& read) {
    return read.parsed ? js::getString(read.json, "purchase") : std::string();
}

/// Asks the service's records after the purchase of `key` of the account of `player` again, where neither the
/// purchase's answer nor the read of the purse after it (`read`) brought the service's word on it, so that the player
/// hears whether it was made: the word that it may have gone through is no last word. The read goes once the service
/// is back, as the next call hears it, or on the bars' clock where the service answered it with no word on the
/// purchase, as a busy service refuses; it goes under no other account.
void askAfterThePurchaseAgain(const std::string& key, const std::string& player, std::function<void()> reread,
                              const FormReply& read) {
    const auto ask = [key, player, reread] {
        if (player != qvData->playerToken) return;
        StatConfig::getInstance()->downloadPayRecoder(
            player,
            [reread](const FormReply&, bool taken) {
                if (taken && reread) reread();
            },
            key,
            [key, player, reread](const FormReply& again) {
                const std::string outcome = purchaseOutcomeIn(again);
                if (outcome.empty()) return askAfterThePurchaseAgain(key, player, reread, again);
                GlobalPrompt::showGlobalPrompt(
                    LL(outcome == "notMade" ? "purchase_not_made_once_back" : "purchase_made_once_back"));
            });
    };
    const std::string name = "purchase " + key;
    if (read.readable())
        readAgainOnTheBarsClock(name, ask);
    else
        readAgainOnceTheServiceIsBack(name, ask);
}

template <class Reply>
void sayPurchaseUnheardBy(const Reply& reply, const std::string& refused, const std::string& unheard,
                          std::function<void()> reread, Owing owing = Owing::Nothing) {
    if (refusedByTheService(reply)) return sayTheRefusal(reply, refused);
    // What the service owes of a purchase comes by itself; the mall's goods wait in it, and under the older menu bar,
    // which has no mall, in its Offers.
    const char* kind = owing == Owing::Goods ? "owed_purchase_unheard"
                       : modConst->OLD_UI    ? "older_purchase_unheard"
                                             : "purchase_unheard";
    const std::string word = unheard.empty() ? LL(kind) : unheard;
    // A purchase named by its key waits for the read of the records, which says whether the service made it, so that
    // the player reads one word of it, never one that the next takes back.
    const std::string key = purchaseKeyOf(reply);
    if (key.empty()) GlobalPrompt::showGlobalPrompt(word);
    if (owing == Owing::Goods) {
        owed_receipts::resend();
        qvData->getPlayerCreditsItemList();
    }
    const auto told = [word, key, player = qvData->playerToken, reread](const FormReply& read) {
        const std::string outcome = purchaseOutcomeIn(read);
        GlobalPrompt::showGlobalPrompt(outcome == "notMade" ? LL("purchase_not_made") : word);
        if (outcome.empty()) askAfterThePurchaseAgain(key, player, reread, read);
    };
    StatConfig::getInstance()->downloadPayRecoder(
        qvData->playerToken,
        [reread](const FormReply&, bool taken) {
            if (taken && reread) reread();
        },
        key, key.empty() ? std::function<void(const FormReply&)>() : told);
}

}  // namespace

std::string reasonOf(const Json::Value& reply) {
    return reasonIn(reply);
}

std::string reasonOf(const nlohmann::json& reply) {
    return reasonIn(reply);
}

std::string refusalWords(const Json::Value& reply, const std::string& fallback) {
    return wordsFor(reasonOf(reply), fallback);
}

std::string refusalWords(const nlohmann::json& reply, const std::string& fallback) {
    return wordsFor(reasonOf(reply), fallback);
}

std::string refusalWords(const FormReply& reply, const std::string& fallback) {
    return wordsOfTheRefusal(reply, fallback);
}

std::string refusalWords(const ServiceReply& reply, const std::string& fallback) {
    return wordsOfTheRefusal(reply, fallback);
}

std::string refusalWords(const FormReply& reply, const std::string& fallback, const std::string& unheard) {
    return refusedByTheService(reply) ? wordsOfTheRefusal(reply, fallback) : unheard;
}

void sayRefused(const FormReply& reply, const std::string& fallback) {
    sayTheRefusal(reply, fallback);
}

void sayRefused(const ServiceReply& reply, const std::string& fallback) {
    sayTheRefusal(reply, fallback);
}

void sayRefused(const ServiceReply& reply, const std::string& fallback, float seconds) {
    sayTheRefusal(reply, fallback, seconds);
}

bool refusedByTheService(const ServiceReply& reply) {
    if (!reply.answered()) return false;
    const nlohmann::json& body = reply.body();
    return !reply.answer().reason().empty() || js::member(body, "status").is_number_integer() ||
           js::member(body, "code").is_number_integer();
}

bool refusedByTheService(const FormReply& reply) {
    if (!reply.readable()) return false;
    // A call turned away for want of a login, which the network kept from the service, heard no word of the service's
    // on the request itself: the player hears of the network (the login's own rule, `online::sendCall`, reads the same
    // reason).
    if (!reply.transferred && reply.message() == kUnknownToken) return false;
    const Json::Value& body = reply.json.isNull() ? reply.refusal : reply.json;
    return !reply.message().empty() || js::member(body, "code").isInt() || js::member(body, "status").isInt();
}

void sayNotGranted(const ServiceReply& reply) {
    sayNotGrantedBy(reply);
}

void sayNotGranted(const FormReply& reply) {
    sayNotGrantedBy(reply);
}

void sayPurchaseUnheard(const FormReply& reply, const std::string& refused, const std::string& unheard,
                        std::function<void()> reread) {
    sayPurchaseUnheardBy(reply, refused, unheard, std::move(reread));
}

void sayPurchaseUnheard(const ServiceReply& reply, const std::string& refused, const std::string& unheard,
                        std::function<void()> reread) {
    sayPurchaseUnheardBy(reply, refused, unheard, std::move(reread));
}

void sayOwingPurchaseUnheard(const FormReply& reply, const std::string& refused, std::function<void()> reread,
                             const std::string& unheard) {
    sayPurchaseUnheardBy(reply, refused, unheard, std::move(reread), Owing::Goods);
}

void sayOwingPurchaseUnheard(const ServiceReply& reply, const std::string& refused, std::function<void()> reread,
                             const std::string& unheard) {
    sayPurchaseUnheardBy(reply, refused, unheard, std::move(reread), Owing::Goods);
}

}  // namespace online
