/*
 * Runs the paged newcomer sign-in: a controller that forwards to the shared screen base, and the
 * view that builds the days. Unlike a screen with its own copy, the view reads the status document
 * held by `qvData` each time, so a tap sees what is stored at that moment. `loadGifts` rebuilds
 * the pages at each showing, and a one-second tick keeps both Claim buttons in step with
 * `newerSignInAvailable`. An accepted claim patches the cells in place through their tags, without
 * a rebuild.
 */
#include <algorithm>

#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/OnlineReplies.h"
#include "data/records/ShopRecords.h"
#include "net/FormPost.h"
#include "platform/engine/system/Log.h"
#include "platform/widgets/Widgets.h"
#include "state/History.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/MaskGrayLayer.h"
#include "ui/common/ScreenTools.h"
#include "ui/events/sign_in/DayGoodsList.h"
#include "ui/events/sign_in/NewerSignInController.h"
#include "ui/events/sign_in/NewerSignInViewImpl.h"
#include "ui/events/sign_in/SignInClaim.h"
#include "ui/events/sign_in/SignInScreen.h"

using widgets::Widget;

namespace {

constexpr int kDaysOnPage = 7;
// The key of an unused entry in the table of received goods.
constexpr int kFreeSlot = -1;
constexpr int kStillToday = 2;  ///< Not claimable, yet the current day.
constexpr const char* kReason = "新手签到";
constexpr const char* kClaimedStamp = "img2_ty_PList/img_qd_ylq.png";
constexpr const char* kClaimableStamp = "img2_ty_PList/img_qd_dlq.png";
constexpr const char* kCurrentGround = "img2_ty_PList/img_xs_d1.png";
constexpr const char* kOtherGround = "img2_ty_PList/img_xs_d2.png";

class NewerSignInControllerImpl : public NewerSignInController, public SignInScreen {
public:
    // Both hooks capture nothing and look at `qvData` when they are called, so they follow a
    // status that is replaced later.
    NewerSignInControllerImpl()
        : SignInScreen(
              {.kind = sign_in::Kind::Newcomer,
               .hasDays = [] { return js::size(js::member(qvData->replies->newerSignInStatus, "status")) > 0; },
               .refresh = [] { qvData->getNewerSignInStatus(); }}) {}

    void addParent(engine::Node* parent) override { addTo(parent); }
    void show(bool visible) override { showView(visible); }
};

// Says which day gets the highlighted ground and the banner; a day can be current without being
// claimable.
bool isCurrent(int status) {
    return status == sign_in::kClaimable || status == kStillToday;
}

}  // namespace

NewerSignInController* NewerSignInController::getInstance() {
    return SignInScreen::one<NewerSignInControllerImpl, NewerSignInView>();
}

NewerSignInView* NewerSignInView::create() {
    return made<NewerSignInViewImpl>();
}

bool NewerSignInViewImpl::init() {
    addMask();
    initcsbFiles();
    return true;
}

void NewerSignInViewImpl::initcsbFiles() {
    loadLayouts("ty_xinshouqiandao.csb", "ty_xinshouqiandao_tubiao.csb");
    widgets::require<widgets::ListView>(popup, "ListView")->setScrollBarEnabled(true);
    for (const char* name : {"btnExit", "Button_left", "Button_right"}) {
        auto* button = widgets::require<widgets::Button>(mainPanel, name);
        givePressFeedback(button);
    }
    // The exit button does not hide the view itself but asks through the callback, and does
    // nothing when none is set.
    bindSilentClick(widgets::require(mainPanel, "btnExit"), [this] {
        if (showCallback) showCallback(false);
    });
    bindClick(widgets::require(mainPanel, "Button_left"), [this] {
        const int page = pageView->getCurrentPageIndex();
        if (page >= 1) pageView->scrollToPage(page - 1);
    });
    bindClick(widgets::require(mainPanel, "Button_right"), [this] {
        // Ten days make two pages, so on page index 1 the test 1 < 1 fails and the button does
        // nothing.
        const int page = pageView->getCurrentPageIndex(), pages = pageView->numChildren();
        if (page < pages - 1) pageView->scrollToPage(page + 1);
    });
    pageView = widgets::require<widgets::PageView>(mainPanel, "PageView_1");
    pageView->setTouchEnabled(true);
}

const Json::Value& NewerSignInViewImpl::status() const {
    return js::member(qvData->replies->newerSignInStatus, "status");
}

const Json::Value& NewerSignInViewImpl::award(int day) const {
    return js::at(js::member(js::member(qvData->replies->newerSignInStatus, "cfgAwards"), "award"), day);
}

void NewerSignInViewImpl::show(bool visible) {
    if (visible) {
        mask->setTouchEnabled(true);
        claimedToday = false;
        // `loadGifts` greys the Claim button, so the check of its real state has to come after it;
        // the other way round it would stay grey until the first tick.
        loadGifts();
        // Claim is ready as it shows, not a second later: a tap on it before then was lost without a word.
        testCountDown(0);
        schedule([this](float dt) { testCountDown(dt); }, 1, "count_down");
        visibleSize_ = visibleSize();
        setVisible(true);
        dropIn(mainPanel);
        return;
    }
    mask->setTouchEnabled(false);
    unschedule("count_down");
    // The pages go only once the panel has lifted out, so the days stay visible during the
    // movement.
    liftOut(mainPanel, [this] {
        setVisible(false);
        pageView->removeAllPages();
    });
    playPanelSound(false);
}

void NewerSignInViewImpl::loadGifts() {
    pageView->removeAllPages();
    today = -1;
    const int days = js::size(status());
    if (days == 0) return;
    const engine::Size cell = cellTemplate->getContentSize();
    Widget* page = nullptr;
    for (int day = 0; day < days; ++day) {
        // A new page starts when the current one holds seven cells: day index 7 opens page 1.
        if (!page || page->numChildren() >= kDaysOnPage) {
            page = widgets::Panel::create();
            page->setContentSize({cell.width * kDaysOnPage, cell.height});
            // Tagged before it is added, while the child count still equals the new page's index.
            // `cellOf` finds the page by this tag.
            page->setTag(pageView->numChildren());
            pageView->addPage(page);
        }
        Widget* dayCell = cellTemplate->clone<Widget>();
        // The tag is the day's index over all pages, not its place on the page, as `cellOf`
        // expects.
        dayCell->setTag(day);
        // The child count before adding is the cell's column: day index 9 finds two cells on page
        // 1 and lands two widths in.
        dayCell->setPosition(cell.width * page->numChildren(), 0);
        Widget* cover = widgets::require(dayCell, "Panel_1");
        cover->setTag(day);
        widgets::require(dayCell, "Image_3")->setIcon(sign_in::picture("NewerSignIn/", js::member(award(day), "img")));
        const int dayStatus = js::asInt(status()[day]);
        Widget* stamp = widgets::require(dayCell, "Image_1");
        cover->setVisible(dayStatus == sign_in::kClaimed);
        stamp->setVisible(dayStatus == sign_in::kClaimed || dayStatus == sign_in::kClaimable);
        if (stamp->isVisible()) stamp->setIcon(dayStatus == sign_in::kClaimed ? kClaimedStamp : kClaimableStamp);
        if (today < 0 && isCurrent(dayStatus)) today = day;
        // The cover shows on claimed days and has its own click, so their goods can still be
        // opened by a tap on it.
        bindClick(cover, [this, day] { showGiftDetail(day); });
        bindClick(dayCell, [this, day] { showGiftDetail(day); });
        page->addChild(dayCell);
    }
    markDays(today);
    // With no current day, -1 is raised to 0 and the first page shows; day index 9 gives 9 / 7 =
    // 1, the second page.
    pageView->setCurrentPageIndex(std::max(today, 0) / kDaysOnPage);
    Widget* claim = widgets::require(mainPanel, "Button_1");
    sign_in::offerClaim(claim, false);
    bindSilentClick(claim, [this] { claimOrSayWhyNot(); });
    // The last day's banner stands in when no day is current, as when all are claimed.
    int banner = days - 1;
    for (int day = 0; day < days; ++day)
        if (isCurrent(js::asInt(status()[day]))) {
            banner = day;
            break;
        }
    showBanner(banner);
}

// Day index 9 is looked up as tag 9 on page 1. Null when the page or cell is not there, for
// instance after hiding has removed the pages, so callers have to test it.
Widget* NewerSignInViewImpl::cellOf(int day) const {
    Widget* page = pageView->getChildByTag<Widget>(day / kDaysOnPage);
    return page ? page->getChildByTag<Widget>(day) : nullptr;
}

// An index outside the days, such as -1 or one past the last, leaves every cell on the ordinary
// ground.
void NewerSignInViewImpl::markDays(int current) {
    for (int day = 0; day < js::size(status()); ++day)
        if (Widget* cell = cellOf(day))
            widgets::require(cell, "Image_2")->setIcon(day == current ? kCurrentGround : kOtherGround);
}

void NewerSignInViewImpl::showBanner(int day) {
    widgets::require(mainPanel, "Image_11")
        ->setIcon(sign_in::picture("NewerBanner/", js::member(award(day), "bannerID")));
}

// Called by the one-second schedule and directly with 0 where a change must show at once; the
// elapsed time is not used. It covers the popup's button as well, even while the popup is hidden.
void NewerSignInViewImpl::testCountDown(float) {
    const bool open = qvData->newerSignInAvailable;
    sign_in::offerClaim(widgets::require(mainPanel, "Button_1"), open);
    sign_in::offerClaim(widgets::require(popup, "Button"), open);
}

void NewerSignInViewImpl::showGiftDetail(int day) {
    popup->setVisible(true);
    auto* rows = widgets::require<widgets::ListView>(popup, "ListView");
    auto* close = widgets::require<widgets::Button>(popup, "Button_close");
    givePressFeedback(close);
    bindSilentClick(close, [this, rows] {
        popup->setVisible(false);
        rows->removeAllItems();
    });
    auto* claim = widgets::require<widgets::Button>(popup, "Button");
    // Set here so that the popup opens with the right look instead of waiting for the next tick.
    sign_in::offerClaim(claim, qvData->newerSignInAvailable);
    givePressFeedback(claim);
    bindSilentClick(claim, [this] { claimOrSayWhyNot(); });
    sign_in::listDayGoods(rows, rowTemplate, award(day), this, tip);
}

void NewerSignInViewImpl::claimOrSayWhyNot() {
    if (qvData->newerSignInAvailable) return getNewerSignInGifts();
    // The screen's own flag bridges the time between an accepted claim and the fresh status, whose
    // "todaySign" may still be the old one.
    const bool signedToday = claimedToday || js::getBool(qvData->replies->newerSignInStatus, "todaySign");
    GlobalPrompt::showGlobalPrompt(sign_in::closedClaimWord(sign_in::Kind::Newcomer, signedToday), {});
}

void NewerSignInViewImpl::getNewerSignInGifts() {
    sign_in::Claim claim{.kind = sign_in::Kind::Newcomer,
                         .awards = js::member(js::member(qvData->replies->newerSignInStatus, "cfgAwards"), "award"),
                         .reason = kReason,
                         .precheck = false,
                         .countUnit = SaveGoodsReceiveNum};
    sign_in::send(std::move(claim), lifetime.guard([this](const sign_in::Claimed& claimed) {
        // Today is claimed: the next tick of the count-down must not offer Claim again before the status comes.
        qvData->newerSignInAvailable = false;
        claimedToday = true;
        testCountDown(0);
        // `send` calls back only after finding the state at this index claimed, so it names the
        // day that was really granted.
        const int day = claimed.awardIndex;
        if (Widget* cell = cellOf(day)) {
            Widget* stamp = widgets::require(cell, "Image_1");
            stamp->setIcon(kClaimedStamp);
            stamp->setVisible(true);
            widgets::require(cell, "Panel_1")->setVisible(true);
        }
        // The highlight moves on to the next day. After index 2 of seven, day 3 gets the ground
        // and the banner; after index 6 no cell is highlighted and the banner stays on 6, since 7
        // < 7 fails.
        markDays(day + 1);
        showBanner(day + 1 < js::size(claimed.status) ? day + 1 : day);
    }));
}

// `send` has this called once per unit, when a receipt is granted: three units of one goods raise
// its count by three.
void NewerSignInViewImpl::SaveGoodsReceiveNum(int goldId) {
    auto& keys = history->goods_receive_keys;
    auto& counts = history->goods_receive_counts;
    // A known key is looked for before a free slot, so that one goods never takes two entries.
    auto slot = std::ranges::find(keys, goldId);
    if (slot == keys.end()) slot = std::ranges::find(keys, kFreeSlot);
    if (slot == keys.end()) {
        engine::log::warn("the table of received goods is full; goods {} are not counted", goldId);
        return;
    }
    *slot = goldId;
    // Keys and counts are parallel arrays, so the slot's position serves both. A negative count is
    // taken as zero: -1 becomes 1 after the first unit.
    int& count = counts[slot - keys.begin()];
    count = std::max(count, 0) + 1;
}
