/*
 * Builds and sends the hall's form posts, and keeps the settings that one of them brings back.
 * `hallForm` gives the start of a body, `postForm` sends the finished one, and `storeHallSettings`
 * judges an answer before it replaces what is kept.
 */
#include "update/hall/HallRequests.h"

#include <json/value.h>

#include <nlohmann/json.hpp>

#include "app/JavaBridge.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/GameHallConst.h"
#include "net/ServiceAnswer.h"
#include "net/ServiceTimeouts.h"
#include "platform/engine/system/Log.h"
#include "platform/engine/system/UserDefault.h"
#include "update/GameHallLayer.h"

namespace hall {

void postForm(const std::string& url, const std::string& tag, const std::string& body,
              std::function<void(const engine::HttpResponse&)> answer,
              std::shared_ptr<const engine::Cancellation> givenUp) {
    engine::HttpRequest request;
    request.method = engine::HttpRequest::Method::Post;
    request.url = url;
    request.tag = tag;
    // Without a NUL `find` gives npos, and the whole body goes.
    request.body = body.substr(0, body.find('\0'));
    request.connectTimeoutSeconds = online::kConnectSeconds;
    request.readTimeoutSeconds = online::kReadSeconds;
    request.cancelled = std::move(givenUp);
    engine::HttpClient::send(std::move(request), std::move(answer));
}

bool storeHallSettings(const engine::HttpResponse& answer) {
    Json::Value settings;
    // Whatever a failed parse left behind is cleared, so that no half-read document passes for
    // code 1 below.
    if (!js::parse(answer.body, settings)) settings = Json::Value();
    if (!ServiceAnswer::read(answer, settings).answered() || !answer.succeeded() || js::getInt(settings, "code") != 1)
        return false;
    engine::UserDefault::setString(GameHallLayer::kSettingsKey, answer.body);
    return true;
}

// The form ends without a "&", so a field added to it must begin with one.
std::string hallForm() {
    return "gamePackage=" + gameHallConst->PackageName + "&platForm=1&appToken=" + qvData->playerToken +
           "&version=" + statGetDeviceParams(StatDeviceParamType::VersionName);
}

}  // namespace hall
