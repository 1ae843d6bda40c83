#include "update/hall/HallRequests.h"

#include "app/JavaBridge.h"
#include "core/Settings.h"
#include "data/ChessData.h"
#include "data/GameHallConst.h"

namespace hall {

std::string apiUrl(std::string_view path) {
    const bool test = qvData && qvData->isTestServer();
    return settings::url(test ? settings::kApiTestHost : settings::kApiHost, path);
}

void postForm(const std::string& url, const std::string& tag, const std::string& body,
              std::function<void(const engine::HttpResponse&)> answer) {
    engine::HttpRequest request;
    request.method = engine::HttpRequest::Method::Post;
    request.url = url;
    request.tag = tag;
    request.body = body.substr(0, body.find('\0'));
    engine::HttpClient::send(std::move(request), std::move(answer));
}

std::string hallForm() {
    return "gamePackage=" + gameHallConst->PackageName + "&platForm=1&appToken=" + qvData->playerToken +
           "&version=" + statGetDeviceParams(StatDeviceParamType::VersionName);
}

}  // namespace hall
