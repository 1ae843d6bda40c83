/*
 * Shows the newcomer's sign-in from a private copy of the service's status, taken again at each
 * rendering. The day count picks the layout: seven days fill fixed buttons, any other count fills
 * a virtual list whose renderer reads the same copy. A claim goes through `sign_in::send`, which
 * delivers the goods itself; the panel's callback then only marks the day claimed in the copy and
 * on the screen. Closing gives up the shared instance, so the next `getInstance` starts afresh.
 */
#include "ui/events/sign_in/NewbieSignInImpl.h"

#include <fmt/format.h>

#include "app/Localization.h"
#include "core/CheckedFormat.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/OnlineReplies.h"
#include "net/FormPost.h"
#include "platform/ui/Ui.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/events/sign_in/SignInClaim.h"

namespace {

constexpr const char* kPackage = "XinShouQianDaoUI";
constexpr const char* kPictures = "NewerSignIn/";
constexpr const char* kReason = "新手签到";
enum DayType { kSevenDays = 0, kListedDays = 1 };

}  // namespace

NewbieSignIn* NewbieSignIn::getInstance() {
    return singleNode<NewbieSignInImpl>();
}

bool NewbieSignInImpl::init() {
    statusCopy = qvData->replies->newerSignInStatus;
    days = js::size(js::member(statusCopy, "status"));
    claimableDay = nullptr;
    loadResource();
    return true;
}

void NewbieSignInImpl::loadResource() {
    openComponent(kPackage, "view_xinShouQianDaoUI", {.backKey = false});
    setVisible(false);
    signInView = part<ui::Component>("view_signIn");
    rewardsView = widgets::require<ui::Component>(signInView, "view_rewards");
    claimButton = widgets::require<ui::Object>(signInView, "btn_signIn");
    moreDays = widgets::require<ui::List>(rewardsView, "list_moreDays");
    // The renderer is set before any count is, as the list fills its cells through it.
    moreDays->setItemRenderer([this](int index, ui::Object* item) { loadDayRewardList(index, item); });
    moreDays->setVirtual();
    moreDays->setNumItems(0);
    for (int day = 0; day < kFixedDays; ++day)
        dayButtons[day] = widgets::require<ui::Object>(rewardsView, fmt::format("btn_day{}", day + 1));
    bindSilentClick(widgets::require(signInView, "btn_close"), [this] { close(); });
}

void NewbieSignInImpl::show(bool visible) {
    if (!view()) return;
    setVisible(visible);
    if (visible) {
        sign_in::askAsTheScreenOpens(sign_in::Kind::Newcomer);
        return renderUI();
    }
    online::postUiEvent("dot_qiandao");
}

void NewbieSignInImpl::close() {
    // Read before the base class closes the panel, since the event below is meant only for a panel
    // that was open.
    const bool open = isOpen();
    NewbieSignIn::close();
    // The slot is cleared only while it holds this very panel, so closing a stale one leaves its
    // successor alone. Resetting may drop the last reference, which is why the line after it reads
    // just the local flag.
    if (singleNodeSlot<NewbieSignInImpl>() == this) singleNodeSlot<NewbieSignInImpl>().reset();
    if (open) online::postUiEvent("dot_qiandao");
}

const Json::Value& NewbieSignInImpl::awardOf(int day) const {
    return js::at(js::member(js::member(statusCopy, "cfgAwards"), "award"), day);
}

int NewbieSignInImpl::statusOf(int day) const {
    return js::asInt(js::at(js::member(statusCopy, "status"), day));
}

void NewbieSignInImpl::renderUI() {
    // The copy lets `onClaimed` mark a day without touching the document that other screens read.
    statusCopy = qvData->replies->newerSignInStatus;
    days = js::size(js::member(statusCopy, "status"));
    firstClaimable = -1;
    claimableDay = nullptr;
    // Hiding from here runs the other branch of `show`, so the hide event is posted for an empty
    // status too.
    if (days < 1) {
        show(false);
        // Without a status that the service gave, the read tells the player that the network is needed.
        if (!sign_in::statusWaitsForTheService(sign_in::Kind::Newcomer))
            GlobalPrompt::showGlobalPrompt("当前没有签到哦! ", {});
        return;
    }
    if (days == kFixedDays)
        render7DaysUI();
    else
        renderOtherDaysUI();
    for (int day = 0; day < days && firstClaimable < 0; ++day)
        if (statusOf(day) == sign_in::kClaimable) firstClaimable = day;

    // Greyed but still touchable: a tap with nothing to claim is answered with a word. It also
    // undoes the untouchable state that `onClaimed` leaves behind.
    claimButton->setTouchable(true);
    claimButton->setGrayed(firstClaimable < 0);
    if (firstClaimable < 0)
        bindClick(claimButton, [this] {
            GlobalPrompt::showGlobalPrompt(sign_in::unclaimableWord(sign_in::Kind::Newcomer, claimedWord), {});
        });
    else
        bindClick(claimButton, [this] { getNewbieSignInGifts(); });

    // A status without a whole number of remaining days blanks the line rather than showing a
    // zero.
    const Json::Value& remain = js::member(statusCopy, "remainDays");
    widgets::require(signInView, "text_info")
        ->setText(remain.isInt() ? checkedFormat(LL("xinshouqiandaoshengyu"), remain.asInt()) : "");
}

void NewbieSignInImpl::render7DaysUI() {
    // The two renderers hand over to each other on opposite tests of the same count, so a call to
    // the wrong one is corrected after one step and cannot loop.
    if (days != kFixedDays) return renderOtherDaysUI();
    rewardsView->setPage("ctrl_dayType", kSevenDays);
    for (int day = 0; day < kFixedDays; ++day) {
        sign_in::showDay(dayButtons[day], statusOf(day), awardOf(day), kPictures, false);
        // The last claimable day is the one that the claim stamps.
        if (statusOf(day) == sign_in::kClaimable) claimableDay = dayButtons[day];
    }
}

void NewbieSignInImpl::renderOtherDaysUI() {
    if (days == kFixedDays) return render7DaysUI();
    rewardsView->setPage("ctrl_dayType", kListedDays);
    moreDays->setNumItems(days);
    moreDays->refreshVirtualList();
}

void NewbieSignInImpl::loadDayRewardList(int index, ui::Object* item) {
    // The virtual list reuses its cells, so visibility is set both ways: a cell hidden earlier has
    // to come back for a valid day.
    item->setVisible(index < days);
    if (index >= days) return;
    sign_in::showDay(item, statusOf(index), awardOf(index), kPictures, false);
    item->setText(checkedFormat(LL("第%d天"), index + 1));
}

void NewbieSignInImpl::getNewbieSignInGifts() {
    sign_in::Claim claim{.kind = sign_in::Kind::Newcomer,
                         .awards = js::member(js::member(statusCopy, "cfgAwards"), "award"),
                         .reason = kReason};
    // The guard covers the screen's part alone. `send` delivers the goods before it calls back, so
    // a panel closed in between costs the player nothing.
    sign_in::send(std::move(claim),
                  lifetime.guard([this](const sign_in::Claimed& claimed) { onClaimed(claimed.word); }));
}

void NewbieSignInImpl::onClaimed(const std::string& word) {
    claimedWord = word;
    claimButton->setTouchable(false);
    claimButton->setGrayed(true);
    // The copy changes before the list is refreshed, because the list draws from it. With nine
    // days and day index 2 claimable, entry 2 becomes 4 and the refresh shows that cell on the
    // claimed page.
    if (firstClaimable >= 0) statusCopy["status"][firstClaimable] = sign_in::kClaimed;
    // Set only by the seven-day layout; with the list it stays null and the refresh below does the
    // work.
    if (claimableDay) static_cast<ui::Component*>(claimableDay)->setPage("ctrl_state", sign_in::kClaimedPage);
    if (days != kFixedDays) moreDays->refreshVirtualList();
}
