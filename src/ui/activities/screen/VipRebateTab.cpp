// ActivityViewImplement: the spend rebate (VIP) tab, one level at a time, with its gift.

#include <algorithm>

#include <fmt/format.h>

#include "app/Localization.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "net/FormPost.h"
#include "platform/engine/system/Log.h"
#include "platform/widgets/Widgets.h"
#include "ui/activities/ActivityViewImplement.h"
#include "ui/activities/screen/RechargeActivityRequests.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/ScreenTools.h"

namespace {

constexpr int kSucceeded = 1;

bool succeeded(const FormReply& reply) {
    return reply.parsed && reply.json.isObject() && !reply.json.empty() && reply.code() == kSucceeded;
}

}  // namespace

void ActivityViewImplement::getUserVipInfo(bool ownLevel) {
    // Cleared before asking, so if the request fails the player counts as level 0 and not as the
    // level of an earlier reply.
    userVipLevel = 0;
    recharge_activity::getVipInfo(lifetime.guard([this, ownLevel](const FormReply& reply) {
        engine::log::debug("getuservipinfo res = {}", reply.text);
        if (!succeeded(reply)) {
            // Without the service's word on his level the player has no gift to claim.
            shownVipLevel = 1;
            updateUserVipNode(0, Json::arrayValue, false);
            return online::sayNotGranted(reply);
        }
        userVipLevel = js::getInt(reply.json, "Level");
        // Level 0 has no page of its own, so such a player sees level 1, marked as not reached.
        // When ownLevel is false the page stays on the level the player was looking at.
        if (ownLevel) shownVipLevel = std::max(userVipLevel, 1);
        updateUserVipNode(js::getInt(reply.json, "goldNum"), js::member(reply.json, "getList"), true);
    }));
}

void ActivityViewImplement::getvipreward() {
    recharge_activity::claimVipReward(shownVipLevel, [watch = lifetime.watch(), this](const FormReply& reply) {
        // A lost connection is told apart from a refusal, which has the service's words or the
        // claim's own failure text.
        if (!reply.transferred) return online::sayNotGranted(reply);
        if (!succeeded(reply)) return online::sayRefused(reply, LL("lingqushibai"));
        // The rebate is the account's even when the page has gone; the page follows while it shows.
        recharge_activity::takeLedger(reply.json, "saveInfo");
        // Asks again so that the claim button follows the service's new list; false keeps the
        // claimed level in view.
        if (watch) getUserVipInfo(false);
        GlobalPrompt::showGlobalPrompt(LL("lingquchenggong,yuanbaoshangchengliqu"));
    });
}

void ActivityViewImplement::updateUserVipNode(int spending, const Json::Value& claimable, bool known) {
    const auto child = [this](const char* name) { return userVipNode->getChildByName<widgets::Widget>(name); };
    auto* claim = widgets::require<widgets::Button>(userVipNode, "Button_wlq");
    for (widgets::Button* button : {claim, widgets::require<widgets::Button>(userVipNode, "preVip"),
                                    widgets::require<widgets::Button>(userVipNode, "nextVip")}) {
        givePressFeedback(button);
    }
    widgets::Widget* notReached = widgets::require<widgets::Widget>(userVipNode, "Button_wdc");
    notReached->setEnabled(false);
    child("Text_2")->setText(std::to_string(shownVipLevel));
    // One of two buttons shows: the claim up to the player's level, the "not reached" one above
    // it.
    const bool above = userVipLevel < shownVipLevel;
    claim->setVisible(!above);
    notReached->setVisible(above);
    child("img_li_bao_tu")->setPicture(fmt::format("vipgifts/{}.png", shownVipLevel));
    child("curCost")->setText(std::to_string(spending));

    // The costs follow the player's level, whichever is shown; a table without levels has no threshold.
    const int needed = recharge_activity::vipThreshold(userVipLevel);
    auto* bar = widgets::require<widgets::LoadingBar>(userVipNode, "LoadingBar_1");
    // With 300 spent of 500 the bar stands at 60 and 200 remain. With 700 spent the remainder is
    // held at 0. The test also keeps a threshold of 0 out of the division.
    const float share = needed > 0 ? static_cast<float>(static_cast<double>(spending) / needed * 100) : 0;
    child("finalCost")->setText(known ? std::to_string(needed) : "0");
    child("Text_1_0")->setText(known ? std::to_string(std::max(needed - spending, 0)) : "0");
    bar->setPercent(known && spending < 0 ? 0 : share);
    // Having the level is not enough: the button is visible but disabled unless the service lists
    // this level as claimable.
    claim->setEnabled(recharge_activity::listsLevel(claimable, shownVipLevel));

    // The argument may belong to a reply that is gone by the time of a tap, so the handlers keep a
    // copy of their own.
    const Json::Value held = claimable;
    bindSilentClick(widgets::require<widgets::Button>(userVipNode, "preVip"), [this, spending, held] {
        shownVipLevel = std::max(shownVipLevel - 1, 1);
        updateUserVipNode(spending, held, true);
    });
    bindSilentClick(widgets::require<widgets::Button>(userVipNode, "nextVip"), [this, spending, held] {
        // Levels count from 1, so the table's size is the last one: with 10 levels, a tap at 10
        // stays at 10. The redraw uses the amounts already held and sends no request.
        shownVipLevel = std::min(shownVipLevel + 1, qvData->vipLevel.size());
        updateUserVipNode(spending, held, true);
    });
    bindSilentClick(claim, [this] { getvipreward(); });
}
