/*
 * Chooses which main bar a game gets and fetches the player's VIP standing from the service. The
 * reply is copied into qvData and the static viplevel, from where other views read it, and a rise
 * in level is announced on the way. Nothing here redraws a bar, so a new level shows only once a
 * view reads it again.
 */
#include "screens/classic/menu/MenuBarView_yv.h"

#include "app/JavaBridge.h"
#include "app/Localization.h"
#include "core/CheckedFormat.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/OnlineReplies.h"
#include "net/FormPost.h"
#include "net/HttpManager.h"
#include "pay/QDSupport.h"
#include "platform/engine/system/UserDefault.h"
#include "screens/classic/menu/main/MenuBarViewImpl_yv.h"
#include "state/History.h"
#include "ui/account/profile/VipPopupView.h"
#include "ui/battle/MainMenuBar.h"
#include "ui/common/GlobalPrompt.h"

namespace {

constexpr int kVipRecord = 1, kNoVipRecord = -1;
constexpr const char* kReportedLevelKey = "roleLevel";

void applyVipRecord(const Json::Value& record, bool riseInPopup, int since) {
    // All the numbers are checked before any is stored, so a malformed record leaves the old
    // standing whole.
    for (const char* key : {"svipLevel", "vipLv", "payMoney", "roleLevel"})
        if (js::has(record, key) && !js::member(record, key).isNumeric()) return;

    const int level = js::getInt(record, "vipLv");
    // Takes the lower of the two known levels, and must run before vipLv is overwritten below.
    // With since 2, a stored level of 3 and a reply of 3, before is 2 and the rise is still told;
    // without since it would be 3 and nothing would be. If neither level is known, before is
    // negative and no rise is told.
    const int before = since >= 0 && (qvData->vipLv < 0 || since < qvData->vipLv) ? since : qvData->vipLv;
    const bool risen = before >= 0 && before < level;
    qvData->svipLevel = MenuBarView_yv::viplevel = js::getInt(record, "svipLevel");
    qvData->vipLv = level;
    qvData->payMoney = js::getInt(record, "payMoney");
    qvData->replies->exVipGift = js::member(record, "exVipGift");
    if (risen && riseInPopup) VipPopupView::getInstance()->init();
    if (risen && !riseInPopup) GlobalPrompt::showGlobalPrompt(checkedFormat(LL("vip_risen_to"), level));

    if (engine::UserDefault::getInt(kReportedLevelKey) == MenuBarView_yv::viplevel) return;
    qvPlatformCall(QDSupport::getInstance()->getDataForSDKAnalys("levelChange", -1));
    engine::UserDefault::setInt(kReportedLevelKey, js::getInt(record, "roleLevel"));
}

}  // namespace

MenuBarView_yv* MenuBarView_yv::create() {
    if (modConst->OLD_UI) return engine::create<MenuBarViewImpl_yv>();
    return engine::create<MainMenuBar>();
}

void MenuBarView_yv::getUsersVipInfo(bool riseInPopup, std::function<void()> answered, int since) {
    FormPost(Endpoint::GetUsersVipInfo, "Post_Exchange_Gift")
        .add("gameToken", qvData->playerToken)
        .add("platForm", qvData->getPlatform())
        .add("gamePackage", online::packageName())
        .sendWhateverStatus([riseInPopup, answered = std::move(answered), since](const FormReply& reply) {
            if (reply.status() == HttpManager::kLoggedInElsewhere) {
                online::showAndQuit(LL("yididenglu"));
            } else if (reply.status() != HttpManager::kSilent) {
                // Any other code leaves the stored standing as it was.
                if (reply.code() == kVipRecord) applyVipRecord(reply.json, riseInPopup, since);
                if (reply.code() == kNoVipRecord) viplevel = qvData->vipLv = qvData->payMoney = 0;
            }
            // Outside the status branches, so the caller is told after a failure as well.
            if (answered) answered();
        });
}

bool MenuBarView_yv::isRedeState() const {
    return history->inStory();
}

bool MenuBarView_yv::isBattleState() const {
    return history->inBattle();
}
