// ActivityTotalView: the accumulated-recharge tab (lei chong): the activities, the sum recharged in the shown one, and
// its tiers with their rewards, claims and the way to the recharge shop.

#include <set>

#include "app/Localization.h"
#include "app/Sounds.h"
#include "core/CheckedFormat.h"
#include "core/ImagePaths.h"
#include "core/JsonAccess.h"
#include "core/Money.h"
#include "core/TextUtils.h"
#include "core/TimeUtils.h"
#include "data/ChessData.h"
#include "net/FormPost.h"
#include "platform/ui/Ui.h"
#include "ui/activities/ActivityTotalView.h"
#include "ui/activities/centre/RechargeLooks.h"
#include "ui/activities/screen/RechargeActivityRequests.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/RedDots.h"
#include "ui/shop/RechargeView.h"

namespace {

// A list request leads to onUserPayActivityListReply, which stores the service's three arrays as
// members, picks an activity and has updateAccumulatedRechargeList draw it from them. Switching
// tabs redraws from the stored arrays and asks only for the recharged sum again. A claim goes the
// other way: the tap raises isRequesting and notes the tier, the reply lowers the flag, and a
// grant or a refusal loads the list anew. Callbacks of requests test the lifetime watch before
// they touch the view's members for drawing or reloading.
constexpr const char* kAccumulatedTab = "btn_leiJiChongZhi";
// The values are compared with the service's "status" number as it comes. Since 0 means reached,
// the fallback for a missing status has to be another value, here -1, or an unknown tier would
// offer a claim.
enum TierState { kReached = 0, kClaimed = 1, kUnreached = -1 };
/// A description wider than this has a button that shows it whole.
constexpr int kShortDescription = 48;

// A tier has no key of its own: activity and sum together identify it. For a tier of activity 7
// with summoney 3000, an entry {7, 3000, status 1} yields kClaimed, while {7, 5000, status 0} is
// passed over. Without a matching entry the tier counts as unreached.
int tierState(const Json::Value& states, const Json::Value& tier) {
    for (const Json::Value& state : states)
        if (js::getInt(state, "payActivityID") == js::getInt(tier, "payActivityID") &&
            js::getInt(state, "summoney") == js::getInt(tier, "summoney"))
            return js::getInt(state, "status", kUnreached);
    return kUnreached;
}

}  // namespace

void ActivityTotalView::updateAccumulatedRechargePanel() {
    getUserPayActivityList();
}

void ActivityTotalView::getUserPayActivityList() {
    recharge_activity::getPayActivityList([alive = lifetime.watch(), this](const FormReply& reply) {
        if (alive) onUserPayActivityListReply(reply);
    });
}

void ActivityTotalView::onUserPayActivityListReply(const FormReply& reply) {
    // Without the service's list the tab offers no tier; with an empty one there is no activity to show.
    if (!recharge_activity::answered(reply)) {
        // A failed refresh leaves a list that was loaded earlier on screen; the tab goes only when
        // there has never been one.
        if (payActivityList.empty()) removeTabAndDot(kAccumulatedTab, dots.accumulatedRecharge);
        return;
    }
    const Json::Value& activities = js::getArray(reply.json, "payActivityList");
    if (activities.empty()) return removeTabAndDot(kAccumulatedTab, dots.accumulatedRecharge);
    payActivityItemList = js::getArray(reply.json, "payActivityItemList");
    userRewardList = js::getArray(reply.json, "userRewardList");
    payActivityList = activities;
    for (int i = 0; i < js::size(payActivityList); ++i) {
        const int id = js::getInt(payActivityList[i], "payActivityID");
        // The value -1 accepts the first activity, and its id is then remembered. Later reloads,
        // such as the one after a claim, skip on to that id, so the player stays on the activity
        // he was looking at even if its position has changed.
        if (payActivityId != -1 && id != payActivityId) continue;
        payActivityId = id;
        return updateAccumulatedRechargeList(i);
    }
}

void ActivityTotalView::gerUserActSumMoney(int activityId) {
    recharge_activity::getPaySumMoney(activityId, [alive = lifetime.watch(), this](const FormReply& reply) {
        // The view can outlive its component, as close() clears rootComponent, so both are tested
        // before drawing.
        if (!alive || !rootComponent || !recharge_activity::answered(reply)) return;
        showRechargedSum(wholeYuan(js::getInt(reply.json, "summoney")));
    });
}

void ActivityTotalView::showRechargedSum(int yuan) {
    if (!rootComponent) return;
    centre::showDigits(part<ui::List>("n5/n20"), "leijijine", yuan, "Number/leichong_num_", true);
}

// `position` indexes payActivityList. The order matters: the tabs are built first, the tiers then
// tell which activities have something to claim, and only after that can the tabs be marked and
// the badge refreshed from the new count.
void ActivityTotalView::updateAccumulatedRechargeList(int position) {
    if (!rootComponent) return;
    ui::Object* panel = part("n5");
    const Json::Value& shown = js::at(payActivityList, position);
    const int shownId = js::getInt(shown, "payActivityID");
    showAccumulatedRechargeHead(panel, shown);
    gerUserActSumMoney(shownId);

    // Tiers are reached in the shown activity's reward window.
    const bool rewarding =
        js::getInt64(shown, "rewardBeginTime") <= openTime && openTime <= js::getInt64(shown, "rewardEndTime");
    accumulatedRechargeRedCount = 0;
    const std::map<int, ui::Object*> tabs = fillAccumulatedRechargeTabs(panel, position);
    const std::set<int> claimable = fillAccumulatedRechargeTiers(panel, position, shownId, rewarding);
    // A redraw also lifts the guard on the buttons, so the fresh rows and tabs take taps.
    isRequesting = false;

    accumulatedRechargeRedCount = centre::markClaimableTabs(tabs, claimable);
    // The dot is null once the tab has been removed or the centre closed.
    if (dots.accumulatedRecharge) RedDots::getInstance()->refreshSingleDot(dots.accumulatedRecharge);
}

void ActivityTotalView::showAccumulatedRechargeHead(ui::Object* panel, const Json::Value& shown) {
    ui::require(panel, "n10")
        ->setText(centre::periodText(js::getInt64(shown, "payBeginTime"), js::getInt64(shown, "payEndTime")));
    const std::string description = js::getString(shown, "payActivityDesc");
    ui::require(panel, "n11")->setText(description);
    ui::Object* more = ui::require(panel, "n12");
    // A description of length 48 stays without the button; 49 shows it.
    more->setVisible(getStringLength(description) > kShortDescription);
    bind(
        more, [this, description] { updateInfoPanel(description); }, false);
}

// Returns the tab of each activity by its id, because the claimable set names activities by id and
// not by position.
std::map<int, ui::Object*> ActivityTotalView::fillAccumulatedRechargeTabs(ui::Object* panel, int position) {
    std::map<int, ui::Object*> tabs;
    auto* tabList = ui::require<ui::List>(panel, "n17");
    tabList->removeChildrenToPool();
    for (int i = 0; i < js::size(payActivityList); ++i) {
        const Json::Value& activity = payActivityList[i];
        ui::Object* tab = tabList->addItemFromPool();
        // Items come from a pool, so one may still wear the dot of its former use.
        RedDots::getInstance()->removeRedDot(tab);
        const int id = js::getInt(activity, "payActivityID");
        tabs[id] = tab;
        for (const char* label : {"n6", "n7"})
            ui::require(tab, label)->setText(js::getString(activity, "payActivityName"));
        bind(
            tab,
            [this, position, i, id] {
                // A tap on the shown tab has nothing to change, and one during a claim would
                // replace the rows and payActivityId that the claim works with. The click sound
                // comes after this test, so an ignored tap is silent.
                if (i == position || isRequesting) return;
                playClickSound();
                payActivityId = id;
                updateAccumulatedRechargeList(i);
            },
            false);
    }
    tabList->setSelectedIndex(position);
    return tabs;
}

// Draws the rows of the shown activity, but returns the claimable activities found in the whole
// tier list.
std::set<int> ActivityTotalView::fillAccumulatedRechargeTiers(ui::Object* panel, int position, int shownId,
                                                              bool rewarding) {
    std::set<int> claimable;
    auto* rows = ui::require<ui::List>(panel, "n14");
    rows->removeChildrenToPool();
    for (int t = 0; t < js::size(payActivityItemList); ++t) {
        const Json::Value& tier = payActivityItemList[t];
        const int id = js::getInt(tier, "payActivityID");
        const int state = tierState(userRewardList, tier);
        // This stands before the filter on purpose: with activity 5 shown, a reached tier of
        // activity 8 gets no row, yet 8 enters the set and its tab can be marked.
        if (rewarding && state == kReached) claimable.insert(id);
        if (id != shownId) continue;

        ui::Object* row = rows->addItemFromPool();
        RedDots::getInstance()->removeRedDot(row);
        showAccumulatedRechargeTier(row, tier, state, rewarding, position, t);
    }
    return claimable;
}

void ActivityTotalView::showAccumulatedRechargeTier(ui::Object* row, const Json::Value& tier, int state, bool rewarding,
                                                    int position, int t) {
    const int shownId = js::getInt(tier, "payActivityID");
    ui::Object* claimed = ui::require(row, "n6");
    ui::Object* claim = ui::require(row, "n7");
    ui::Object* recharge = ui::require(row, "n8");
    // A pooled row keeps the visibility of its last use, so the three buttons start hidden and
    // showClaimButtons decides from the state.
    for (ui::Object* button : {claimed, claim, recharge}) button->setVisible(false);
    const int money = js::getInt(tier, "summoney");
    ui::require(row, "n1")->setText(checkedFormat(LL("leijichongzhid"), wholeYuan(money)));

    drawRewards(row, tier, recharge_activity::kPayTierRewards, false, centre::rewardImage);

    centre::showClaimButtons(row, claimed, claim, recharge, rewarding, state == kReached, state == kClaimed);
    claimed->removeClickListener(this);
    // The raw sum is captured, not the whole yuan of the label, because the claim sends it to the
    // service as the tier's key.
    bindGuarded(claim, [this, money, shownId, position, t] {
        // Raised before the request leaves, so that a second tap on a claim or recharge button is
        // dropped by bindGuarded.
        isRequesting = true;
        playClickSound();
        claimedTierMoney = money;
        payActivityId = shownId;
        updateUserPayActivityGifts(position, t);
    });
    bindGuarded(recharge, [] {
        playClickSound();
        RechargeView::getInstance()->show(true);
    });
}

void ActivityTotalView::updateUserPayActivityGifts(int, int tier) {
    // Taken by value: a reload may replace payActivityItemList before the answer comes, and the
    // reply must still grant the tier that was tapped. The activity and the sum are read from
    // members that the tap's handler has to set first.
    const Json::Value claimed = js::at(payActivityItemList, tier);
    recharge_activity::claimPayGift(payActivityId, claimedTierMoney,
                                    [alive = lifetime.watch(), this, claimed](const FormReply& reply) {
                                        // The claim has its answer: the centre's buttons take taps again, so that one
                                        // which granted nothing can be claimed again by the same tap.
                                        if (alive) isRequesting = false;
                                        // What the service has booked is granted whether or not the centre shows.
                                        if (!reply.reached) return online::sayUnreachable();
                                        const bool granted = onUserPayActivityGiftsReply(reply, claimed);
                                        // The row is not changed by hand; its new state comes with
                                        // the reloaded list. Other failures leave the list as it
                                        // is, ready for another try.
                                        if (alive && (granted || recharge_activity::refusedClaim(reply)))
                                            getUserPayActivityList();
                                    });
}
