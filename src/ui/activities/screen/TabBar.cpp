// ActivityViewImplement: the bar of tabs, and the dispatcher that shows the page of the one chosen.

#include "app/Sounds.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/OnlineReplies.h"
#include "net/KQDa.h"
#include "platform/widgets/Widgets.h"
#include "ui/activities/ActivityViewImplement.h"

using Kind = ActivityViewImplement::TabKind;

namespace {

constexpr int kUnclaimed = 0;
/// The achievement page opens on the player's own.
constexpr int kPersonalSubTab = 2;
constexpr float kDayPayCaptionSize = 43;

/// The bar's pictures of each kind: the plain one, and "_gl" for the chosen one.
struct TabLook {
    Kind kind;
    const char *plain, *chosen;
};

constexpr TabLook kLooks[] = {
    {Kind::Notice, "btn_ty_PList/tab_gg.png", "btn_ty_PList/tab_gg_gl.png"},
    {Kind::PayActivity, "btn_ty_PList/tab_ljcz.png", "btn_ty_PList/tab_ljcz_gl.png"},
    {Kind::DayPayActivity, "btn_ty_PList/tab_ljcz.png", "btn_ty_PList/tab_ljcz_gl.png"},
    {Kind::Credits, "btn_ty_PList/tab_ljcz.png", "btn_ty_PList/tab_ljcz_gl.png"},
    {Kind::LuckyTable, "btn_ty_PList/tab_xyzp.png", "btn_ty_PList/tab_xyzp_gl.png"},
    {Kind::TeamBuy, "btn_ty_PList/tab_xstg.png", "btn_ty_PList/tab_xstg_gl.png"},
    {Kind::DiscountShop, "btn_ty_PList/tab_yhcz.png", "btn_ty_PList/tab_yhcz_gl.png"},
    {Kind::SpendRebate, "btn_ty_PList/tab_xffl.png", "btn_ty_PList/tab_xffl_gl.png"},
    {Kind::Achievement, "btn_ty_PList/tab_cjph.png", "btn_ty_PList/tab_cjph_gl.png"},
};

const TabLook& lookOf(Kind kind) {
    for (const TabLook& look : kLooks)
        if (look.kind == kind) return look;
    return kLooks[0];
}

/// The tabs after the activities, in bar order, each under its switch.
struct FeatureTab {
    Kind kind;
    bool (*shown)(const ActivityViewImplement& view);
};

constexpr FeatureTab kFeatureTabs[] = {
    {Kind::LuckyTable, [](const ActivityViewImplement&) { return modConst->Open_LuckyTable != 0; }},
    {Kind::TeamBuy, [](const ActivityViewImplement& view) { return view.teamBuyShown; }},
    {Kind::DiscountShop, [](const ActivityViewImplement&) { return modConst->Open_DiscountShop != 0; }},
    {Kind::SpendRebate, [](const ActivityViewImplement&) { return qvData->vipLevelLoaded; }},
    {Kind::Achievement, [](const ActivityViewImplement&) { return modConst->Open_ActivityAchievement != 0; }},
};

/// Both ends count. The services send 32-bit times.
bool holds(const Json::Value& activity, const char* begin, int64_t moment) {
    return js::getInt(activity, begin) <= moment && moment <= js::getInt(activity, "rewardEndTime");
}

bool waitsToBeClaimed(const Json::Value& rewards, const char* idKey, int activityId) {
    for (const Json::Value& reward : rewards)
        if (js::getInt(reward, "status", kUnclaimed + 1) == kUnclaimed && js::getInt(reward, idKey) == activityId)
            return true;
    return false;
}

widgets::Button* tabButton(widgets::Widget* tab) {
    return widgets::require<widgets::Button>(tab, "tab_button");
}

void setLook(widgets::Button* button, const char* picture) {
    button->loadTextures(picture, picture);
}

}  // namespace

void ActivityViewImplement::updateTabBarNode() {
    tabListView->removeAllItems();
    tabActivityIndexes.clear();
    payTabCount = 0;
    int position = 0;
    addTab(Kind::Notice, {}, false, ++position);
    for (int i = 0; i < js::size(payActivityList); ++i) {
        const Json::Value& activity = js::at(payActivityList, i);
        if (!holds(activity, "payBeginTime", openTime)) continue;
        const int id = js::getInt(activity, "payActivityID");
        addTab(Kind::PayActivity, js::getString(activity, "payActivityName"),
               waitsToBeClaimed(userRewardList, "payActivityID", id), ++position);
        tabActivityIndexes.push_back(static_cast<int16_t>(i));
        ++payTabCount;
    }
    for (int i = 0; i < js::size(dayPayActivityList); ++i) {
        const Json::Value& activity = js::at(dayPayActivityList, i);
        if (!holds(activity, "dayPayBeginTime", openTime)) continue;
        const int id = js::getInt(activity, "dayPayActivityID");
        addTab(Kind::DayPayActivity, js::getString(activity, "dayPayActivityName"),
               waitsToBeClaimed(userDayPayRewardList, "dayPayActivityID", id) ||
                   waitsToBeClaimed(userDayNumRewardList, "dayPayActivityID", id),
               ++position);
        tabActivityIndexes.push_back(static_cast<int16_t>(i));
    }
    for (const FeatureTab& feature : kFeatureTabs)
        if (feature.shown(*this)) addTab(feature.kind, {}, false, ++position);
    // The credits exchanges come last, one for each activity that the service lists.
    creditsTabActivities.clear();
    creditsTabStart = position + 1;
    const Json::Value& credits = qvData->replies->creditsActivities;
    for (int i = 0; modConst->Open_CreditsExchange != 0 && i < js::size(credits); ++i) {
        addTab(Kind::Credits, js::getString(js::at(credits, i), "acName"), false, ++position);
        creditsTabActivities.push_back(static_cast<int16_t>(i));
    }
}

void ActivityViewImplement::addTab(Kind kind, const std::string& caption, bool badge, int position) {
    auto* tab = tabItemTemplate->clone<widgets::Widget>();
    widgets::Button* button = tabButton(tab);
    const TabLook& look = lookOf(kind);
    // The notice tab starts in its chosen look; the others show it only while held.
    button->loadTextures(kind == Kind::Notice ? look.chosen : look.plain, look.chosen);
    button->setTag(static_cast<int>(kind));
    widgets::require<engine::Node>(tab, "red")->setVisible(badge);
    if (kind == Kind::PayActivity || kind == Kind::DayPayActivity || kind == Kind::Credits) {
        auto* name = widgets::require<widgets::Text>(tab, "tab_name");
        name->setText(caption);
        if (kind == Kind::DayPayActivity) name->setFontSize(kDayPayCaptionSize);
    }
    button->addClickEventListener(
        [this, kind, position](widgets::Widget* sender) { onTabClick(kind, position, sender); });
    tabListView->pushBackCustomItem(tab);
}

void ActivityViewImplement::onTabClick(Kind kind, int position, widgets::Widget* sender) {
    if (modConst->NEW_PLAY_SOUNDS == 1)
        playSoundNew("CLICK_LABEL", 0);
    else
        playSound(0);
    const int entry = position - 2;
    const auto activityIndex = [&] { return entry < std::ssize(tabActivityIndexes) ? tabActivityIndexes[entry] : -1; };
    if (kind == Kind::PayActivity) {
        payActivityId = js::getInt(js::at(payActivityList, activityIndex()), "payActivityID");
        gerUserActSumMoney();
        KQDa::onEvent("Cumulative-in", {{"p0", std::to_string(payActivityId)}});
    } else if (kind == Kind::DayPayActivity) {
        dayPayActivityId = js::getInt(js::at(dayPayActivityList, activityIndex()), "dayPayActivityID");
        gerUserDayPayActSumMoneyAndSumDay();
        KQDa::onEvent("Cumulative-in", {{"p0", std::to_string(dayPayActivityId)}});
    }
    handleTabBarClickEvent(position, sender);
}

void ActivityViewImplement::handleTabBarClickEvent(int position, widgets::Widget* sender) {
    if (position < 1 || position > tabListView->numChildren()) return;
    currentTabKind = sender ? static_cast<Kind>(sender->getTag()) : Kind::Notice;
    for (widgets::Widget* tab : tabListView->getItems()) {
        widgets::Button* button = tabButton(tab);
        const TabLook& look = lookOf(static_cast<Kind>(button->getTag()));
        setLook(button, tab == tabListView->getItem(position - 1) ? look.chosen : look.plain);
    }
    showTabPage(currentTabKind, position);
}

void ActivityViewImplement::hideTabPages() {
    for (engine::Node* page :
         {topUpNode.get(), dayPayTopUpNode.get(), noExistNode.get(), noticeNode.get(), discountNode.get(),
          userVipNode.get(), teamBuyNode.get(), creditsNode.get(), achievementNode.get()})
        page->setVisible(false);
    // The achievement page's own pages go with it.
    showAchievementSubTab(-1);
}

/// Where a new tab shows its page and starts what fills it.
void ActivityViewImplement::showTabPage(Kind kind, int position) {
    const int entry = position - 2;
    const bool activityTab = entry >= 0 && entry < std::ssize(tabActivityIndexes);
    luckyTableSelected = kind == Kind::LuckyTable;
    hideTabPages();
    // The lucky table's pages are shown by its reply and its count-down, and go with any other tab.
    if (!luckyTableSelected)
        for (engine::Node* page : {luckyTableNode.get(), static_cast<engine::Node*>(countDownPanel),
                                   static_cast<engine::Node*>(drawEndedPanel)})
            page->setVisible(false);
    switch (kind) {
        case Kind::PayActivity:
            topUpNode->setVisible(true);
            if (activityTab) updateTopUpNode(tabActivityIndexes[entry]);
            break;
        case Kind::DayPayActivity:
            dayPayTopUpNode->setVisible(true);
            if (activityTab) updateDayPayTopUpNode(tabActivityIndexes[entry]);
            break;
        case Kind::Notice: noticeNode->setVisible(true); break;
        case Kind::TeamBuy: teamBuyNode->setVisible(true); break;
        case Kind::SpendRebate:
            userVipNode->setVisible(true);
            if (qvData->vipLevelLoaded) getUserVipInfo(true);
            KQDa::onEvent("Rebate-in");
            break;
        case Kind::DiscountShop:
            discountNode->setVisible(true);
            showAchievementSubTab(-1);
            if (modConst->Open_DiscountShop != 0) {
                updateDiscountShopNode();
                refreshGoldPanel();
            }
            break;
        case Kind::LuckyTable:
            // Its pages show when the draw's information has come.
            if (modConst->Open_LuckyTable != 0) {
                reportLuckyTableEntry = true;
                getuserdrawinfo();
            }
            break;
        case Kind::Credits:
            creditsNode->setVisible(true);
            if (const int at = position - creditsTabStart; at >= 0 && at < std::ssize(creditsTabActivities))
                updateCreditsNode(creditsTabActivities[at]);
            break;
        case Kind::Achievement:
            achievementNode->setVisible(true);
            showAchievementSubTab(kPersonalSubTab);
            personClickCallback();
            globalClickCallback();
            rankClickCallback();
            break;
    }
}

void ActivityViewImplement::updatePublicNoticeNode() {
    noticePanel = widgets::require<widgets::Widget>(noticeNode, "Panel_1");
}
