#include "net/LoginRefusal.h"

#include <json/value.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "net/FormPost.h"
#include "net/ServiceAnswer.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/net/HttpClient.h"
#include "platform/engine/system/Log.h"

namespace online {
namespace {

constexpr int kHttpForbidden = 403;
/// The service's own words for a token that it does not know.
constexpr const char* kUnknownToken = "unknown token";

struct RefusedLogin {
    std::string token;
};

/// The token of the last login that a service refused.
std::string& refusedToken() {
    return engine::immortal<RefusedLogin>().token;
}

/// The login that the run owes, and the calls that wait for it.
struct OwedLogin {
    enum class Stage { NotBegun, Owed, UnderWay, Ended };
    Stage stage = Stage::NotBegun;
    bool loggedIn = false;
    std::vector<std::function<void(bool)>> waiting;
};

OwedLogin& owedLogin() {
    return engine::immortal<OwedLogin>();
}

bool carries(const engine::HttpRequest& request, const std::string& token) {
    const auto holds = [&token](const std::string& text) { return text.find(token) != std::string::npos; };
    return holds(request.body) || std::ranges::any_of(request.headers, holds);
}

/// Whether the service refused the call for want of the login that is being made or has just brought a token: a call
/// without a token, or with one from before it.
bool waitsForTheLogin(const engine::HttpResponse& response) {
    const OwedLogin& login = owedLogin();
    const bool waitable =
        login.stage == OwedLogin::Stage::UnderWay || (login.stage == OwedLogin::Stage::Ended && login.loggedIn);
    if (!waitable || response.code != kHttpForbidden || !qvData) return false;
    Json::Value answer;
    if (!js::parse(response.body, answer) || reasonOf(answer) != kUnknownToken) return false;
    const std::string& token = qvData->playerToken;
    if (login.stage == OwedLogin::Stage::Ended) return !token.empty() && !carries(response.request, token);
    return token.empty() || !carries(response.request, token);
}

/// The scheme, host and port of an address.
std::string_view hostOf(std::string_view url) {
    const size_t scheme = url.find("://");
    const size_t path = url.find('/', scheme == url.npos ? 0 : scheme + 3);
    return url.substr(0, path);
}

}  // namespace

bool refusesTheLogin(const engine::HttpResponse& response) {
    if (response.code != kHttpForbidden || !qvData) return false;
    const std::string& token = qvData->playerToken;
    if (token.empty() || token == refusedToken()) return false;
    Json::Value answer;
    if (!js::parse(response.body, answer) || reasonOf(answer) != kUnknownToken) return false;
    if (!carries(response.request, token)) return false;
    refusedToken() = token;
    return true;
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

void loginOwed() {
    OwedLogin& login = owedLogin();
    if (login.stage == OwedLogin::Stage::NotBegun) login.stage = OwedLogin::Stage::Owed;
}

void loginBegun() {
    OwedLogin& login = owedLogin();
    if (login.stage == OwedLogin::Stage::NotBegun || login.stage == OwedLogin::Stage::Owed)
        login.stage = OwedLogin::Stage::UnderWay;
}

void loginEnded(bool loggedIn) {
    OwedLogin& login = owedLogin();
    if (login.stage != OwedLogin::Stage::UnderWay) return;
    login.stage = OwedLogin::Stage::Ended;
    login.loggedIn = loggedIn;
    for (const auto& then : std::exchange(login.waiting, {})) then(loggedIn);
}

bool afterTheOwedLogin(std::function<void()> send) {
    OwedLogin& login = owedLogin();
    if (login.stage != OwedLogin::Stage::Owed && login.stage != OwedLogin::Stage::UnderWay) return false;
    login.waiting.push_back([send = std::move(send)](bool loggedIn) {
        if (loggedIn) send();
    });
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
        if (login.stage == OwedLogin::Stage::Ended) return again(login.loggedIn);
        login.waiting.push_back(again);
    });
}

}  // namespace online
