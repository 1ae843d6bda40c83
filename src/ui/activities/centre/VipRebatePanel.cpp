// ActivityTotalView: the spending-rebate tab (xiao fei fan li): one VIP level at a time with its gift, the player's
// gold counted against the threshold of the player's own level, and the claim of a reached level's gift.

#include <algorithm>

#include <fmt/format.h>

#include "app/Localization.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "net/FormPost.h"
#include "platform/ui/Ui.h"
#include "ui/activities/ActivityTotalView.h"
#include "ui/activities/screen/RechargeActivityRequests.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/RedDots.h"

namespace {

constexpr const char* kVipTab = "btn_xiaoFeiFanLi";
constexpr int kSucceeded = 1;

// The object and emptiness tests come first, so code() is read only from a reply that carries a
// body.
bool succeeded(const FormReply& reply) {
    return reply.json.isObject() && !reply.json.empty() && reply.code() == kSucceeded;
}

}  // namespace

void ActivityTotalView::updateUserVipPanel() {
    ui::Object* panel = part("n7");
    for (const char* name : {"n38", "n37", "n36", "n32", "n33", "n39/text_yuanBaoShu", "n40/text_yuanBaoShu", "n17"})
        ui::require(panel, name);
    // This dot on the claim button is set once, when the tab is prepared. updateUserVipList then
    // shows or hides the button itself, level by level.
    RedDots::getInstance()->setRedDot(ui::require(panel, "n37"), eRedDotNormal, 0);
    getUserVipInfo(true);
}

// Passing true opens the tab afresh at the player's own level; passing false, as after a claim,
// keeps the level he is looking at. userVipLevel is zeroed before the request and stays 0 if the
// reply is not a success.
void ActivityTotalView::getUserVipInfo(bool resetShownLevel) {
    userVipLevel = 0;
    recharge_activity::getVipInfo(
        recharge_activity::withStatusSteps([alive = lifetime.watch(), this, resetShownLevel](const FormReply& reply) {
            // The reply may outlive the view, so this test has to precede the first use of a
            // member.
            if (!alive) return;
            // Without the service's word on his level the tab offers no gift.
            if (!succeeded(reply)) {
                online::sayNotGranted(reply);
                if (resetShownLevel) removeTabAndDot(kVipTab, dots.vipRebate);
                return;
            }
            userVipLevel = js::getInt(reply.json, "Level");
            // An account at level 0 is shown level 1, the lowest level the buttons can reach.
            if (resetShownLevel) shownVipLevel = std::max(userVipLevel, 1);
            updateUserVipList(js::getInt(reply.json, "goldNum"), js::getArray(reply.json, "getList"));
        }));
}

// Claims the gift of the level on display, which may be lower than the player's own. After a
// success the list is asked for again instead of being edited here, so the buttons follow the
// service's new getList.
void ActivityTotalView::getvipreward() {
    recharge_activity::claimVipReward(
        shownVipLevel, recharge_activity::withStatusSteps([alive = lifetime.watch(), this](const FormReply& reply) {
            // A reply that never came through and one that came back as a refusal are reported
            // differently, so this test stands before the check of the code.
            if (!reply.transferred) return online::sayNotGranted(reply);
            if (!succeeded(reply)) return online::sayRefused(reply, LL("lingqushibai"));
            // The rebate is the account's whether or not the centre still shows.
            recharge_activity::takeLedger(reply.json, "saveInfo");
            if (alive) getUserVipInfo(false);
            GlobalPrompt::showGlobalPrompt(LL("lingquchenggong,yuanbaoshangchengliqu"));
        }));
}

// Redraws the whole tab for shownVipLevel from one reply. It runs when the level info arrives and
// again on each step through the levels, so every part that depends on the level must be set anew
// here.
void ActivityTotalView::updateUserVipList(int gold, const Json::Value& claimable) {
    if (!rootComponent) return;
    // The level table's size is the upper end of the stepping below; with no table there is
    // nothing to step through and the tab goes.
    if (!qvData->vipLevelLoaded || qvData->vipLevel.empty()) return removeTabAndDot(kVipTab, dots.vipRebate);
    ui::Object* panel = part("n7");
    vipRebateRedCount = 0;
    ui::Object* level = ui::require(panel, "n35");
    ui::require(level, "n11")->setText(std::to_string(shownVipLevel));

    auto* tabs = ui::require<ui::List>(panel, "n17");
    tabs->removeChildrenToPool();
    ui::Object* tab = tabs->addItemFromPool();
    for (const char* label : {"n6", "n7"}) ui::require(tab, label)->setText(LL("xiaofeifanli"));
    tabs->setSelectedIndex(0);
    bind(
        tab, [] {}, false);

    ui::Object* claim = ui::require(panel, "n37");
    ui::Object* unreached = ui::require(panel, "n36");
    ui::Object* reached = ui::require(panel, "n38");
    claim->setVisible(false);
    // These two start from the levels alone and are overridden below if the gift can be claimed.
    // With the player at level 3, level 5 shows n36 and level 2 shows n38; if level 2 is in
    // claimable, n37 replaces both.
    unreached->setVisible(shownVipLevel > userVipLevel);
    reached->setVisible(shownVipLevel <= userVipLevel);
    ui::require(level, "n12")->setIcon(fmt::format("{}{}{}", "vipgifts/", shownVipLevel, ".png"));

    const int threshold = recharge_activity::vipThreshold(userVipLevel);
    // With 300 gold and a threshold of 500 the texts read "300/500" and "200"; with 700 gold they
    // read "700/500" and "0", the remainder being held at zero.
    ui::require(panel, "n39/text_yuanBaoShu")->setText(fmt::format("{}/{}", gold, threshold));
    ui::require(panel, "n40/text_yuanBaoShu")->setText(std::to_string(std::max(threshold - gold, 0)));

    // The tab item comes from a pool and may bring a dot from its last use, so the dot is cleared
    // before it is decided again.
    RedDots::getInstance()->removeRedDot(tab);
    // The count covers every claimable level, so the tab can carry a dot while the level on
    // display has nothing to claim.
    vipRebateRedCount = js::size(claimable);
    if (!claimable.empty()) RedDots::getInstance()->setRedDot(tab, eRedDotNormal, 0);
    if (recharge_activity::listsLevel(claimable, shownVipLevel)) {
        claim->setVisible(true);
        unreached->setVisible(false);
        reached->setVisible(false);
    }
    claim->setTouchable(!claimable.empty());

    // The buttons step through the levels with what this reply said.
    const int levels = qvData->vipLevel.size();
    ui::Object* previous = ui::require(panel, "n32");
    ui::Object* next = ui::require(panel, "n33");
    previous->setVisible(shownVipLevel != 1);
    next->setVisible(shownVipLevel != levels);
    // The handler holds its own copies of gold and claimable, since the reply is gone by the time
    // of a tap. Stepping therefore sends no request.
    bind(
        previous,
        [this, gold, claimable] {
            // While a claim is under way the shown level stays put, so the refresh that follows
            // draws the level that was claimed.
            if (isRequesting) return;
            shownVipLevel = std::max(shownVipLevel - 1, 1);
            updateUserVipList(gold, claimable);
        },
        false);
    bind(
        next,
        [this, gold, claimable, levels] {
            if (isRequesting) return;
            shownVipLevel = std::min(shownVipLevel + 1, levels);
            updateUserVipList(gold, claimable);
        },
        false);
    bind(
        claim,
        [this] {
            if (isRequesting) return;
            isRequesting = true;
            getvipreward();
        },
        false);
    // After a successful claim, getUserVipInfo(false) leads back here, and the buttons answer
    // again once they are bound to the new data.
    isRequesting = false;
    if (dots.vipRebate) RedDots::getInstance()->refreshSingleDot(dots.vipRebate);
}
