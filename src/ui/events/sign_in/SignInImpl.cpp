/*
 * Draws the panel of the sign-in activities from the stored service reply and sends the claim for
 * a day's gifts. Showing the panel copies the reply, builds a tab for each activity that lists
 * days, and draws the selected one as buttons or as a list, depending on how many days it has. A
 * claim's answer is written into that copy before the same drawing code runs again. Two numberings
 * run side by side: `selected` is an index among the activities, while the tab list counts its own
 * positions, and `tabs` translates between them.
 */
#include "ui/events/sign_in/SignInImpl.h"
#include "pay/Purse.h"

#include <fmt/format.h>

#include "app/Localization.h"
#include "core/CheckedFormat.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/OnlineReplies.h"
#include "net/FormPost.h"
#include "platform/ui/Ui.h"
#include "state/History.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/RedDots.h"
#include "ui/events/sign_in/SignInClaim.h"

namespace {

constexpr const char* kPackage = "QianDaoHuoDongUI";
constexpr const char* kPictures = "ActivitySignIn/";
constexpr const char* kBanners = "ActivityBanner/";
constexpr const char* kReason = "活动签到";
constexpr int kShownStatus = 2;  ///< A day that is not claimable but still picks the banner.
constexpr int kPlainDot = 1;

}  // namespace

SignIn* SignIn::getInstance() {
    return singleNode<SignInImpl>();
}

bool SignInImpl::init() {
    record = qvData->replies->activitySignInStatus;
    activities = js::member(record, "actAry");
    todayItem = nullptr;
    selected = -1;
    loadResource();
    return true;
}

// Must run before any drawing: the drawing methods use the part pointers kept here without
// checking them.
void SignInImpl::loadResource() {
    openComponent(kPackage, "view_qianDaoHuoDongUI", {.backKey = false});
    setVisible(false);
    daysView = part<ui::Component>("view_days");
    tabList = part<ui::List>("list_acts");
    signButton = widgets::require<ui::Object>(daysView, "btn_signIn");
    // Days count from 0 in the code and from 1 in the layout, so day 0 is "btn_day1".
    for (int day = 0; day < kButtonDays; ++day)
        dayButtons[day] = widgets::require<ui::Object>(daysView, fmt::format("btn_day{}", day + 1));
    for (const char* name : {"list_day19", "list_day20"}) {
        auto* list = widgets::require<ui::List>(daysView, name);
        // The renderer reads `dayCount` and `selected` when an item is drawn, so one renderer
        // serves both lists and whichever activity is selected.
        list->setItemRenderer([this](int index, ui::Object* item) { loadDayRewardList(index, item); });
        list->setVirtual();
        list->setNumItems(0);
    }
    currentDays = widgets::require<ui::List>(daysView, "list_day19");
    part("load_bg")->setIcon("MissingDefaults/CommonUI/bg_2.png");
    widgets::require(daysView, "load_bg")->setIcon("MissingDefaults/SignIn/bg_2.png");
    bindSilentClick(part("btn_close"), [this] { close(); });
}

// The drawing follows the request at once and uses whatever reply is stored at that moment.
void SignInImpl::show(bool visible) {
    if (!view()) return;
    setVisible(visible);
    if (visible) {
        sign_in::askAsTheScreenOpens(sign_in::Kind::Activity);
        return renderUI();
    }
    online::postUiEvent("dot_qiandao");
}

void SignInImpl::close() {
    // Read before the base close can change it, and kept in a local because resetting the slot may
    // destroy this object; nothing after the reset touches a member.
    const bool open = isOpen();
    SignIn::close();
    // The slot is emptied only while it holds this very panel, so closing an older one cannot drop
    // its successor.
    if (singleNodeSlot<SignInImpl>() == this) singleNodeSlot<SignInImpl>().reset();
    if (open) online::postUiEvent("dot_qiandao");
}

const Json::Value& SignInImpl::activity() const {
    return js::at(activities, selected);
}

// Searches `tabs` for the activity. With three activities of which the middle one has no days,
// `tabs` is {0, 2}: activity 2 gives tab 1, and activity 1 gives -1.
int SignInImpl::tabOf(int activityIndex) const {
    for (int tab = 0; tab < static_cast<int>(tabs.size()); ++tab)
        if (tabs[tab] == activityIndex) return tab;
    return -1;
}

void SignInImpl::renderUI() {
    part("view_gold/text_yuanBaoShu")->setText(purse::goldText());
    record = qvData->replies->activitySignInStatus;
    activities = js::member(record, "actAry");
    tabList->removeChildrenToPool();
    tabs.clear();
    if (js::size(activities) == 0) return renderEmptyUI();

    for (int index = 0; index < js::size(activities); ++index) {
        const Json::Value& entry = activities[index];
        if (js::size(js::member(entry, "status")) == 0) continue;
        ui::Object* tab = tabList->addItemFromPool();
        const std::string name = js::getString(entry, "activityName");
        widgets::require(tab, "rtext_title")->setText(name);
        widgets::require(tab, "rtext_title1")->setText(name);
        // The red dot is looked up by the activity's index, not by the tab's position.
        if (qvData->showRedPoint(index))
            RedDots::getInstance()->setRedDot(tab, kPlainDot);
        else
            RedDots::getInstance()->removeRedDot(tab);
        // Taken before the push below, so it is the position that the push fills. The click keeps
        // this number, which fits until the next rebuild replaces the list and `tabs` together.
        const int tabIndex = static_cast<int>(tabs.size());
        bindClick(tab, [this, tabIndex] { selectTab(tabIndex); });
        tabs.push_back(index);
    }
    // Holds on the first rendering, when `selected` is -1, and when the index no longer has a tab.
    // Without tabs the 0 is a mere placeholder, since renderSingleActUI shows the empty page for
    // empty `tabs`.
    if (tabOf(selected) < 0) {
        selected = tabs.empty() ? 0 : tabs.front();
        renderSingleActUI();
    }
}

void SignInImpl::selectTab(int tab) {
    // A click on the tab already shown changes nothing, so the word of its last claim survives.
    if (tabs.at(tab) == selected) return;
    selected = tabs.at(tab);
    // The word of a claim belongs to its own activity.
    claimedWord.clear();
    renderSingleActUI();
}

void SignInImpl::renderSingleActUI() {
    if (selected >= js::size(activities) || tabs.empty()) return renderEmptyUI();
    signButton->setTouchable(false);
    signButton->setGrayed(true);
    tabList->setSelectedIndex(tabOf(selected));
    // Cleared before the days are drawn, because showDay sets `todayItem` during the drawing and
    // the old pointer belongs to the previous one.
    today = -1;
    todayItem = nullptr;
    const Json::Value& days = js::member(activity(), "status");
    const Json::Value& awards = js::member(js::member(activity(), "cfgAwards"), "award");
    dayCount = js::size(days);

    if (dayCount > 0) {
        // The last day is the fallback; otherwise the first day that is claimable or has
        // kShownStatus picks the banner. If index 1 has kShownStatus and index 3 is claimable, the
        // banner comes from 1, while `today` becomes 3.
        int bannerDay = dayCount - 1;
        for (int day = 0; day < dayCount; ++day) {
            const int status = js::asInt(days[day]);
            if (status == sign_in::kClaimable || status == kShownStatus) {
                bannerDay = day;
                break;
            }
        }
        widgets::require(daysView, "load_banner")
            ->setIcon(sign_in::picture(kBanners, js::member(js::at(awards, bannerDay), "bannerID")));
    }
    if (dayCount == 0) renderEmptyUI();
    if (dayCount > 0 && dayCount <= kButtonDays) render3DaysUI();
    if (dayCount > kButtonDays) renderOtherDaysUI();

    for (int day = 0; day < dayCount && today < 0; ++day)
        if (js::asInt(days[day]) == sign_in::kClaimable) today = day;
    // Without a claimable day the button is gray but still takes touches, so that a click can tell
    // the player why. The word is read at the click, not when the handler is bound.
    signButton->setTouchable(true);
    signButton->setGrayed(today < 0);
    if (today >= 0)
        bindClick(signButton, [this] { getActSignInGifts(); });
    else
        bindClick(signButton, [this] {
            GlobalPrompt::showGlobalPrompt(sign_in::unclaimableWord(sign_in::Kind::Activity, claimedWord), {});
        });

    widgets::require(daysView, "text_title")->setText(js::getString(activity(), "activityName"));
    widgets::require(daysView, "rtext_info")->setText(js::getString(js::member(activity(), "cfgAwards"), "desc"));
    const Json::Value& remain = js::member(activity(), "remainDays");
    widgets::require(daysView, "text_time")
        ->setText(remain.isNull() ? "" : checkedFormat(LL("xinshouqiandaoshengyu"), js::asInt(remain)));
}

void SignInImpl::renderEmptyUI() {
    signButton->setTouchable(false);
    signButton->setGrayed(true);
    for (const char* name : {"rtext_info", "text_title", "text_time"}) widgets::require(daysView, name)->setText("");
    daysView->setPage("ctrl_type", kEmpty);
}

void SignInImpl::render3DaysUI() {
    if (dayCount <= 0) return renderEmptyUI();
    if (dayCount > kButtonDays) return renderOtherDaysUI();
    daysView->setPage("ctrl_type", kThreeDays);
    for (int day = 0; day < kButtonDays; ++day) {
        dayButtons[day]->setVisible(day < dayCount);
        if (day < dayCount) showDay(dayButtons[day], day);
    }
}

// Four to 19 days use the short list, 20 or more the long one. The guards here and in
// render3DaysUI split the counts at kButtonDays without overlap, so the two cannot call each other
// endlessly.
void SignInImpl::renderOtherDaysUI() {
    if (dayCount <= 0) return renderEmptyUI();
    if (dayCount <= kButtonDays) return render3DaysUI();
    const bool shortList = dayCount <= kShortListDays;
    daysView->setPage("ctrl_type", shortList ? kShortList : kLongList);
    currentDays = widgets::require<ui::List>(daysView, shortList ? "list_day19" : "list_day20");
    currentDays->setNumItems(dayCount);
    currentDays->refreshVirtualList();
}

void SignInImpl::loadDayRewardList(int index, ui::Object* item) {
    // Set both ways, since an item hidden for one activity may be drawn again for another.
    item->setVisible(index < dayCount);
    if (index >= dayCount) return;
    showDay(item, index);
    item->setText(checkedFormat(LL("第%d天"), index + 1));
}

// Shared by the day buttons and the list items; it also remembers the claimable item for
// onClaimed.
void SignInImpl::showDay(ui::Object* item, int day) {
    const int status = js::asInt(js::at(js::member(activity(), "status"), day));
    sign_in::showDay(item, status, js::at(js::member(js::member(activity(), "cfgAwards"), "award"), day), kPictures,
                     true);
    if (status == sign_in::kClaimable) todayItem = item;
}

void SignInImpl::getActSignInGifts() {
    // The player may select another tab before the answer arrives, so the callback carries the
    // activity and day of the click instead of reading the members later.
    const int claimedActivity = selected, claimedDay = today;
    sign_in::Claim claim{.kind = sign_in::Kind::Activity,
                         .activityId = js::asString(js::member(activity(), "activityID")),
                         .awards = js::member(js::member(activity(), "cfgAwards"), "award"),
                         .reason = kReason};
    sign_in::send(std::move(claim),
                  lifetime.guard([this, claimedActivity, claimedDay](const sign_in::Claimed& claimed) {
                      onClaimed(claimedActivity, claimedDay, claimed.word);
                  }));
}

void SignInImpl::onClaimed(int claimedActivity, int claimedDay, const std::string& word) {
    claimedWord = word;
    // The activities may have been reloaded since the claim was sent, so the index is checked
    // again. Marking the day here makes the redraw below stop counting it as claimable.
    if (claimedDay >= 0 && claimedActivity < js::size(activities))
        activities[claimedActivity]["status"][claimedDay] = sign_in::kClaimed;
    if (todayItem) static_cast<ui::Component*>(todayItem)->setPage("ctrl_state", sign_in::kClaimedPage);
    // The dot goes from the claimed activity's tab, which need not be the selected one; the redraw
    // below is for the selected one.
    if (const int tab = tabOf(claimedActivity); tab >= 0 && tab < tabList->numChildren())
        RedDots::getInstance()->removeRedDot(tabList->getChildAt(tab));
    renderSingleActUI();
    part("view_gold/text_yuanBaoShu")->setText(purse::goldText());
}
