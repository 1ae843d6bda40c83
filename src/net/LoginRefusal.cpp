#include "net/LoginRefusal.h"

#include <json/value.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <string_view>

#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "net/FormPost.h"
#include "net/ServiceAnswer.h"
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
    const auto carries = [&token](const std::string& text) { return text.find(token) != std::string::npos; };
    if (!carries(response.request.body) && std::ranges::none_of(response.request.headers, carries)) return false;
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

}  // namespace online
