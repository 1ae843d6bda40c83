/*
 * Shows the sign-in calendar of one event at a time, drawn from the reply that qvData keeps.
 * Opening the view builds a tab per event, then the grid of day cells for the first one, and a tap
 * on a tab builds the grid again. The claim button sends a request whose answer stamps the cell in
 * place, without a rebuild. The handlers meet in three members: activityId names the event on
 * show, selected its tab, and claimOpen says whether a tap claims or explains. Tabs come before
 * the grid, because building the grid also repaints the tab buttons.
 */
#include <algorithm>
#include <cmath>

#include "app/Localization.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/OnlineReplies.h"
#include "net/FormPost.h"
#include "net/KQDa.h"
#include "platform/widgets/Widgets.h"
#include "state/History.h"
#include "ui/activities/ActivitySignInController.h"
#include "ui/activities/sign_in/ActivitySignInViewImpl.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/MaskGrayLayer.h"
#include "ui/common/ScreenTools.h"
#include "ui/events/sign_in/DayGoodsList.h"
#include "ui/events/sign_in/SignInClaim.h"
#include "ui/events/sign_in/SignInScreen.h"

using widgets::Widget;

namespace {

constexpr int kDaysInRow = 7;
constexpr int kToCome = 2;
constexpr int kMissed = 3;
constexpr const char* kReason = "活动签到";
constexpr const char* kClaimedStamp = "img2_ty_PList/img_qd_ylq.png";
constexpr const char* kClaimableStamp = "img2_ty_PList/img_qd_dlq.png";
constexpr const char* kMissedStamp = "bg/img_qd_ygq.png";
constexpr const char* kCurrentFrame = "img_ty_PList/img_icon_cheng.png";
constexpr const char* kOtherFrame = "img_ty_PList/img_icon_bai.png";
constexpr const char* kShownTab = "btn_ty_PList/tab_ljqd_gl.png";
constexpr const char* kOtherTab = "btn_ty_PList/tab_ljqd.png";

// Reads the reply anew at each call, so the reference is for immediate use; handlers that run
// later keep a copy of their event instead.
const Json::Value& activities() {
    return js::member(qvData->replies->activitySignInStatus, "actAry");
}

const Json::Value& awardsOf(const Json::Value& activity) {
    return js::member(js::member(activity, "cfgAwards"), "award");
}

bool isCurrent(int status) {
    return status == sign_in::kClaimable || status == kToCome;
}

class ActivitySignInControllerImpl : public ActivitySignInController, public SignInScreen {
public:
    ActivitySignInControllerImpl()
        : SignInScreen({.kind = sign_in::Kind::Activity,
                        .hasDays = [] { return js::size(activities()) > 0; },
                        .refresh = [] { qvData->getActivitySignInStatus(); }}) {}

    void addParent(engine::Node* parent) override { addTo(parent); }
    void show(bool visible) override { showView(visible); }
};

}  // namespace

ActivitySignInController* ActivitySignInController::getInstance() {
    return SignInScreen::one<ActivitySignInControllerImpl, ActivitySignInView>();
}

ActivitySignInView* ActivitySignInView::create() {
    return made<ActivitySignInViewImpl>();
}

bool ActivitySignInViewImpl::init() {
    selected = 0;
    addMask();
    initcsbFiles();
    return true;
}

void ActivitySignInViewImpl::initcsbFiles() {
    loadLayouts("ty_huodongqiandao.csb", "ty_huodongqiandao_tubiao.csb");
    tabTemplate = widgets::require(widgets::loadLayout("ty_huodongqiandao_bq.csb"), "Panel_1");
    goodsList = widgets::require<widgets::ListView>(popup, "ListView");
    goodsList->setScrollBarEnabled(true);
    tabList = widgets::require<widgets::ListView>(mainPanel, "ListView_tab");
    tabList->setScrollBarEnabled(true);
    auto* exit = widgets::require<widgets::Button>(mainPanel, "btnExit");
    givePressFeedback(exit);
    bindSilentClick(exit, [this] {
        // The view does not hide itself here: it asks whoever set showCallback, and without one
        // the tap does nothing.
        if (showCallback) showCallback(false);
    });
    giftGrid = widgets::require<widgets::ListView>(mainPanel, "ListView_37");
    giftGrid->setTouchEnabled(true);
    giftGrid->setScrollBarEnabled(true);
}

void ActivitySignInViewImpl::show(bool visible) {
    if (visible) {
        mask->setTouchEnabled(true);
        selected = 0;
        claimedToday.clear();
        loadTabs();
        loadGifts(0);
        schedule([this](float dt) { testCountDown(dt); }, 1, "count_down");
        visibleSize_ = visibleSize();
        setVisible(true);
        dropIn(mainPanel);
        KQDa::onEvent("active-novice-in", {{"p0", "Manual"}});
        return;
    }
    mask->setTouchEnabled(false);
    unschedule("count_down");
    liftOut(mainPanel, [this] {
        setVisible(false);
        giftGrid->removeAllItems();
    });
}

void ActivitySignInViewImpl::loadTabs() {
    tabList->removeAllItems();
    for (int tab = 0; tab < js::size(activities()); ++tab) {
        Widget* button = tabTemplate->clone<Widget>();
        widgets::require(button, "Text_78")->setText(js::getLooseString(activities()[tab], "activityName"));
        widgets::require(button, "Image_6")->setVisible(qvData->showRedPoint(tab));
        // The tag is the event's index: loadGifts compares it to pick the tab's picture, and
        // setClaimable looks the tab up by it.
        button->setTag(tab);
        bindSilentClick(button, [this, tab] {
            selected = tab;
            loadGifts(tab);
        });
        tabList->pushBackCustomItem(button);
    }
}

void ActivitySignInViewImpl::loadGifts(int tab) {
    // Without events the texts, the grid and activityId keep what they had.
    if (js::size(activities()) == 0) return;
    // A copy, as the click handlers below carry the event with them and may run after the reply
    // has been replaced.
    const Json::Value activity = js::at(activities(), tab);
    const Json::Value& status = js::member(activity, "status");
    const int days = js::size(status);
    for (Widget* button : tabList->getItems())
        widgets::require(button, "Image_5")->setIcon(button->getTag() == tab ? kShownTab : kOtherTab);
    widgets::require(mainPanel, "Text_1")->setText(js::getLooseString(activity, "activityName"));
    widgets::require(mainPanel, "Text_3")->setText(js::getLooseString(js::member(activity, "cfgAwards"), "desc"));
    activityId = js::getLooseString(activity, "activityID");

    giftGrid->removeAllItems();
    today = -1;
    const engine::Size cell{std::floor(cellTemplate->getContentSize().width),
                            std::floor(cellTemplate->getContentSize().height)};
    Widget* row = nullptr;
    for (int day = 0; day < days; ++day) {
        // A row's tag is its index and a cell's tag is its day, which is what cellOf relies on.
        // Day 9, for instance, goes into row 9 / 7 = 1 as its third cell, at x = 2 * cell.width,
        // because the row holds two children before it is added.
        if (!row || row->numChildren() >= kDaysInRow) {
            row = widgets::Panel::create();
            row->setContentSize({cell.width * kDaysInRow, cell.height});
            row->setTag(giftGrid->numChildren());
            giftGrid->pushBackCustomItem(row);
        }
        Widget* dayCell = cellTemplate->clone<Widget>();
        dayCell->setTag(day);
        dayCell->setPosition(cell.width * row->numChildren(), 0);
        Widget* cover = widgets::require(dayCell, "Panel_2");
        cover->setTag(day);
        widgets::require(dayCell, "Image_3")
            ->setIcon(sign_in::picture("ActivitySignIn/", js::member(js::at(awardsOf(activity), day), "img")));
        const int dayStatus = js::asInt(status[day]);
        Widget* stamp = widgets::require(dayCell, "Image_1");
        // A day to come has no stamp. A claimable one is stamped but left uncovered, while missed
        // and claimed days get both stamp and cover.
        stamp->setVisible(dayStatus == sign_in::kClaimable || dayStatus == kMissed || dayStatus == sign_in::kClaimed);
        if (dayStatus == sign_in::kClaimable) stamp->setIcon(kClaimableStamp);
        if (dayStatus == kMissed) stamp->setIcon(kMissedStamp);
        if (dayStatus == sign_in::kClaimed) stamp->setIcon(kClaimedStamp);
        cover->setVisible(dayStatus == kMissed || dayStatus == sign_in::kClaimed);
        // The first match wins: with claimed, missed, to come, to come, today becomes 2.
        if (today < 0 && isCurrent(dayStatus)) today = day;
        bindSilentClick(cover, [this, day, activity] { showGiftDetail(day, activity); });
        bindSilentClick(dayCell, [this, day, activity] { showGiftDetail(day, activity); });
        row->addChild(dayCell);
    }
    // This needs the finished grid, as markDays finds cells by tag. With today at -1 no day
    // matches and the cells all get the plain frame.
    markDays(days, today);
    claimOpen = qvData->showRedPoint(tab);
    Widget* claim = widgets::require(mainPanel, "Button_1");
    sign_in::offerClaim(claim, claimOpen);
    // The handler reads claimOpen when tapped, so setClaimable can change the outcome without
    // binding the button again.
    bindSilentClick(claim, [this, activity] { claimOrSayWhyNot(activity); });
    // With no current day the banner is that of the last one; the test of days keeps an empty
    // event from asking for day -1.
    if (days > 0) showBanner(activity, today >= 0 ? today : days - 1);
}

// Gives null for a day past the last row or cell, and callers skip such a day.
Widget* ActivitySignInViewImpl::cellOf(int day) const {
    Widget* row = giftGrid->getChildByTag<Widget>(day / kDaysInRow);
    return row ? row->getChildByTag<Widget>(day) : nullptr;
}

void ActivitySignInViewImpl::markDays(int days, int current) {
    for (int day = 0; day < days; ++day)
        if (Widget* cell = cellOf(day))
            widgets::require(cell, "Image_2")->setIcon(day == current ? kCurrentFrame : kOtherFrame);
}

void ActivitySignInViewImpl::showBanner(const Json::Value& activity, int day) {
    widgets::require(mainPanel, "Image_22_0")
        ->setIcon(sign_in::picture("ActivityBanner/", js::member(js::at(awardsOf(activity), day), "bannerID")));
}

// The tapped day decides which goods are listed, but the claim button acts for the whole event and
// sends no day. The buttons are bound at each opening, so they carry the event of that tap.
void ActivitySignInViewImpl::showGiftDetail(int day, const Json::Value& activity) {
    popup->setVisible(true);
    auto* close = widgets::require<widgets::Button>(popup, "Button_close");
    givePressFeedback(close);
    bindSilentClick(close, [this] {
        popup->setVisible(false);
        goodsList->removeAllItems();
    });
    auto* claim = widgets::require<widgets::Button>(popup, "Button");
    givePressFeedback(claim);
    sign_in::offerClaim(claim, claimOpen);
    bindSilentClick(claim, [this, activity] { claimOrSayWhyNot(activity); });
    sign_in::listDayGoods(goodsList, rowTemplate, js::at(awardsOf(activity), day), this, tip);
}

void ActivitySignInViewImpl::claimOrSayWhyNot(const Json::Value& activity) {
    if (claimOpen) return getActivitySignInGifts(activity);
    const std::string id = js::getLooseString(activity, "activityID");
    const int day = js::getInt(qvData->replies->activitySignInStatus, "curDateNumber");
    // The event's copy dates from the building of the grid, so its "lastSigns" misses a claim made
    // since; claimedToday fills that gap.
    const Json::Value& signedOn = js::member(activity, "lastSigns");
    // A day not signed holds 0, as does the date of a status still on its way.
    const bool signedToday =
        claimedToday.contains(id) ||
        (day > 0 && std::ranges::any_of(signedOn, [day](const Json::Value& date) { return js::asInt(date) == day; }));
    GlobalPrompt::showGlobalPrompt(sign_in::closedClaimWord(sign_in::Kind::Activity, signedToday), {});
}

void ActivitySignInViewImpl::getActivitySignInGifts(const Json::Value& activity) {
    // activityId changes when another tab is opened, so both callbacks compare with the id that
    // was current when the request left.
    const std::string claimedId = activityId;
    sign_in::Claim claim{
        .kind = sign_in::Kind::Activity,
        .activityId = claimedId,
        .awards = awardsOf(activity),
        .reason = kReason,
        .notClaimed = lifetime.guard([this, claimedId] {
            if (claimedId == activityId) setClaimable(false);
        }),
    };
    sign_in::send(std::move(claim), lifetime.guard([this, claimedId, activity](const sign_in::Claimed& claimed) {
        onClaimed(claimedId, activity, claimed.awardIndex, claimed.status);
    }));
}

// The reply may come once the player has turned to another event, or for a day the grid does not hold: only the
// grid of the claimed event is stamped.
void ActivitySignInViewImpl::onClaimed(const std::string& claimedId, const Json::Value& activity, int day,
                                       const Json::Value& status) {
    const Json::Value& awards = awardsOf(activity);
    // Taken from the status in the reply, since the event's own copy is as it was before the
    // claim.
    const bool remaining =
        std::ranges::any_of(status, [](const Json::Value& entry) { return js::asInt(entry) == sign_in::kClaimable; });
    // Noted before the early return, so the claim is remembered even when its event is no longer
    // on show.
    claimedToday.insert(claimedId);
    if (claimedId != activityId) return;
    setClaimable(remaining);
    if (day < 0 || day >= js::size(awards)) return;
    if (Widget* cell = cellOf(day)) {
        Widget* stamp = widgets::require(cell, "Image_1");
        stamp->setIcon(kClaimedStamp);
        stamp->setVisible(true);
        widgets::require(cell, "Panel_2")->setVisible(true);
    }
    // The banner and the frame move to the next day. With 7 days, 7 awards and day 6 claimed, the
    // banner stays on day 6, while markDays gets 7, matches no cell and leaves the grid without a
    // highlighted day.
    showBanner(activity, day + 1 < js::size(awards) ? day + 1 : day);
    markDays(js::size(js::member(activity, "status")), day + 1);
}

// Keeps both claim buttons, the flag and the tab's red point in step. The red point is that of the
// selected tab, so callers first check that the claimed event is the one on show.
void ActivitySignInViewImpl::setClaimable(bool claimable) {
    claimOpen = claimable;
    sign_in::offerClaim(widgets::require(mainPanel, "Button_1"), claimable);
    sign_in::offerClaim(widgets::require(popup, "Button"), claimable);
    if (Widget* tab = tabList->getChildByTag<Widget>(selected)) widgets::require(tab, "Image_6")->setVisible(claimable);
}
