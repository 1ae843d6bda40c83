/*
 * Shows the community activities: a list of activity buttons, the chosen activity's pictures and
 * texts, and its reward tiers with their claim buttons. A single view lives in a slot; it asks for
 * the list first and builds its component only when the reply arrives, or gives itself up. The
 * file-wide actKSID says which activity is chosen, and changing it means running
 * initListFromResponse and then updateActListByList. Claims go through kesuData, whose updated
 * copy of the list feeds the next redraw.
 */
#include "ui/activities/ActivityKesuView.h"

#include <algorithm>

#include "app/Localization.h"
#include "app/Sounds.h"
#include "battle/control/rewards/RewardPopup.h"
#include "core/JsonAccess.h"
#include "data/GoldMallRow.h"
#include "platform/ui/Ui.h"
#include "state/History.h"
#include "ui/activities/community/CommunityRules.h"
#include "ui/common/GoodDetailView.h"

// The id of the chosen activity, or -1 for none, in which case the first activity of the list is
// taken. It lies outside the view, so a value set before the list arrives decides what opens.
int actKSID = -1;

namespace {

constexpr const char* kPackage = "KesuUI";
constexpr const char* kGoodsFrame = "fgui/wupindikuang.png";
constexpr const char* kDefaultBackground = "fgui/taskbg.png";
constexpr int kListHidden = 2;
constexpr int kListed = 1;  ///< "actType" of an activity that has a button in the list.
constexpr int kActivities = 1;
/// The goods panel of a tier: one cell, and each further one of up to one and a half more.
constexpr float kPanelCell = 134, kPanelFirstCell = 184, kPanelHeight = 162, kWidestCells = 2.5f;

// Changed only when a new view is made with a mode above 0; otherwise the mode of the earlier
// opening still holds.
int openMode = 0;

using community::TierState;

engine::Ref<ActivityKesuView>& slot() {
    return singleNodeSlot<ActivityKesuView>();
}

template <class T = ui::Object>
T* child(ui::Object* parent, std::string_view name) {
    return ui::require<T>(parent, name);
}

void showPicture(ui::Object* loader, const std::string& path) {
    if (!path.empty()) loader->setIcon(path);
}

// Sets every state-dependent part on each call, because rows are pooled and may still show another
// tier's state. NextTarget and Beyond differ only in n12; n20, which takes the claim tap, shows
// for Claimable alone.
void showState(ui::Object* row, TierState state) {
    const bool claimed = state == TierState::Claimed, claimable = state == TierState::Claimable;
    const bool open = state == TierState::NextTarget || state == TierState::Beyond;
    child(row, "n9")->setVisible(claimed || claimable);
    child(row, "n12")->setVisible(state == TierState::NextTarget);
    child(row, "n21")->setVisible(claimed);
    child(row, "n14")->setVisible(claimed);
    child(row, "n2")->setVisible(!claimable);
    child(row, "n13")->setVisible(open);
    child(row, "n20")->setVisible(claimable);
}

// The view serves as the key of the listener, so binding the same object again replaces its action
// instead of adding a second one.
void bindTap(ui::Object* object, ActivityKesuView* view, std::function<void()> action) {
    object->removeClickListener(view);
    object->addClickListener([action = std::move(action)](ui::Event&) { action(); }, view);
}

}  // namespace

// An open view is returned as it is, and mode is then ignored. The slot is filled before init
// because init can fail at once and call giveUp, which looks for the view in the slot;
// keepUntilFrameEnd keeps the returned pointer valid for this frame even then.
ActivityKesuView* ActivityKesuView::getInstance(int mode) {
    if (ActivityKesuView* open = slot()) return open;
    if (mode > 0) openMode = mode;
    auto* made = std::make_unique<ActivityKesuView>().release();
    made->keepUntilFrameEnd();
    slot() = made;
    made->init();
    return made;
}

// Gives null when no view is open and, unlike getInstance, never makes one.
ActivityKesuView* ActivityKesuView::current() {
    return slot();
}

bool ActivityKesuView::init() {
    // Paired with the release in giveUp, through which a refused list, an overtaken reply and a
    // normal close all pass.
    fgui.take();
    // A list that is refused, lost or not asked for (the switch is off) shows nothing: the next tap asks again. The
    // spinner shows that the Guild is on its way; a list that comes once another screen has opened over the menu opens
    // nothing over it.
    const uint64_t asked = Popup::openings();
    kesuData.getActivityDataFromServer(1, lifetime.guard([this, asked](Json::Value&) {
        if (Popup::shownSince(asked, this)) return giveUp();
        loadResource();
    }),
                                       lifetime.guard([this] { giveUp(); }), true);
    return true;
}

void ActivityKesuView::giveUp() {
    fgui.release();
    // Emptying the slot may drop the last reference while this method, or the tap handler that led
    // here, is still running, so the object is kept to the end of the frame first. The slot is
    // emptied only if it still holds this view.
    keepUntilFrameEnd();
    if (slot() == this) slot().reset();
}

void ActivityKesuView::loadResource() {
    openComponent(kPackage, kPackage, {.zOrder = ORDER_SCREEN, .backKey = false});
    bindTap(part("n19"), this, [this] { close(); });
    // Must run before the button list is drawn: it settles actKSID and fills shownActivities and
    // the red points, all of which the buttons use.
    initListFromResponse();
    updateActListByList(shownActivities);
}

void ActivityKesuView::close() {
    Popup::close();
    // Forgets the choice, so the next opening starts at the first activity unless an id is set
    // beforehand.
    actKSID = -1;
    giveUp();
}

void ActivityKesuView::initListFromResponse() {
    part("n8")->setIcon(kDefaultBackground);
    shownActivities = kesuData.activityList;
    Json::Value activity;
    for (const Json::Value& entry : shownActivities) {
        // With ids 7 and 9 in the list, an actKSID of -1 becomes 7 and the search ends; an actKSID
        // of 9 selects the second entry. An id that is not in the list leaves activity null.
        if (actKSID < 0) {
            actKSID = js::getInt(entry, "kqShequActivityID");
            activity = entry;
            break;
        }
        if (js::getInt(entry, "kqShequActivityID") == actKSID) activity = entry;
    }
    rewardTiers = js::getArray(activity, "userRewardList");
    userPoints = js::getInt(activity, "pgNum");
    checkRedPoint();
    const bool scoreShown = js::getBool(activity, "isScoreShow");
    for (const char* name : {"n7", "n10", "n11"}) part(name)->setVisible(scoreShown);
    // An empty path changes nothing, so the default background set above stays when the activity
    // has no picture of its own.
    showPicture(part("n8"), community::activityPicture(activity, "actBGIMG"));
    showPicture(part("n9"), community::activityPicture(activity, "actLHIMG"));
    showPicture(part("n2"), community::activityPicture(activity, "actTitleIMG"));
    showPicture(part("n1"), community::activityPicture(activity, "actDKIMG"));
    setText("n11", std::to_string(userPoints));
    updateRewardListByList(rewardTiers);
    updateDetails(activity);
}

void ActivityKesuView::updateDetails(const Json::Value& activity) {
    setText("n23", js::getString(activity, "actName"));
    setText("n24", js::getString(activity, "actContext"));
    part("n24")->setVisible(false);
    setText("n26", js::getString(activity, "actContext"));
    bindTap(part("n26"), this, [] {});
}

void ActivityKesuView::updateActListByList(const Json::Value& list) {
    const Json::Value sorted = community::sortedBy(list, "actIndex");
    auto* buttons = part<ui::List>("n20");
    // With the list hidden no buttons are built, and the activity chosen in initListFromResponse
    // is the one that stays on screen.
    if (openMode == kListHidden) {
        buttons->setVisible(false);
        return;
    }
    Json::Value kept(Json::arrayValue);
    for (const Json::Value& entry : sorted)
        if (js::getInt(entry, "actType") == kListed) kept.append(entry);
    buttons->removeChildrenToPool();
    // The head and end pieces are items of the same list, so the button of kept[i] is item i + 1.
    buttons->addItemFromPool("ui://KesuUI/view_listhead");
    for (int i = 0; i < js::size(kept); ++i) {
        auto* button = buttons->addItemFromPool<ui::Button>(i == 0 ? "ui://KesuUI/HuoDongXuanZhe1" : "");
        const int id = js::getInt(kept[i], "kqShequActivityID");
        showPicture(child(button, "n2"), community::activityPicture(kept[i], "actNameShowIcon"));
        showPicture(child(button, "n3"), community::activityPicture(kept[i], "actNameSelIcon"));
        child(button, "n3")->setVisible(id == actKSID);
        button->setSelected(id == actKSID);
        child(button, "n4")->setVisible(checkRedPointByType(kActivities, id));
        // Switching sends no request: the panel is redrawn from the list kesuData holds, which
        // already includes the tiers of earlier claims. The buttons are rebuilt to move the
        // selection mark.
        bindTap(button, this, [this, id] {
            if (id == actKSID) return;
            actKSID = id;
            initListFromResponse();
            updateActListByList(shownActivities);
        });
    }
    buttons->addItemFromPool("ui://KesuUI/view_listend");
}

void ActivityKesuView::updateRewardListByList(const Json::Value& tiers) {
    auto* rows = part<ui::List>("n15");
    rows->removeChildrenToPool();
    rewardTiers = tiers;
    // States are matched to tiers by index, so tierStates has to give one state for each tier, in
    // the same order.
    const std::vector<TierState> states = community::tierStates(tiers, userPoints);
    for (int i = 0; i < js::size(tiers); ++i) {
        const Json::Value& tier = tiers[i];
        ui::Object* row = rows->addItemFromPool();
        const int threshold = js::getInt(tier, "pgNum");
        const Json::Value goods = js::getArray(tier, "rewardList");
        const Json::Value& first = js::at(goods, 0);
        ui::Object* icon = child(row, "n10");
        child(icon, "n0")->setIcon(kGoodsFrame);
        const std::string picture = community::tierPicture(tier);
        // A tier with its own picture shows that and hides the count; otherwise the icon and the
        // count of its first goods stand for the tier.
        child(icon, "n2")->setIcon(picture.empty() ? history->getItemImageString(js::getInt(first, "gid")) : picture);
        child(icon, "n1")->setVisible(picture.empty());
        child(icon, "n1")->setText(std::to_string(piecesOf(js::getInt(first, "gid"), js::getInt(first, "num"))));
        bindTap(icon, this, [this, i, goods] { onRewardRowClick(i, goods); });
        auto* label = child<ui::Text>(row, "n13");
        label->setText(std::to_string(threshold));
        label->setFontSize(community::thresholdFontSize(threshold) / 2);
        showState(row, states[i]);
        // The threshold is what names the tier in the claim. actKSID is read at the tap, not when
        // the row is built.
        bindTap(child(row, "n20"), this, [this, threshold] {
            kesuData.getScoreRewardFromServer(
                actKSID, threshold, lifetime.guard([this](Json::Value& reply) { onScoreRewardReply(reply); }));
        });
    }
}

void ActivityKesuView::onRewardRowClick(int row, const Json::Value& goods) {
    auto* rows = part<ui::List>("n15");
    // Turning every other row to page 0 leaves at most one goods panel open. The cast gives null
    // for a missing row, which is passed over.
    for (int i = 0; i < js::size(rewardTiers); ++i)
        if (auto* each = dynamic_cast<ui::Component*>(rows->getItem(i))) each->setPage("c1", i == row ? 1 : 0);
    ui::Object* item = rows->getItem(row);
    if (!item) return;
    const float cells = std::min(static_cast<float>(js::size(goods)), kWidestCells);
    ui::Object* panel = child(item, "n22");
    // One item gives a width of 184 and two give 134 + 184 = 318. From three on, cells stays at
    // 2.5, so the width stops at 1.5 * 134 + 184 = 385.
    child(panel, "n5")->setSize((cells - 1) * kPanelCell + kPanelFirstCell, kPanelHeight);
    auto* list = child<ui::List>(panel, "n6");
    list->removeChildrenToPool();
    for (const Json::Value& entry : goods) {
        ui::Object* cell = list->addItemFromPool();
        const int gid = js::getInt(entry, "gid");
        child(cell, "n0")->setIcon(kGoodsFrame);
        child(cell, "n2")->setIcon(history->getItemImageString(gid));
        child(cell, "n1")->setText("*" + std::to_string(piecesOf(gid, js::getInt(entry, "num"))));
        bindTap(cell, this, [gid] {
            playClickSound();
            GoodDetailView::getInstance()->loadGoodDetail(gid);
        });
    }
}

// Runs after kesuData has granted the goods and stored the new tiers, so the goods gathered here
// serve the popup only. The red points are taken again before the buttons are redrawn, or the
// claimed tier would still count in them.
void ActivityKesuView::onScoreRewardReply(const Json::Value& reply) {
    const Json::Value& message = js::member(reply, "message");
    std::vector<BattleReward> goods;
    for (const Json::Value& entry : js::getArray(message, "rewardList"))
        goods.push_back({js::getInt(entry, "gid"), js::getInt(entry, "num")});
    showRewardPopup(
        goods, [] {}, LL("rewards_received"));
    refreshRewardListByList(js::getArray(message, "pgNumList"));
    checkRedPoint();
    updateActListByList(shownActivities);
}

// Updates the existing rows in place, matching them by index to the tiers sorted by pgNum. Only
// tiers with userStatus 1 change their look; the others keep the state they were drawn with. An
// empty list leaves everything as it is.
void ActivityKesuView::refreshRewardListByList(const Json::Value& tiers) {
    if (tiers.empty()) return;
    rewardTiers = community::sortedBy(tiers, "pgNum");
    auto* rows = part<ui::List>("n15");
    for (int i = 0; i < js::size(rewardTiers); ++i) {
        ui::Object* row = rows->getItem(i);
        if (!row) continue;
        child(row, "n13")->setText(std::to_string(js::getInt(rewardTiers[i], "pgNum")));
        if (js::getInt(rewardTiers[i], "userStatus") == 1) showState(row, TierState::Claimed);
    }
}

// Takes a snapshot that checkRedPointByType reads, so it has to be renewed after a claim or a new
// list, before the buttons are drawn.
void ActivityKesuView::checkRedPoint() {
    redPointResult = kesuData.checkTaskRedPoint();
}

bool ActivityKesuView::checkRedPointByType(int type, int id) const {
    if (type != kActivities) return false;
    for (const Json::Value& held : js::getArray(redPointResult, "redActList"))
        if (js::asInt(held) == id) return true;
    return false;
}
