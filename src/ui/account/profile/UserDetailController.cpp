/*
 * Shows one player's profile, his own when `playerId_` is 0. Each showing first puts up
 * placeholders and the head pictures, then fills in the texts when the service or the cache
 * answers. The id has to be set before `show`, because `refresh` reads it for the pictures and the
 * request.
 */
#include "ui/account/profile/UserDetailController.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/Localization.h"
#include "core/JsonAccess.h"
#include "net/HttpManager.h"
#include "net/StatConfig.h"
#include "platform/widgets/Widgets.h"
#include "screens/classic/menu/MenuBarView_yv.h"
#include "screens/classic/menu/PlayerPlate.h"

namespace {

// In seconds.
constexpr float kProfileMaxAge = 120;
constexpr const char* kDefaultAvatar = "img/avatar/1.png";
constexpr const char* kDefaultFrame = "img/avatar_frame/1.png";

}  // namespace

void UserDetailController::build() {
    openOn("UserDetail.csb");
    onClick("Button_close", [this] { show(false); });
}

void UserDetailController::refresh() {
    const bool own = playerId_ == 0;
    part("Text_whose")->setText(LL(own ? "profile_own" : "profile_other"));
    const menu::HeadPictures head = own ? menu::headPictures() : menu::HeadPictures{kDefaultAvatar, kDefaultFrame, ""};
    // Avatar and frame fall back separately, so a chosen avatar can stand in the default frame.
    part("Image_head")->setIcon(head.avatar.empty() ? kDefaultAvatar : head.avatar);
    part("Image_frame")->setIcon(head.frame.empty() ? kDefaultFrame : head.frame);
    setText("Text_name", LL("profile_loading"));
    setText("Text_id", "");
    setText("Text_vip", "");

    // The player's own request names no id.
    const nlohmann::json body = own ? nlohmann::json::object() : nlohmann::json{{"gamePlayerID", playerId_}};
    const auto onReply = lifetime.guard([this](const ServiceReply& reply) {
        if (reply.code() != HttpManager::kOk) return showUnavailable();
        showProfile(js::member(reply.body(), "data"));
    });
    if (!HttpManager::getInstance()->postJson_getprofile("/getprofile", body, onReply, kProfileMaxAge))
        showUnavailable();
}

void UserDetailController::showProfile(const nlohmann::json& data) {
    const std::string name = js::getString(data, "gamePlayerName");
    setText("Text_name", name.empty() ? LL("profile_no_name") : name);
    setText("Text_id", fmt::format("{} {}", LL("profile_id"), js::getLooseString(data, "gamePlayerID")));
    // His own level is the higher of the two known: 3 in the menu bar and 2 in the answer show VIP
    // 3. For others only the answer counts.
    const int vip = playerId_ == 0 ? std::max(MenuBarView_yv::viplevel, js::getInt(data, "vipLevel"))
                                   : js::getInt(data, "vipLevel");
    setText("Text_vip", fmt::format("VIP {}", vip));
}

void UserDetailController::showUnavailable() {
    setText("Text_name", LL("profile_unavailable"));
    const StatConfig* account = StatConfig::getInstance();
    // The player's own id is known without the service; for another player the line stays empty,
    // as `refresh` left it.
    if (playerId_ == 0 && account)
        setText("Text_id", fmt::format("{} {}", LL("profile_id"), account->getAccountName()));
}
