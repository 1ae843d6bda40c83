#include "net/LoginRefusal.h"

#include <json/value.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/ChessMD5.h"
#include "core/JsonAccess.h"
#include "core/Settings.h"
#include "data/ChessData.h"
#include "net/FormPost.h"
#include "net/ServiceAnswer.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/net/HttpClient.h"
#include "platform/engine/scene/Node.h"
#include "platform/engine/system/Log.h"

namespace online {
namespace {

constexpr int kHttpForbidden = 403;

struct RefusedLogins {
    std::set<std::string> tokens;
};

/// The tokens of the logins that the service refused in this run as tokens that it does not know.
std::set<std::string>& refusedTokens() {
    return engine::immortal<RefusedLogins>().tokens;
}

/// The login that the run owes, and what waits for it.
struct OwedLogin {
    enum class Stage { NotOwed, Owed, UnderWay, Made };
    Stage stage = Stage::NotOwed;
    std::function<void()> makeLogin;
    /// The calls that the service refused for want of the try under way: they hear how it ended.
    std::vector<std::function<void(bool)>> waiting;
    /// The reads of the game's own accord: they go once a try brings a token.
    std::vector<std::function<void()>> kept;
};

OwedLogin& owedLogin() {
    return engine::immortal<OwedLogin>();
}

/// The reads that found no service, by name; and those that the service refused in words that may pass, which go on
/// the bars' clock alone.
/// The reads refused under a token that the service did not know, for the login made again.
struct ReadsForTheLoginAgain {
    std::vector<std::function<void()>> kept;
};

struct WaitingReads {
    std::map<std::string, std::function<void()>> reads, onTheClock;
};

std::map<std::string, std::function<void()>>& waitingReads() {
    return engine::immortal<WaitingReads>().reads;
}

std::map<std::string, std::function<void()>>& readsOnTheClock() {
    return engine::immortal<WaitingReads>().onTheClock;
}

/// Whether the run owes its login still: a try may be under way.
bool stillOwed() {
    const OwedLogin::Stage stage = owedLogin().stage;
    return stage == OwedLogin::Stage::Owed || stage == OwedLogin::Stage::UnderWay;
}

/// Sends the reads that wait for the service, and on the bars' clock those that it refused too: each goes once.
void sendDueReads(bool onTheBarsClock) {
    // The login that the run owes reads everything again once it is made; meanwhile a read would only wait for it.
    // Each read goes once from here: one that finds no service again keeps itself again, by its own answer, which no
    // call that hears the service brings, so the reads never send one another round. A refused read's answer is the
    // service's, and would: it goes on the clock alone.
    if (stillOwed()) return;
    std::map<std::string, std::function<void()>> due = std::exchange(waitingReads(), {});
    if (onTheBarsClock) due.merge(std::exchange(readsOnTheClock(), {}));
    for (const auto& [name, read] : due) read();
}

/// How often a shown menu bar tries the owed login again, by the game's clock: a player who waits at the bar sees
/// what the service offers soon after it is back, and a service that stays away costs a try a while.
constexpr float kSecondsBetweenTries = 20;
constexpr const char* kLookForTheService = "lookForTheService";

bool carries(const engine::HttpRequest& request, const std::string& token) {
    const auto holds = [&token](const std::string& text) { return text.find(token) != std::string::npos; };
    return holds(request.body) || std::ranges::any_of(request.headers, holds);
}

/// Whether the service refused the call for want of the login that is being made or has just brought a token: a call
/// without a token, or with one from before it.
bool waitsForTheLogin(const engine::HttpResponse& response) {
    const OwedLogin& login = owedLogin();
    const bool waitable = login.stage == OwedLogin::Stage::UnderWay || login.stage == OwedLogin::Stage::Made;
    if (!waitable || !qvData || !refusesTheToken(response)) return false;
    const std::string& token = qvData->playerToken;
    if (login.stage == OwedLogin::Stage::Made) return !token.empty() && !carries(response.request, token);
    return token.empty() || !carries(response.request, token);
}

/// The scheme, host and port of an address.
std::string_view hostOf(std::string_view url) {
    const size_t scheme = url.find("://");
    const size_t path = url.find('/', scheme == url.npos ? 0 : scheme + 3);
    return url.substr(0, path);
}

}  // namespace

bool refusesTheToken(const engine::HttpResponse& response) {
    if (response.code != kHttpForbidden) return false;
    Json::Value answer;
    return js::parse(response.body, answer) && reasonOf(answer) == kUnknownToken;
}

bool toAnUpdateHostOfItsOwn(const engine::HttpRequest& request) {
    const std::string updates = settings::url(settings::kUpdateHost, "/");
    return hostOf(request.url) == hostOf(updates) && hostOf(updates) != hostOf(addressOf(Endpoint::SetClientResult));
}

bool refusesTheLogin(const engine::HttpResponse& response) {
    if (!qvData) return false;
    const std::string& token = qvData->playerToken;
    if (token.empty() || refusedTokens().contains(token) || !refusesTheToken(response)) return false;
    if (toAnUpdateHostOfItsOwn(response.request)) return false;
    if (!carries(response.request, token)) return false;
    refusedTokens().insert(token);
    return true;
}

bool refusedAsUnknown(const std::string& token) {
    return !token.empty() && refusedTokens().contains(token);
}

bool answeredByTheService(const engine::HttpResponse& response) {
    if (hostOf(response.request.url) != hostOf(addressOf(Endpoint::SetClientResult))) return false;
    // Only looked at: a file that the host sends, or a page in the service's place, is read by its request, whose
    // reader tells of what it is.
    const size_t first = response.body.find_first_not_of(" \t\r\n");
    if (first == std::string::npos || (response.body[first] != '{' && response.body[first] != '[')) return false;
    nlohmann::json body;
    if (!js::parse(response.body, body) || !(body.is_object() || body.is_array())) return false;
    return ServiceAnswer::read(response, body).answered();
}

bool refusesTheToken(const ServiceAnswer& answer) {
    return answer.answered() && answer.reason() == kUnknownToken;
}

bool verifiedTheToken(const engine::HttpResponse& response, const std::string& token) {
    if (token.empty() || !carries(response.request, token) || refusesTheToken(response)) return false;
    const std::string_view url = response.request.url;
    if (url.substr(0, url.find('?')) != addressOf(Endpoint::GetPlayerInfo) || !answeredByTheService(response))
        return false;
    nlohmann::json body;
    if (!js::parse(response.body, body)) return false;
    // The service binds its verify to the token asked, so that any other verify, as an intermediary gives after a yes
    // that it forged, proves nothing.
    const nlohmann::json& message = js::member(body, "message");
    const std::string verify = js::getString(message, "playerToken");
    return !verify.empty() && js::getString(message, "tokenCheck") == ChessMD5::ToMD5(token + verify);
}

void loginOwed(std::function<void()> makeLogin) {
    // A login that the run made may be owed again: a later one, as after the service forgot the token, that found no
    // service is tried by the same rule.
    if (stillOwed()) return;
    OwedLogin& login = owedLogin();
    login.stage = OwedLogin::Stage::Owed;
    login.makeLogin = std::move(makeLogin);
}

void tryTheOwedLogin() {
    OwedLogin& login = owedLogin();
    if (login.stage != OwedLogin::Stage::Owed || !login.makeLogin) return;
    login.stage = OwedLogin::Stage::UnderWay;
    login.makeLogin();
}

void lookForTheService(engine::Node& bar) {
    tryTheOwedLogin();
    sendDueReads(true);
    // The timer is the bar's, and goes with it. It runs while no login is owed too, as a later login may come to be
    // owed while the bar shows, and a read may come to wait for the service. A key that the bar already uses is
    // replaced: each return to the bar begins the wait anew.
    bar.schedule(
        [&bar](float) {
            if (!bar.isVisible()) return;
            tryTheOwedLogin();
            sendDueReads(true);
        },
        kSecondsBetweenTries, kLookForTheService);
}

void readAgainOnceTheServiceIsBack(const std::string& name, std::function<void()> read) {
    readsOnTheClock().erase(name);
    waitingReads()[name] = std::move(read);
}

void readAgainOnTheBarsClock(const std::string& name, std::function<void()> read) {
    waitingReads().erase(name);
    readsOnTheClock()[name] = std::move(read);
}

void readAnswered(const std::string& name) {
    waitingReads().erase(name);
    readsOnTheClock().erase(name);
}

bool readWaitsForTheService(const std::string& name) {
    return waitingReads().contains(name) || readsOnTheClock().contains(name);
}

void sendTheReadsThatWait() {
    sendDueReads(false);
}

bool loginEnded(bool loggedIn) {
    OwedLogin& login = owedLogin();
    if (!stillOwed() || (!loggedIn && login.stage != OwedLogin::Stage::UnderWay)) return false;
    login.stage = loggedIn ? OwedLogin::Stage::Made : OwedLogin::Stage::Owed;
    for (const auto& then : std::exchange(login.waiting, {})) then(loggedIn);
    if (!loggedIn) return false;
    for (const auto& send : std::exchange(login.kept, {})) send();
    return true;
}

void loginRefusedForGood() {
    if (!stillOwed()) return;
    OwedLogin& login = owedLogin();
    login.stage = OwedLogin::Stage::NotOwed;
    login.makeLogin = {};
    login.kept.clear();
    for (const auto& then : std::exchange(login.waiting, {})) then(false);
}

bool afterTheLoginAgain(const std::string& sentUnder, std::function<void()> send) {
    if (sentUnder.empty()) return false;
    if (!qvData->playerToken.empty() && qvData->playerToken != sentUnder) {
        send();
        return true;
    }
    engine::immortal<ReadsForTheLoginAgain>().kept.push_back(std::move(send));
    return true;
}

bool sendWhatWaitedForTheLoginAgain() {
    const std::vector<std::function<void()>> kept = std::exchange(engine::immortal<ReadsForTheLoginAgain>().kept, {});
    for (const auto& send : kept) send();
    return !kept.empty();
}

bool afterTheOwedLogin(std::function<void()> send) {
    if (!stillOwed()) return false;
    owedLogin().kept.push_back(std::move(send));
    return true;
}

void sendCall(std::function<engine::HttpRequest()> request, std::function<void(const engine::HttpResponse&)> callback) {
    engine::HttpClient::send(request(), [request, callback = std::move(callback)](const engine::HttpResponse& refused) {
        if (!waitsForTheLogin(refused)) return callback(refused);
        // Once: a call that the service refuses again, with the token, hears that refusal.
        const auto again = [request, callback, refused](bool loggedIn) {
            if (!loggedIn) return callback(refused);
            engine::log::info("{} goes again with the login that it waited for", refused.request.tag);
            engine::HttpClient::send(request(), callback);
        };
        OwedLogin& login = owedLogin();
        if (login.stage == OwedLogin::Stage::Made) return again(true);
        login.waiting.push_back(again);
    });
}

}  // namespace online
