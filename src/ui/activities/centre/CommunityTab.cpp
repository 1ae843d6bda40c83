// ActivityTotalView: the community tab, its rows, reward tiers and claims.

#include "app/Localization.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/GoldMallRow.h"
#include "net/FormPost.h"
#include "platform/ui/Ui.h"
#include "state/History.h"
#include "ui/activities/ActivityTotalView.h"
#include "ui/activities/community/CommunityRules.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/GoodDetailView.h"
#include "ui/common/RedDots.h"

namespace {

// Fetches the community activities, draws a row for each and the reward tiers of the selected one,
// and sends the claim when a tier is tapped. The reply is held twice: communityMessage feeds the
// red dots, while communityActivities is sorted into communityActList for drawing. A claim
// therefore has to update both before the tab is redrawn. One isRequesting flag locks all tiers
// from the tap until the claim is settled.
constexpr const char* kCommunityTab = "btn_sheQuHuoDong";
constexpr int kActivities = 1;  ///< The badge kind of an activity's row.

using community::TierState;

// Sets all eight parts on each call, hiding those not listed, so an item reused from the pool
// keeps nothing of its former state.
void setShown(ui::Object* tier, std::initializer_list<const char*> shown) {
    for (const char* name : {"n6", "n7", "n4", "n11", "n13", "n12", "n9", "n10"}) {
        const bool on = std::find_if(shown.begin(), shown.end(),
                                     [name](const char* s) { return std::string_view(s) == name; }) != shown.end();
        ui::require(tier, name)->setVisible(on);
    }
}

// The claim button n12 shows for Claimable alone, so no other state offers a tap that claims. The
// threshold label n13 shows only for NextTarget and Beyond, the tiers that are neither claimed nor
// claimable.
void showState(ui::Object* tier, TierState state) {
    switch (state) {
        case TierState::Claimed: return setShown(tier, {"n6", "n4", "n11", "n10"});
        case TierState::Claimable: return setShown(tier, {"n6", "n12", "n9"});
        case TierState::NextTarget: return setShown(tier, {"n7", "n13"});
        case TierState::Beyond: return setShown(tier, {"n13"});
    }
}

}  // namespace

void ActivityTotalView::updateShequPanel() {
    getActivityDataFromServer();
}

void ActivityTotalView::getActivityDataFromServer() {
    // The reply may come after the view is gone, so no member is touched before alive is tested.
    const auto granted = [alive = lifetime.watch(), this](const Json::Value& reply) {
        if (!alive) return;
        communityMessage = js::member(reply, "message");
        communityActivities = js::getArray(communityMessage, "actList");
        checkRedPoint();
        if (!communityActivities.empty()) return updateShequList(0);
        removeTab(kCommunityTab);
        // The dot node is detached and its pointer cleared along with the tab; checkRedPoint tests
        // that pointer before it refreshes.
        if (dots.community) {
            if (RedDotNode* parent = dots.community->getParent()) parent->removeChild(dots.community);
            dots.community = nullptr;
        }
    };
    // A tab that the service does not fill leaves the bar, once the player has heard why.
    community::requestActivities(granted, [alive = lifetime.watch(), this] {
        if (alive) removeTab(kCommunityTab);
    });
}

// Counts from communityMessage, not from the lists that are drawn. A status changed only in
// communityActivities would leave the dot and the count as they were.
Json::Value ActivityTotalView::checkRedPoint() {
    Json::Value result;
    result["redActList"] = community::claimableActivities(js::getArray(communityMessage, "actList"));
    communityRedCount = static_cast<int>(result["redActList"].size());
    if (dots.community) RedDots::getInstance()->refreshSingleDot(dots.community);
    return result;
}

bool ActivityTotalView::checkRedPointByType(int type, int id) {
    // Each call recounts and refreshes the tab's dot, even for a type that then answers false.
    const Json::Value result = checkRedPoint();
    if (type != kActivities) return false;
    for (const Json::Value& held : result["redActList"])
        if (js::asInt(held) == id) return true;
    return false;
}

// The position indexes the sorted list, not the service's order, so code that changes the other
// two lists has to find an activity by its id.
void ActivityTotalView::updateShequList(int position) {
    if (!rootComponent) return;
    communityActList = community::sortedBy(communityActivities, "actIndex");
    const Json::Value entry = js::at(communityActList, position);
    communityUserRewardList = js::getArray(entry, "userRewardList");
    // Has to be set before updateRewardListByList runs, which measures the tiers against this
    // score.
    communityPgNum = js::getInt(entry, "pgNum");
    ui::Object* panel = part("n11");
    const bool scoreShown = js::getBool(entry, "isScoreShow");
    ui::require(panel, "n58")->setVisible(!scoreShown);
    ui::Object* score = ui::require(panel, "n49");
    score->setVisible(scoreShown);
    score->setText(std::to_string(communityPgNum));

    auto* rows = ui::require<ui::List>(panel, "n17");
    rows->removeChildrenToPool();
    for (int i = 0; i < js::size(communityActList); ++i) {
        const Json::Value& activity = communityActList[i];
        ui::Object* row = rows->addItemFromPool();
        for (const char* label : {"n6", "n7"}) ui::require(row, label)->setText(js::getString(activity, "actName"));
        const bool claimable = checkRedPointByType(kActivities, js::getInt(activity, "kqShequActivityID"));
        RedDots::getInstance()->setRedDot(row, claimable ? eRedDotNormal : eRedDotNone);
        bind(
            row,
            [this, position, i] {
                // Tapping the selected row does nothing. Another row redraws the whole tab, which
                // binds new handlers holding the new position.
                if (i != position) updateShequList(i);
            },
            false);
    }
    rows->setSelectedIndex(position);
    updateRewardListByList(entry, position);
    updateDetails(entry);
}

void ActivityTotalView::updateRewardListByList(const Json::Value& entry, int position) {
    auto* tiers = part<ui::List>("n11/n50");
    tiers->removeChildrenToPool();
    communityUserRewardList = js::getArray(entry, "userRewardList");
    // One state per tier in the same order, so states[i] belongs to communityUserRewardList[i].
    const std::vector<TierState> states = community::tierStates(communityUserRewardList, communityPgNum);
    const int actID = js::getInt(entry, "kqShequActivityID");
    for (int i = 0; i < js::size(communityUserRewardList); ++i) {
        const Json::Value& tier = communityUserRewardList[i];
        ui::Object* item = tiers->addItemFromPool();
        ui::Object* claim = ui::require(item, "n12");
        // Set on every tier whatever its state, since the button carrying it is hidden unless the
        // tier is claimable.
        RedDots::getInstance()->setRedDot(claim, eRedDotNormal);
        const int threshold = js::getInt(tier, "pgNum");
        // Only the first reward of a tier is drawn. Its count shows beside the item's own image
        // and is hidden when the tier has its own picture.
        const Json::Value& first = js::at(js::getArray(tier, "rewardList"), 0);
        const int gid = js::getInt(first, "gid");
        const std::string picture = community::tierPicture(tier);
        ui::Object* count = ui::require(item, "n3");
        ui::Object* icon = ui::require(item, "n1");
        icon->setIcon(picture.empty() ? history->getItemImageString(gid) : picture);
        count->setVisible(picture.empty());
        count->setText(std::to_string(piecesOf(gid, js::getInt(first, "num"))));
        bind(icon, [gid] { GoodDetailView::getInstance()->loadGoodDetail(gid); });
        auto* label = ui::require<ui::Text>(item, "n13");
        label->setText(std::to_string(threshold));
        label->setFontSize(community::thresholdFontSize(threshold) / 2);
        showState(item, states[i]);
        bind(
            claim,
            [this, actID, threshold, position, i] {
                // A second tap while a claim is under way is dropped, so one tier is not claimed
                // twice and two claims do not overlap.
                if (isRequesting) return;
                isRequesting = true;
                getScoreRewardFromServer(actID, threshold, position, i);
            },
            false);
    }
}

void ActivityTotalView::updateDetails(const Json::Value& entry) {
    ui::Object* panel = part("n11");
    ui::require(panel, "n56")->setText(js::getString(entry, "actName"));
    ui::Object* text = ui::require(panel, "n57/n0");
    text->setText(js::getString(entry, "actContext"));
    bind(
        text, [] {}, false);
}

void ActivityTotalView::getScoreRewardFromServer(int actID, int pgNum, int position, int tier) {
    const auto granted = [alive = lifetime.watch(), this, actID, position, tier](const Json::Value& reply) {
        // The service has booked the claim: its goods are the player's, the centre open or not.
        const Json::Value& message = js::member(reply, "message");
        // Runs before alive is tested, and checkItem is called without the view, so it works after
        // the view is gone. An incomplete grant shows no success prompt and only releases the
        // lock.
        const bool complete =
            community::grantClaim(message, [](const GoldMall& row, int num) { checkItem(&row, 0, num, row.gold_id); });
        if (alive && complete) {
            // Must come before onScoreRewardClaimed, whose redraw reads communityActivities; in
            // the other order the tier would be drawn with its old status.
            takeStatuses(actID, js::getArray(message, "pgNumList"));
            return onScoreRewardClaimed(position, tier);
        }
        if (alive) isRequesting = false;
    };
    // A refused or lost claim leaves the tab usable.
    const bool sent = community::claimTier(actID, pgNum, granted, [alive = lifetime.watch(), this] {
        if (alive) isRequesting = false;
    });
    // A claim that was never sent must release the lock too, or every later tap on a tier would be
    // ignored.
    if (!sent) isRequesting = false;
}

void ActivityTotalView::takeStatuses(int actID, const Json::Value& statuses) {
    for (Json::Value& activity : communityActivities) {
        if (js::getInt(activity, "kqShequActivityID") != actID) continue;
        // Tiers are matched by threshold, not by index: a status with pgNum 100 changes the first
        // tier of 100 and leaves one of 200 alone. A status without a matching tier changes
        // nothing.
        for (const Json::Value& status : statuses)
            for (Json::Value& tier : activity["userRewardList"])
                if (js::getInt(tier, "pgNum") == js::getInt(status, "pgNum")) {
                    tier["userStatus"] = js::getInt(status, "userStatus");
                    break;
                }
        return;
    }
}

void ActivityTotalView::onScoreRewardClaimed(int position, int tier) {
    const int shown = js::getInt(js::at(communityActList, position), "kqShequActivityID");
    // Marks the tier claimed in the copy that checkRedPoint counts from. The size test keeps the
    // index from adding an entry to a shorter list: with two tiers, index 2 is skipped.
    for (Json::Value& activity : communityMessage["actList"])
        if (js::getInt(activity, "kqShequActivityID") == shown && js::size(activity["userRewardList"]) > tier)
            activity["userRewardList"][tier]["userStatus"] = 1;
    GlobalPrompt::showGlobalPrompt(LL("领取奖励成功！"));
    checkRedPoint();
    updateShequList(position);
    // Released only after the redraw, so the old claim buttons stay locked until they have been
    // replaced.
    isRequesting = false;
}
