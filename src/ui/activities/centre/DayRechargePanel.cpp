// ActivityTotalView: the daily-recharge tab (lian xu chong zhi): the activities, the chosen one's period, text, least
// amount a day and the player's sums, its gifts for a day's recharge and for a number of recharge days, and their
// claims.

#include <fmt/format.h>

#include <map>
#include <set>

#include "app/Localization.h"
#include "app/Sounds.h"
#include "core/CheckedFormat.h"
#include "core/JsonAccess.h"
#include "core/Money.h"
#include "core/TextUtils.h"
#include "data/ChessData.h"
#include "data/GoldMallRow.h"
#include "net/FormPost.h"
#include "platform/ui/Ui.h"
#include "ui/activities/ActivityTotalView.h"
#include "ui/activities/centre/RechargeLooks.h"
#include "ui/activities/screen/RechargeActivityRequests.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/GoodDetailView.h"
#include "ui/common/RedDots.h"
#include "ui/shop/RechargeView.h"

namespace {

constexpr const char* kDailyTab = "btn_lianXuChongZhi";
constexpr int kSucceeded = 1;
/// What a sum that the service did not give shows: never a figure that was not read.
constexpr const char* kUnread = "--";
enum GiftState { kReached = 0, kClaimed = 1, kUnreached = -1 };
/// A description wider than this has a button that shows it whole.
constexpr int kShortDescription = 48;
constexpr int kGiftColumns = 7;

bool succeeded(const FormReply& reply) {
    return reply.json.isObject() && !reply.json.empty() && reply.code() == kSucceeded;
}

/// What tells a day's gift from a gift for a number of days.
struct GiftKind {
    const char* valueKey;
    Json::Value ActivityTotalView::*gifts;
    Json::Value ActivityTotalView::*states;
    const char* list;
    bool closesUp;  ///< Only the rewards there are take a place.
    std::string (*image)(int goldId);
};

const GiftKind kDayGift{
    "summoney",         &ActivityTotalView::dayPayItemList, &ActivityTotalView::userDayPayList, "n14", false,
    centre::rewardImage};
const GiftKind kDaysGift{"sumDay", &ActivityTotalView::dayNumItemList, &ActivityTotalView::userDayNumList, "n18",
                         true,     centre::dayCountRewardImage};

int stateOf(const Json::Value& states, const GiftKind& kind, const Json::Value& gift) {
    const Json::Value* record = recharge_activity::dayGiftRecord(states, js::getInt(gift, "dayPayActivityID"),
                                                                 kind.valueKey, js::getInt(gift, kind.valueKey));
    return record ? js::getInt(*record, "status", kUnreached) : kUnreached;
}

void openRechargeShop() {
    playClickSound();
    RechargeView::getInstance()->show(true);
}

}  // namespace

void ActivityTotalView::updateDayRechargePanel() {
    ui::Object* panel = part("n6");
    for (const char* name : {"n10", "n11", "n24", "n27", "n14", "n18", "n17", "n12", "n38"}) ui::require(panel, name);
    getUserDayPayActivityList();
}

// Requests

void ActivityTotalView::getUserDayPayActivityList() {
    recharge_activity::getDayPayActivityList(
        recharge_activity::withStatusSteps([alive = lifetime.watch(), this](const FormReply& reply) {
            if (alive) onUserDayPayActivityListReply(reply);
        }));
}

void ActivityTotalView::onUserDayPayActivityListReply(const FormReply& reply) {
    // Without the service's list the tab offers no gift; with an empty one there is no activity to show.
    if (!recharge_activity::answered(reply)) {
        if (dayPayActivityList.empty()) removeTabAndDot(kDailyTab, dots.dayRecharge);
        return;
    }
    const Json::Value& activities = js::getArray(reply.json, "dayPayActivityList");
    if (activities.empty()) return removeTabAndDot(kDailyTab, dots.dayRecharge);
    dayPayActivityList = activities;
    dayPayItemList = js::getArray(reply.json, "dayPayItemList");
    dayNumItemList = js::getArray(reply.json, "dayNumItemList");
    userDayPayList = js::getArray(reply.json, "userDayPayList");
    userDayNumList = js::getArray(reply.json, "userDayNumList");
    for (int i = 0; i < js::size(dayPayActivityList); ++i) {
        const int id = js::getInt(dayPayActivityList[i], "dayPayActivityID");
        if (id == dayPayActivityId || dayPayActivityId == -1) {
            updateDayRechargeList(i);
            dayPayActivityId = id;
        }
    }
    gerUserDayPayActSumMoneyAndSumDay();
}

void ActivityTotalView::gerUserDayPayActSumMoneyAndSumDay() {
    recharge_activity::getDayPaySumMoneyAndDays(
        dayPayActivityId, recharge_activity::withStatusSteps([alive = lifetime.watch(), this](const FormReply& reply) {
            if (!alive || !rootComponent) return;
            // Sums that did not come show as unread, never as nothing paid, and the player hears why by the rule of
            // every screen; the tab reads them again as it is chosen.
            daySumsRead = succeeded(reply);
            if (!daySumsRead) {
                for (const char* figure : {"n6/n24", "n6/n27"}) part(figure)->setText(kUnread);
                return online::sayNotGranted(reply);
            }
            part("n6/n24")->setText(fmt::format("{} {}", wholeYuan(js::getInt(reply.json, "sumMoney")), LL("yuan")));
            part("n6/n27")->setText(std::to_string(js::getInt(reply.json, "sumDay")));
        }));
}

void ActivityTotalView::readDaySumsIfUnread() {
    if (!daySumsRead && dayPayActivityId != -1) gerUserDayPayActSumMoneyAndSumDay();
}

void ActivityTotalView::updateUserDayPayActivityGifts(int, int row) {
    const Json::Value gift = js::at(dayPayItemList, row);
    recharge_activity::claimDayPayGift(
        dayPayActivityId, claimedDayMoney, claimedDay,
        recharge_activity::withStatusSteps([alive = lifetime.watch(), this, gift](const FormReply& reply) {
            // As a tier's: a claim that granted nothing can be made again by the same tap.
            if (alive) isRequesting = false;
            const bool granted = onDayGiftClaimed(reply, gift);
            if (alive && (granted || recharge_activity::refusedClaim(reply))) getUserDayPayActivityList();
        }));
}

void ActivityTotalView::updateUserDayPayDayNumActivityGifts(int, int row) {
    const Json::Value gift = js::at(dayNumItemList, row);
    recharge_activity::claimDayNumGift(
        dayPayActivityId, claimedDayCount,
        recharge_activity::withStatusSteps([alive = lifetime.watch(), this, gift](const FormReply& reply) {
            // As a tier's: a claim that granted nothing can be made again by the same tap.
            if (alive) isRequesting = false;
            const bool granted = onDayGiftClaimed(reply, gift);
            if (alive && (granted || recharge_activity::refusedClaim(reply))) getUserDayPayActivityList();
        }));
}

/// What the service has booked is the player's whether or not the centre still shows.
bool ActivityTotalView::onDayGiftClaimed(const FormReply& reply, const Json::Value& gift) {
    if (!reply.transferred) {
        online::sayNotGranted(reply);
        return false;
    }
    // The service's refusal is told in its words, or the claim's where it gives none; a page or JSON that is not its
    // answer in the network's: a claim that said nothing left the player tapping a Claim that did nothing.
    if (!succeeded(reply)) {
        online::sayRefused(reply, LL("lingqushibai"));
        return false;
    }
    const int columns = js::getInt(reply.json, "rewardColNum");
    recharge_activity::takeLedger(reply.json);
    GlobalPrompt::showGlobalPrompt(LL("lingquchenggong"));
    recharge_activity::grantRewards(gift, columns, [](const GoldMall& row, int count) {
        checkItem(&row, 0, count, row.gold_id, LL("leichonghuodong"));
    });
    return true;
}

// The panel

void ActivityTotalView::updateDayRechargeList(int position) {
    if (!rootComponent) return;
    ui::Object* panel = part("n6");
    const Json::Value& shown = js::at(dayPayActivityList, position);
    const int shownId = js::getInt(shown, "dayPayActivityID");
    const std::string description = js::getString(shown, "dayPayActivityDesc");
    ui::require(panel, "n10")
        ->setText(centre::periodText(js::getInt64(shown, "dayPayBeginTime"), js::getInt64(shown, "dayPayEndTime")));
    ui::require(panel, "n11")->setText(description);
    centre::showDigits(ui::require<ui::List>(panel, "n38"), "youxiaojine_1", wholeYuan(js::getInt(shown, "minPay")),
                       "Number/lianchong_num_", false);
    ui::Object* more = ui::require(panel, "n12");
    more->setVisible(getStringLength(description) > kShortDescription);
    bindGuarded(more, [this, description] { updateInfoPanel(description); });

    std::map<int, ui::Object*> tabs;
    std::set<int> claimable;
    dayRechargeRedCount = 0;
    auto* tabList = ui::require<ui::List>(panel, "n17");
    tabList->removeChildrenToPool();
    if (dots.dayRecharge) RedDots::getInstance()->removeRedDot(dots.dayRecharge->getUI());
    for (int i = 0; i < js::size(dayPayActivityList); ++i) {
        const Json::Value& activity = dayPayActivityList[i];
        ui::Object* tab = tabList->addItemFromPool();
        RedDots::getInstance()->removeRedDot(tab);
        const int id = js::getInt(activity, "dayPayActivityID");
        tabs[id] = tab;
        for (const char* label : {"n6", "n7"})
            ui::require(tab, label)->setText(js::getString(activity, "dayPayActivityName"));
        bindGuarded(tab, [this, position, i, id] {
            if (i == position) return;
            playClickSound();
            updateDayRechargeList(i);
            dayPayActivityId = id;
            gerUserDayPayActSumMoneyAndSumDay();
        });
    }
    tabList->setSelectedIndex(position);

    // The shown activity's reward window decides for the gifts of every activity.
    const bool rewarding =
        js::getInt64(shown, "rewardBeginTime") <= openTime && openTime <= js::getInt64(shown, "rewardEndTime");
    for (const GiftKind* kind : {&kDayGift, &kDaysGift}) {
        auto* rows = ui::require<ui::List>(panel, kind->list);
        rows->removeChildrenToPool();
        const Json::Value& gifts = this->*kind->gifts;
        for (int g = 0; g < js::size(gifts); ++g) {
            const Json::Value& gift = gifts[g];
            const int id = js::getInt(gift, "dayPayActivityID");
            const int state = stateOf(this->*kind->states, *kind, gift);
            if (rewarding && state == kReached) claimable.insert(id);
            if (id == shownId) drawDayGift(rows->addItemFromPool(), kind == &kDaysGift, gift, rewarding, state, g);
        }
    }
    isRequesting = false;

    dayRechargeRedCount = centre::markClaimableTabs(tabs, claimable);
    if (dots.dayRecharge) RedDots::getInstance()->refreshSingleDot(dots.dayRecharge);
}

void ActivityTotalView::drawRewards(ui::Object* row, const Json::Value& tierOrGift, int columns, bool closesUp,
                                    std::string (*image)(int goldId)) {
    auto* rewards = ui::require<ui::List>(row, "n5");
    rewards->removeChildrenToPool();
    for (int column = 1; column <= columns; ++column) {
        const int goldId = js::getInt(tierOrGift, recharge_activity::rewardIdKey(column));
        if (closesUp && goldId <= 0) continue;
        ui::Object* item = rewards->addItemFromPool();
        item->setVisible(goldId != 0 && goldId != recharge_activity::kNoReward);
        if (!item->isVisible()) continue;
        ui::require(item, "load_tuPian")->setIcon(image(goldId));
        ui::require(item, "text_shuLiang")
            ->setText(
                std::to_string(piecesOf(goldId, js::getInt(tierOrGift, recharge_activity::rewardNumKey(column)))));
        bindGuarded(item, [goldId] { GoodDetailView::getInstance()->loadGoodDetail(goldId); });
    }
}

void ActivityTotalView::drawDayGift(ui::Object* row, bool daysGift, const Json::Value& gift, bool rewarding, int state,
                                    int position) {
    const GiftKind& kind = daysGift ? kDaysGift : kDayGift;
    RedDots::getInstance()->removeRedDot(row);
    ui::Object* claimed = ui::require(row, "n6");
    ui::Object* claim = ui::require(row, "n7");
    ui::Object* recharge = ui::require(row, "n8");
    for (ui::Object* button : {claimed, claim, recharge}) button->setVisible(false);
    const int value = js::getInt(gift, kind.valueKey);
    if (daysGift)
        ui::require(row, "n3")->setText(std::to_string(value));
    else
        ui::require(row, "n1")->setText(checkedFormat(LL("leijichongzhid"), wholeYuan(value)));

    drawRewards(row, gift, kGiftColumns, kind.closesUp, kind.image);

    centre::showClaimButtons(row, claimed, claim, recharge, rewarding, state == kReached, state == kClaimed);
    claimed->removeClickListener(this);
    const int shownId = js::getInt(gift, "dayPayActivityID");
    const int curDay = js::getInt(gift, "curDay");
    bindGuarded(claim, [this, daysGift, value, curDay, shownId, position] {
        isRequesting = true;
        playClickSound();
        dayPayActivityId = shownId;
        if (daysGift) {
            claimedDayCount = value;
            return updateUserDayPayDayNumActivityGifts(0, position);
        }
        claimedDayMoney = value;
        claimedDay = curDay;
        updateUserDayPayActivityGifts(0, position);
    });
    bindGuarded(recharge, openRechargeShop);
}
