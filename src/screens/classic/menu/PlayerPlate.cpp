/*
 * Fills in the widgets of a player plate, which is any layout that has the expected names.
 * showPlayer handles the name, account id and VIP badge, and showPlayerHead the avatar pictures.
 * Both copy the values known at the time of the call, so a bar has to call them again to show
 * later changes; only the name is also filled in when its request is answered.
 */
#include "screens/classic/menu/PlayerPlate.h"

#include "core/JsonAccess.h"
#include "core/SafeName.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/OnlineReplies.h"
#include "net/StatConfig.h"
#include "platform/widgets/Widgets.h"
#include "screens/classic/menu/MenuBarController_yv.h"
#include "screens/classic/menu/MenuBarView_yv.h"
#include "ui/common/ScreenTools.h"

namespace menu {
namespace {

widgets::Widget* part(widgets::Widget* plate, std::string_view name) {
    return widgets::require<widgets::Widget>(plate, name);
}

void showName(widgets::Widget* plate) {
    part(plate, "Text_name")->setText(gamePlayerName);
}

// Zero counts as no choice and becomes picture 1, so a number of 7 gives img/avatar/7.png and 0
// gives img/avatar/1.png.
int pictureNumber(const Json::Value& choice) {
    const int number = js::getInt(choice, "img_id");
    return number != 0 ? number : 1;
}

}  // namespace

void showPlayer(widgets::Widget* plate) {
    widgets::Widget* head = part(plate, "Image_touxiang");
    head->setTouchEnabled(true);
    bindClick(head, [] {});
    // Shows the name known so far at once. If the request below is needed, its answer sets the
    // name again, and the Ref it holds keeps the plate alive until then.
    showName(plate);
    // The bar's own request goes when the bar is first made, which may be before the login, and a game loaded from
    // the title into a battle makes only the battle's bar: the plate asks for the name that it has not had.
    if (!getUserInfoFinished)
        MenuBarController_yv::sendHttpGetUserDetail([shown = engine::Ref<widgets::Widget>(plate)] { showName(shown); });
    const StatConfig* account = StatConfig::getInstance();
    part(plate, "Text_qvid")->setText(account ? account->getAccountName() : "");

    const int level = MenuBarView_yv::viplevel;
    for (const char* older : {"Image_SVIP_liang", "Image_SVIP_hui", "Text_SVIP1-10"})
        part(plate, older)->setVisible(false);
    part(plate, "Text_SVIP1-10")->setText(std::to_string(level));
    widgets::Widget* badge = part(plate, "Image_SVIP");
    // Level 0 hides the badge and skips the picture, so no file is asked for under the number 0.
    badge->setVisible(level > 0);
    if (level > 0) badge->setPicture(fmt::format("img/SVIP/SVIP{}.png", level));
}

HeadPictures headPictures() {
    const Json::Value& frame = qvData->replies->gameHeadFrameNow;
    // The ground is named by text and not by number, so it goes through pictureName before it
    // becomes part of a path.
    return {fmt::format("img/avatar/{}.png", pictureNumber(qvData->replies->gameHeadNow)),
            fmt::format("img/avatar_frame/{}.png", pictureNumber(frame)),
            fmt::format("img/avatar_frame/{}.png", pictureName(js::getLooseString(frame, "bgimg_id"), "1_1"))};
}

void showPlayerHead(widgets::Widget* plate) {
    if (modConst->OPEN_AVATAR_FRAME != 1) return;
    const HeadPictures head = headPictures();
    part(plate, "Image_touxiang")->setPicture(head.avatar);
    part(plate, "Image_touxiangkuang")->setPicture(head.frame);
    part(plate, "Image_1")->setPicture(head.ground);
}

std::string pictureName(const std::string& sent, std::string_view fallback) {
    // The search for two dots comes on top of isPlainName: a name such as a..b gets the fallback
    // whatever that check says of it.
    return isPlainName(sent) && sent.find("..") == std::string::npos ? sent : std::string(fallback);
}

}  // namespace menu
