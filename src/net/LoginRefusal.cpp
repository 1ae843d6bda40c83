#include "net/LoginRefusal.h"

#include <json/value.h>

#include <algorithm>
#include <string>

#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "net/FormPost.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/net/HttpClient.h"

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

}  // namespace

bool refusesTheLogin(const engine::HttpResponse& response) {
    if (response.code != kHttpForbidden || !qvData) return false;
    const std::string& token = qvData->playerToken;
    if (token.empty() || token == refusedToken()) return false;
    Json::Value answer;
    if (!js::parse(response.body, answer) || reasonOf(answer) != kUnknownToken) return false;
    const auto carries = [&token](const std::string& text) { return text.find(token) != std::string::npos; };
    if (!carries(response.request.body) && std::ranges::none_of(response.request.headers, carries)) return false;
    refusedToken() = token;
    return true;
}

}  // namespace online
