/*
 * Keeps the list of exclamation marks on screen and makes two requests whose replies decide what
 * is new to the player. The public notice is fetched behind a spinner and counted in UserDefault,
 * so that one text is announced a limited number of times. The activity request runs quietly and
 * hands its parsed answer to the model, which records the claimable bonuses. Removing a mark also
 * records its code as seen.
 */
#include "ui/common/NotificationController.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/JavaBridge.h"
#include "core/JsonAccess.h"
#include "core/Settings.h"
#include "data/ChessData.h"
#include "net/FormPost.h"
#include "net/HttpManager.h"
#include "net/StatConfig.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/net/HttpClient.h"
#include "platform/engine/system/Base64.h"
#include "platform/engine/system/Log.h"
#include "platform/engine/system/UserDefault.h"
#include "ui/common/WaitingView.h"

using engine::HttpRequest;
using engine::HttpResponse;
using engine::UserDefault;

namespace {

constexpr const char* kNoticeKey = "notice_data";
constexpr const char* kNoticeCountKey = "notice_counts";
constexpr int kAnnouncementsOfANotice = 2, kConnectSeconds = 6, kApiVersion = 1;
constexpr size_t kLongestActivityReply = 99999;

// The spinner closes before the reply is looked at, whether the request succeeded or failed, so a
// handler may return early without leaving it up.
void sendWithSpinner(HttpRequest request, engine::HttpClient::Callback onReply) {
    WaitingView::getInstance()->show();
    engine::HttpClient::send(std::move(request), [onReply = std::move(onReply)](const HttpResponse& response) {
        WaitingView::getInstance()->close();
        onReply(response);
    });
}

}  // namespace

NotificationController* NotificationController::getInstance() {
    return &engine::immortal<NotificationController>();
}

// One list for all, reachable without an instance because a view's destructor takes itself out of
// it. It holds plain pointers and keeps no view alive.
std::vector<NotificationView*>& NotificationController::views() {
    return engine::immortal<std::vector<NotificationView*>>();
}

void NotificationController::addNotificationView(NotificationView* view) {
    // Null and a view already listed are ignored, so a screen may register its mark twice.
    if (view && !isNotificationView(view)) views().push_back(view);
}

bool NotificationController::isNotificationView(const NotificationView* view) const {
    return std::ranges::count(views(), view) > 0;
}

void NotificationController::removeNotificationView(NotifyCode code) {
    // Walks a copy, since the loop erases from the list itself.
    for (NotificationView* view : std::vector(views())) {
        if (!view->isCode(code)) continue;
        // Erased before it is detached: detaching may destroy the view, and its destructor's own
        // erase then simply finds nothing.
        std::erase(views(), view);
        view->removeFromParentAndCleanup();
    }
    // Recorded even if no view carried the code.
    model.setNotification(code, NotificationModel::kSeen);
}

std::string NotificationController::publicNoticeUrl() {
    return fmt::format("{}/notice?platform={}&version={}&gamepackage={}",
                       HttpManager::getInstance()->getServerAddress(),
                       statGetDeviceParams(StatDeviceParamType::Platform),
                       statGetDeviceParams(StatDeviceParamType::VersionName), online::packageName());
}

void NotificationController::httpGetPublicNotice(std::function<void()> announce) {
    HttpRequest request;
    request.url = publicNoticeUrl();
    request.connectTimeoutSeconds = kConnectSeconds;
    sendWithSpinner(std::move(request), [announce = std::move(announce)](const HttpResponse& response) {
        // A failed request leaves the stored text and count alone, so it uses up no announcement.
        if (!response.succeeded()) return;
        // The appended zero byte is part of the stored form. Without it, notices saved earlier
        // would no longer compare equal and would be announced afresh.
        const std::string notice = engine::base64Encode(response.body + '\0');
        // A changed text starts again from 0. For one unchanged notice, the first reply finds 0
        // and stores 1, the second finds 1 and stores 2, and the third finds 2 and stops before
        // announcing.
        const int announced = notice == UserDefault::getString(kNoticeKey) ? UserDefault::getInt(kNoticeCountKey) : 0;
        if (announced >= kAnnouncementsOfANotice) return;
        if (announce) announce();
        UserDefault::setString(kNoticeKey, notice);
        UserDefault::setInt(kNoticeCountKey, announced + 1);
    });
}

void NotificationController::httpGetActivityData() {
    if (qvData->isTestServer()) return;
    HttpRequest request;
    request.method = HttpRequest::Method::Post;
    request.url = settings::url(settings::kShareHost, "/getmyactivity");
    // The share service knows the player by the device's account id, as its other calls name him: the login's token
    // is a secret of the game's own service, and goes to no other.
    const StatConfig* client = StatConfig::getInstance();
    // With no client the token header is still sent, with nothing after the colon.
    request.headers = {"Content-Type: application/json",
                       std::string("token:") + (client ? client->getAccountName() : "")};
    request.body = js::dump(nlohmann::json{{"api_version", kApiVersion},
                                           {"package_name", online::packageName()},
                                           {"platform_name", statGetDeviceParams(StatDeviceParamType::Platform)},
                                           {"version", statGetDeviceParams(StatDeviceParamType::VersionName)}});
    // Asked of its own accord as a login ends, beside the screen that the login opens: quietly, as the player waits on
    // none of it and that screen answers his taps meanwhile.
    engine::HttpClient::send(std::move(request), [this](const HttpResponse& response) {
        engine::log::debug("Http status code:{}", response.code);
        if (!response.succeeded()) return engine::log::info("response failed,error buffer:{}", response.error);
        // Measured in bytes before parsing: 99999 still passes, 100000 is dropped.
        if (response.body.size() > kLongestActivityReply)
            return engine::log::warn("response body too long={}", response.body.size());
        // The model is touched only when parsing succeeds, so a broken reply keeps the earlier
        // bonus indexes.
        if (nlohmann::json answer; js::parse(response.body.c_str(), answer)) model.activityData(answer);
    });
}
