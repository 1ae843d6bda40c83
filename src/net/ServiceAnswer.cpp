/*
 * Sorts a service's reply into one of three kinds and picks the words the player reads for it.
 * Each read overload ends in readAs, which tests the status code first, then the body's JSON
 * shape; kept skips both tests. words relies on reason_ being filled only for answered replies.
 */
#include "net/ServiceAnswer.h"

#include <json/value.h>

#include <nlohmann/json.hpp>

#include "app/Localization.h"
#include "core/JsonAccess.h"
#include "net/FormPost.h"
#include "net/LoginRefusal.h"
#include "platform/engine/net/HttpClient.h"
#include "platform/engine/system/Log.h"

namespace {

/// The service answers with an object, or with a list where a request asks for rows alone; a page, a bare string or a
/// number is not its answer.
bool isServiceShape(const Json::Value& value) {
    return value.isObject() || value.isArray();
}

bool isServiceShape(const nlohmann::json& value) {
    return value.is_object() || value.is_array();
}

}  // namespace

template <class J>
ServiceAnswer ServiceAnswer::readAs(const engine::HttpResponse& response, const J& body) {
    ServiceAnswer answer;
    // Code 0 leaves the default kind, Unreachable, whatever the body holds. Other codes aren't
    // judged here: a 500 with a JSON object still counts as Answered.
    if (response.code == 0) return answer;
    if (!isServiceShape(body)) {
        const std::string& url = response.request.url;
        // Logs the URL only up to its query; without a '?', find gives npos and substr keeps it
        // whole.
        engine::log::warn("{} was answered with status {}, but not by the service", url.substr(0, url.find('?')),
                          response.code);
        answer.kind_ = Kind::NotTheService;
        return answer;
    }
    answer.kind_ = Kind::Answered;
    answer.reason_ = online::reasonOf(body);
    return answer;
}

ServiceAnswer ServiceAnswer::read(const engine::HttpResponse& response) {
    nlohmann::json body;
    // Null is neither object nor array, so text that fails to parse ends as NotTheService.
    if (!js::parse(response.body, body)) body = nullptr;
    return read(response, body);
}

ServiceAnswer ServiceAnswer::read(const engine::HttpResponse& response, const nlohmann::json& body) {
    return readAs(response, body);
}

ServiceAnswer ServiceAnswer::read(const engine::HttpResponse& response, const Json::Value& body) {
    return readAs(response, body);
}

ServiceAnswer ServiceAnswer::kept(const nlohmann::json& body) {
    ServiceAnswer answer;
    answer.kind_ = Kind::Answered;
    answer.reason_ = online::reasonOf(body);
    return answer;
}

std::string ServiceAnswer::words(const std::string& networkWords) const {
    // Must precede the next test, which would otherwise show the kUnknownToken reason itself to
    // the player.
    if (answered() && reason_ == online::kUnknownToken) return LL("login_again");
    if (answered() && !reason_.empty()) return reason_;
    return networkWords.empty() ? LL("wanluocuowuqingchongshi") : networkWords;
}
