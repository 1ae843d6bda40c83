// ActivityViewImplement: the daily recharges, their lists, the tab of one with its two kinds of gift, and the claims.

#include <fmt/format.h>

#include "app/Localization.h"
#include "core/JsonAccess.h"
#include "core/Money.h"
#include "core/TimeUtils.h"
#include "data/ChessData.h"
#include "data/GoldMallRow.h"
#include "net/FormPost.h"
#include "net/GoodsReceipt.h"
#include "platform/widgets/Widgets.h"
#include "ui/activities/ActivityViewImplement.h"
#include "ui/activities/screen/RechargeActivityRequests.h"
#include "ui/activities/screen/RewardIcon.h"
#include "ui/common/ScreenTools.h"

namespace {

/// What a sum that the service did not give shows.
constexpr const char* kUnread = "--";
// Handed to setClaimLook for both kinds of gift.
constexpr const char* kNotYetLook = "btn_lxcz_qwc.png";

/// What tells one kind of gift from the other.
struct GiftKind {
    // The same key reads the value from a gift and finds the player's record, so both must carry
    // it under this name.
    const char* valueKey;  ///< What the gift asks for.
    // Read from the activity, not from the gift: all gifts of one kind in an activity share their
    // number of reward columns.
    const char* columnsKey;
    // Points at the screen's static list itself. A new reply assigns into that list, so the
    // pointer stays good and sees the new gifts.
    Json::Value* gifts;
    Json::Value* records;
    // Affects only the text: a value of 600 is drawn as 6, while the record lookup and the claim
    // go on using 600.
    bool inFen;  ///< Shown in whole yuan.
};

const GiftKind kPerDay{"summoney", "rewardDayPayColNum", &ActivityViewImplement::dayPayItemList,
                       &ActivityViewImplement::userDayPayRewardList, true};
// Its value is a number of days, so it is drawn as it stands.
const GiftKind kDayCount{"sumDay", "rewardDayNumColNum", &ActivityViewImplement::dayNumItemList,
                         &ActivityViewImplement::userDayNumRewardList, false};

// A null result means that the player has no record for this value, which drawDayGift takes as a
// gift not reached.
const Json::Value* recordOf(const GiftKind& kind, int activityId, int value) {
    return recharge_activity::dayGiftRecord(*kind.records, activityId, kind.valueKey, value);
}

// The index is the gift's place in the whole list of its kind, across all activities, and not its
// row on the screen.
void grantGift(const GiftKind& kind, int giftIndex, int columns) {
    recharge_activity::grantRewards(js::at(*kind.gifts, giftIndex), columns);
}

}  // namespace

// The lists are static and the handler captures no screen, so a reply can fill them without one. A
// callback that touches widgets has to bring its own guard, as redrawDayPay does. It runs only
// after an accepted reply, once all lists are replaced.
void ActivityViewImplement::getUserDayPayActivityList(const std::function<void()>& then) {
    recharge_activity::getDayPayActivityList([then](const FormReply& reply) {
        // What an earlier list showed stays until another comes.
        if (!recharge_activity::answered(reply)) return;
        // Gifts and records are taken from one reply together, so that a gift is never matched
        // with records of another answer.
        dayPayActivityList = js::member(reply.json, "dayPayActivityList");
        dayPayItemList = js::member(reply.json, "dayPayItemList");
        dayNumItemList = js::member(reply.json, "dayNumItemList");
        userDayPayRewardList = js::member(reply.json, "userDayPayList");
        userDayNumRewardList = js::member(reply.json, "userDayNumList");
        if (then) then();
    });
}

// Asks for the activity in dayPayActivityId, which must be set before the call. The reply is
// guarded by the screen's lifetime because it writes into its texts.
void ActivityViewImplement::gerUserDayPayActSumMoneyAndSumDay() {
    recharge_activity::getDayPaySumMoneyAndDays(dayPayActivityId, lifetime.guard([this](const FormReply& reply) {
        // Sums that did not come show as unread, never as nothing paid, and the player hears why.
        if (!recharge_activity::answered(reply)) {
            for (widgets::Text* figure : {dayPaySumText, dayPayDaysText}) figure->setText(kUnread);
            return;
        }
        // The service's sum is in fen, so 1200 is shown as 12; the number of days needs no
        // conversion.
        dayPaySumText->setText(std::to_string(wholeYuan(js::getInt(reply.json, "sumMoney"))));
        dayPayDaysText->setText(std::to_string(js::getInt(reply.json, "sumDay")));
    }));
}

// Draws one activity from the lists already received and sends no request. The index counts within
// dayPayActivityList.
void ActivityViewImplement::updateDayPayTopUpNode(int index) {
    // Both lists are emptied first, since every redraw adds all gifts again and would otherwise
    // double them.
    dayPayListView->removeAllItems();
    dayNumListView->removeAllItems();
    dayPayTopUpNode->setVisible(true);
    const Json::Value& activity = js::at(dayPayActivityList, index);
    const int activityId = js::getInt(activity, "dayPayActivityID");
    dayPayTimeText->setText(timetToTimeString2(js::getInt(activity, "dayPayBeginTime"), kMonthDayAndTime) + " - " +
                            timetToTimeString2(js::getInt(activity, "dayPayEndTime"), kMonthDayAndTime));
    dayPayIntroText->setText(js::getString(activity, "dayPayActivityDesc"));
    for (const bool dayCount : {false, true}) {
        const GiftKind& kind = dayCount ? kDayCount : kPerDay;
        int row = 0;
        // The gifts of all activities share one list, so two positions are carried along. If this
        // activity's gifts lie at 2 and 5, they get rows 0 and 1: the row finds the drawn item to
        // mark as claimed, the list position finds the rewards to grant.
        for (int i = 0; i < js::size(*kind.gifts); ++i) {
            const Json::Value& gift = js::at(*kind.gifts, i);
            if (js::getInt(gift, "dayPayActivityID") == activityId) drawDayGift(activity, gift, dayCount, row++, i);
        }
    }
}

void ActivityViewImplement::drawDayGift(const Json::Value& activity, const Json::Value& gift, bool dayCount, int row,
                                        int giftIndex) {
    const GiftKind& kind = dayCount ? kDayCount : kPerDay;
    auto* item = (dayCount ? dayNumItemTemplate : dayPayItemTemplate)->clone<widgets::Widget>();
    const int activityId = js::getInt(activity, "dayPayActivityID");
    const int value = js::getInt(gift, kind.valueKey);
    // Needed only for the claim of a daily gift; the claim by number of days does not send it.
    const int curDay = js::getInt(gift, "curDay");

    auto* claim = item->getChild<widgets::Button>("Button_13");
    claim->setPressedActionEnabled(true);
    claim->setZoomScale(-0.1f);
    // The claim methods read the activity and the values from members, so these are set before the
    // call. The lambda holds plain copies, because the gift's Json may be replaced before the
    // click.
    bindClick(claim, [this, dayCount, value, curDay, activityId, row, giftIndex] {
        dayPayActivityId = activityId;
        if (dayCount) {
            dayNumClaimSumDay = value;
            return updateUserDayPayDayNumActivityGifts(row, giftIndex);
        }
        dayPayClaimSumMoney = value;
        dayPayClaimCurDay = curDay;
        updateUserDayPayActivityGifts(row, giftIndex);
    });
    auto* recharge = item->getChild<widgets::Button>("Button_14");
    recharge->setPressedActionEnabled(true);
    recharge->setZoomScale(-0.1f);
    bindClick(recharge, [this] { goRecharge(); });
    // Starts hidden and disabled; only the last step of this method brings it up, in place of the
    // claim button.
    recharge->setEnabled(false);
    recharge->setVisible(false);
    item->getChild<widgets::Text>("Text_52_0")->setText(std::to_string(kind.inFen ? wholeYuan(value) : value));

    auto* cells = widgets::require<widgets::ListView>(item, "ListView_1");
    cells->removeAllItems();
    cells->setScrollBarEnabled(false);
    const int columns = js::getInt(activity, kind.columnsKey);
    // Columns are numbered from 1 in the reward keys, hence the inclusive end.
    for (int column = 1; column <= columns; ++column) {
        const int rewardId = js::getInt(gift, recharge_activity::rewardIdKey(column));
        // An empty column is skipped and does not end the loop, so rewards after a gap are still
        // shown.
        if (rewardId == recharge_activity::kNoReward) continue;
        auto* cell = (dayCount ? goodsItemTemplate2 : goodsItemTemplate)->clone<widgets::Widget>();
        auto* icon = widgets::require<widgets::Widget>(cell, "Image_icon");
        const RewardIcon look = rewardIcon(rewardId);
        // Without a picture of its own the reward keeps the one of the template.
        if (!look.picture.empty()) icon->setPicture(look.picture);
        icon->setTouchEnabled(true);
        icon->addClickEventListener([this, rewardId, position = look.goldMallPosition](widgets::Widget*) {
            onRewardIconTouch(rewardId, position);
        });
        widgets::require<widgets::Text>(cell, "Text_num")
            ->setText(
                fmt::format("X{}", piecesOf(rewardId, js::getInt(gift, recharge_activity::rewardNumKey(column)))));
        cells->pushBackCustomItem(cell);
    }

    const bool claimable = isClaimPeriod(activity);
    // The record and the claim period together decide the buttons: outside the period the claim
    // button stays whether or not there is a record, and within it a missing record swaps it for
    // the recharge button.
    const Json::Value* record = recordOf(kind, activityId, value);
    setClaimLook(claim, claimable, record, kNotYetLook);
    // Within the claim period a gift not reached offers a recharge instead.
    if (claimable && !record) {
        claim->setVisible(false);
        recharge->setVisible(true);
        recharge->setEnabled(true);
    }
    (dayCount ? dayNumListView : dayPayListView)->pushBackCustomItem(item);
}

/// A refusal, as of a gift claimed before whose answer was lost, draws the gifts again as the list has them.
std::function<void()> ActivityViewImplement::redrawDayPay() {
    // Looks the activity up by id, because its place in the new list may differ from the old one.
    // Nothing is drawn if the page is hidden or the activity is no longer listed.
    return lifetime.guard([this] {
        for (int i = 0; i < js::size(dayPayActivityList); ++i)
            if (dayPayTopUpNode->isVisible() &&
                js::getInt(js::at(dayPayActivityList, i), "dayPayActivityID") == dayPayActivityId)
                return updateDayPayTopUpNode(i);
    });
}

// Claims the gift whose values the claim button has just stored. The row is used to mark the drawn
// item, the gift index to grant the rewards.
void ActivityViewImplement::updateUserDayPayActivityGifts(int itemIndex, int giftIndex) {
    recharge_activity::claimDayPayGift(
        dayPayActivityId, dayPayClaimSumMoney, dayPayClaimCurDay, [this, itemIndex, giftIndex](const FormReply& reply) {
            // Only a refusal asks for a redraw along with the new list; after a granted claim the
            // drawn row is marked instead.
            if (recharge_activity::refusedClaim(reply)) getUserDayPayActivityList(redrawDayPay());
            // Marking touches the list view and is therefore guarded, while granting works on
            // static lists and has no need of the screen.
            onClaimReply(reply, lifetime.guard([this, itemIndex] { markClaimed(dayPayListView, itemIndex); }),
                         [&reply, giftIndex] {
                             getUserDayPayActivityList();
                             // The number of columns to grant comes from the claim's reply, not
                             // from the activity as it was drawn.
                             grantGift(kPerDay, giftIndex, js::getInt(reply.json, "rewardColNum"));
                         });
        });
}

// The counterpart for gifts by number of days: it sends no current day, marks the other list view
// and grants from the other gift list.
void ActivityViewImplement::updateUserDayPayDayNumActivityGifts(int itemIndex, int giftIndex) {
    recharge_activity::claimDayNumGift(
        dayPayActivityId, dayNumClaimSumDay, [this, itemIndex, giftIndex](const FormReply& reply) {
            if (recharge_activity::refusedClaim(reply)) getUserDayPayActivityList(redrawDayPay());
            onClaimReply(reply, lifetime.guard([this, itemIndex] { markClaimed(dayNumListView, itemIndex); }),
                         [&reply, giftIndex] {
                             getUserDayPayActivityList();
                             grantGift(kDayCount, giftIndex, js::getInt(reply.json, "rewardColNum"));
                         });
        });
}
