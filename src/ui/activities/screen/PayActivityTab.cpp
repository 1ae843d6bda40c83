// ActivityViewImplement: the accumulated recharges (leichong), their lists, the tab of one and its claims.

#include <fmt/format.h>

#include "app/Localization.h"
#include "core/JsonAccess.h"
#include "core/Money.h"
#include "core/TimeUtils.h"
#include "data/ChessData.h"
#include "data/GoldMallRow.h"
#include "net/FormPost.h"
#include "platform/engine/system/Log.h"
#include "platform/widgets/Widgets.h"
#include "ui/activities/ActivityViewImplement.h"
#include "ui/activities/screen/RechargeActivityRequests.h"
#include "ui/activities/screen/RewardIcon.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/ScreenTools.h"

using widgets::find;
using widgets::require;

namespace {

constexpr int kSucceeded = 1;
constexpr int kUnclaimed = 0, kClaimed = 1;
constexpr const char* kClaimedLook = "btn_ty_PList/btn_ylq.png";
constexpr const char* kNotYetLook = "btn_ty_PList/btn_wdc.png";

bool succeeded(const FormReply& reply) {
    return reply.parsed && reply.transferred && reply.code() == kSucceeded;
}

/// The first record of the player's that names this tier.
const Json::Value* recordOf(const Json::Value& records, const char* idKey, int activityId, const char* valueKey,
                            int value) {
    for (const Json::Value& record : records)
        if (js::getInt(record, idKey) == activityId && js::getInt(record, valueKey) == value) return &record;
    return nullptr;
}

}  // namespace

void ActivityViewImplement::getUserPayActivityList(const std::function<void()>& then) {
    recharge_activity::getPayActivityList([then](const FormReply& reply) {
        // What an earlier list showed stays until another comes.
        if (!recharge_activity::answered(reply)) return;
        payActivityList = js::member(reply.json, "payActivityList");
        for (const Json::Value& activity : payActivityList)
            engine::log::debug("~~~~~{}~~~~~",
                               timetToTimeString2(js::getInt(activity, "payBeginTime"), kMonthDayAndTime));
        payActivityItemList = js::member(reply.json, "payActivityItemList");
        userRewardList = js::member(reply.json, "userRewardList");
        if (then) then();
    });
}

void ActivityViewImplement::gerUserActSumMoney() {
    recharge_activity::getPaySumMoney(payActivityId, lifetime.guard([this](const FormReply& reply) {
        if (!recharge_activity::answered(reply)) return;
        sumMoneyText->setText(std::to_string(wholeYuan(js::getInt(reply.json, "summoney"))));
    }));
}

void ActivityViewImplement::updateTopUpNode(int index) {
    topUpListView->removeAllItems();
    const Json::Value& activity = js::at(payActivityList, index);
    const int activityId = js::getInt(activity, "payActivityID");
    topUpTimeText->setText(timetToTimeString2(js::getInt(activity, "payBeginTime"), kMonthDayAndTime) + " - " +
                           timetToTimeString2(js::getInt(activity, "payEndTime"), kMonthDayAndTime));
    topUpIntroText->setText(js::getString(activity, "payActivityDesc"));
    int row = 0;
    for (int i = 0; i < js::size(payActivityItemList); ++i) {
        const Json::Value& tier = js::at(payActivityItemList, i);
        if (js::getInt(tier, "payActivityID") != activityId) continue;
        drawTier(activity, tier, row++, i);
    }
}

void ActivityViewImplement::drawTier(const Json::Value& activity, const Json::Value& tier, int row, int tierIndex) {
    auto* item = topUpItemTemplate->clone<widgets::Widget>();
    const int activityId = js::getInt(activity, "payActivityID");
    const int sumMoney = js::getInt(tier, "summoney");
    auto* claim = item->getChild<widgets::Button>("Button_13");
    claim->setPressedActionEnabled(true);
    claim->setZoomScale(-0.1f);
    bindClick(claim, [this, sumMoney, activityId, row, tierIndex] {
        claimSumMoney = sumMoney;
        payActivityId = activityId;
        updateUserPayActivityGifts(row, tierIndex);
    });
    item->getChild<widgets::Text>("Text_yuan")->setText(std::to_string(wholeYuan(sumMoney)) + " " + LL("yuan"));

    for (int slot = 1; slot <= recharge_activity::kPayTierRewards; ++slot) {
        const Json::Value& idValue = js::member(tier, recharge_activity::rewardIdKey(slot));
        // The seventh reward is new: older activities send none, or no number.
        const bool holdsId = slot < recharge_activity::kPayTierRewards || idValue.isInt();
        const int rewardId =
            holdsId ? js::getInt(tier, recharge_activity::rewardIdKey(slot)) : recharge_activity::kNoReward;
        auto* frame = require<widgets::Widget>(item, fmt::format("Image_{}", slot));
        auto* icon = require<widgets::Widget>(item, fmt::format("Image_icon_{}", slot));
        auto* count = require<widgets::Text>(item, fmt::format("Text_{}", slot));
        if (rewardId == recharge_activity::kNoReward) {
            for (widgets::Widget* part : {frame, icon, static_cast<widgets::Widget*>(count)}) part->setVisible(false);
            continue;
        }
        const RewardIcon look = rewardIcon(rewardId);
        if (!look.picture.empty()) icon->setPicture(look.picture);
        icon->setTouchEnabled(true);
        icon->addClickEventListener([this, rewardId, position = look.goldMallPosition](widgets::Widget*) {
            onRewardIconTouch(rewardId, position);
        });
        count->setText(fmt::format("X{}", piecesOf(rewardId, js::getInt(tier, recharge_activity::rewardNumKey(slot)))));
    }

    const Json::Value* record = recordOf(userRewardList, "payActivityID", activityId, "summoney", sumMoney);
    setClaimLook(claim, isClaimPeriod(activity), record, kNotYetLook);
    topUpListView->pushBackCustomItem(item);
}

bool ActivityViewImplement::isClaimPeriod(const Json::Value& activity) const {
    return js::getInt(activity, "rewardBeginTime") <= openTime && openTime <= js::getInt(activity, "rewardEndTime");
}

void ActivityViewImplement::setClaimLook(widgets::Button* claim, bool claimable, const Json::Value* record,
                                         const char* notYetLook) {
    const int status = record ? js::getInt(*record, "status") : -1;
    if (claimable) claim->setVisible(true);
    if (!record) {
        claim->setEnabled(false);
    } else if (claimable && status == kUnclaimed) {
        claim->setEnabled(true);
    } else if (claimable && status == kClaimed) {
        claim->loadTextures(kClaimedLook, kClaimedLook);
        claim->setTouchEnabled(false);
    } else if (!claimable && status == kUnclaimed) {
        claim->loadTextures(notYetLook, notYetLook);
        claim->setTouchEnabled(false);
    } else if (!claimable) {
        claim->setEnabled(false);
    }
}

void ActivityViewImplement::markClaimed(widgets::ListView* list, int itemPosition) {
    widgets::Widget* item = list->getItem(itemPosition);
    auto* claim = item ? item->getChild<widgets::Button>("Button_13") : nullptr;
    if (!claim) return;
    claim->loadTextures(kClaimedLook, kClaimedLook);
    claim->setTouchEnabled(false);
}

void ActivityViewImplement::onClaimReply(const FormReply& reply, const std::function<void()>& markRow,
                                         const std::function<void()>& grant) {
    // The service's refusal in its words, or the claim's where it gives none, whatever its code; a page or JSON that is
    // not its answer in the network's.
    if (!succeeded(reply)) return online::sayRefused(reply, LL("lingqushibai"));
    markRow();
    recharge_activity::takeLedger(reply.json);
    GlobalPrompt::showGlobalPrompt(LL("lingquchenggong"));
    grant();
}

void ActivityViewImplement::updateUserPayActivityGifts(int itemPosition, int tierIndex) {
    recharge_activity::claimPayGift(
        payActivityId, claimSumMoney, [this, itemPosition, tierIndex](const FormReply& reply) {
            // A refusal, as of a tier claimed before whose answer was lost, draws the tiers again as the list has them.
            if (recharge_activity::refusedClaim(reply))
                getUserPayActivityList(lifetime.guard([this] {
                    for (int i = 0; i < js::size(payActivityList); ++i)
                        if (topUpNode->isVisible() &&
                            js::getInt(js::at(payActivityList, i), "payActivityID") == payActivityId)
                            return updateTopUpNode(i);
                }));
            // What the claim gave reaches the player even when the screen has closed since.
            onClaimReply(reply, lifetime.guard([this, itemPosition] { markClaimed(topUpListView, itemPosition); }),
                         [tierIndex] {
                             getUserPayActivityList();
                             recharge_activity::grantRewards(js::at(payActivityItemList, tierIndex),
                                                             recharge_activity::kPayTierRewards);
                         });
        });
}
