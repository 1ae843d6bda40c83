/*
 * Builds the event's tabbed screen, fills its sign-in page and keeps the gold and currency
 * counters current. What it draws comes from the event record that `hunt()` returns, so a claim
 * first changes that record and then draws it again. `loadResource` looks up the widgets, and the
 * later renders rely on the members set there. The number of sign-in days picks one of four
 * layouts, and the fixed buttons and the list cells alike are drawn by `showSignDay`. A claim's
 * reply may arrive after the screen has closed: its goods are still taken, but the widgets are
 * left alone.
 */
#include "ui/events/treasure_hunt/XunLongTanBaoController.h"
#include "pay/Purse.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "app/Chess.h"
#include "app/Localization.h"
#include "app/Sounds.h"
#include "core/CheckedFormat.h"
#include "core/ImagePaths.h"
#include "core/JsonAccess.h"
#include "core/SafeName.h"
#include "data/ChessData.h"
#include "net/FormPost.h"
#include "net/StatConfig.h"
#include "platform/ui/Ui.h"
#include "screens/classic/missions/SearchDragonsCtrl.h"
#include "state/History.h"
#include "ui/common/CommonPopScreen.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/events/treasure_hunt/TreasureHuntReplies.h"

namespace {

constexpr const char* kPackage = "XunLongTanBaoUI";
// One to 3 days fit the fixed buttons, 4 to 19 go to `dayList19`, and 20 or more to `dayList20`.
constexpr int kButtonDays = 3, kShortListDays = 19;
// These values are passed to `setPage` as page numbers of "ctrl_type", and those of `DayPage` as
// page numbers of "ctrl_state", so they must keep to the order of the pages in the UI package.
enum SignLayout { kNoDays = 0, kThreeDays = 1, kShortList = 2, kLongList = 3 };
enum DayPage { kLaterPage = 0, kClaimedPage = 1, kClaimablePage = 2 };

TreasureHunt& hunt() {
    return SearchDragonsCtrl::getInstance()->activity;
}

// A state that is neither signable nor signed falls through to the page of a later day.
int dayPage(int state) {
    if (state == ActGoodsElem::kSignable) return kClaimablePage;
    if (state == ActGoodsElem::kSigned) return kClaimedPage;
    return kLaterPage;
}

}  // namespace

XunLongTanBaoController* XunLongTanBaoController::getInstance() {
    return singleNode<XunLongTanBaoController>();
}

XunLongTanBaoController* XunLongTanBaoController::current() {
    return singleNodeSlot<XunLongTanBaoController>();
}

bool XunLongTanBaoController::init() {
    todayDayButton = nullptr;
    loadResource();
    return true;
}

void XunLongTanBaoController::loadResource() {
    ui::addPackage("fgui/QianDaoHuoDongUI");
    openComponent(kPackage, "view_xunLongTanBaoUI", {.backKey = false});
    part("n0")->setIcon("MissingDefaults/xunlongtanbao/bg_1.png");
    loadSignUI();
    loadActTackUI();
    loadActShopUI();
    loadExchShopUI();
    loadTabs();
    bindSilentClick(part("n9"), [this] {
        history->getGoldNum();
        qvData->getPlayerCreditsItemList();
        close();
        online::postUiEvent("dot_xunLongTanBao");
    });
    // Writes through text pointers of the sign-in, market and exchange pages, which are null until
    // their loaders have run, so it has to come last.
    renderUI();
}

void XunLongTanBaoController::loadTabs() {
    auto* tabs = part<ui::List>("list_acts");
    tabs->removeChildrenToPool();
    for (const auto& [key, title] : hunt().m_tabTitles) {
        ui::Object* tab = tabs->addItemFromPool();
        widgets::require(tab, "rtext_title")->setText(title);
        widgets::require(tab, "rtext_title1")->setText(title);
        // Turns the tab's key into a page of "c1": `kSignInPage` itself gives 0, the sign-in page,
        // and the key after it gives 1. A key outside the four pages still gets a tab, but its
        // click changes nothing.
        const int page = key - TreasureHunt::kSignInPage;
        bindClick(tab, [this, page] {
            if (page >= kSignPage && page <= kExchangePage) component()->setPage("c1", page);
        });
    }
}

void XunLongTanBaoController::close() {
    Popup::close();
    // The slot is emptied only while it still holds this screen, so closing an old one cannot drop
    // its successor.
    if (current() == this) singleNodeSlot<XunLongTanBaoController>().reset();
}

void XunLongTanBaoController::show(bool visible) {
    if (!view()) return;
    setVisible(visible);
    if (visible) renderUI();
}

// Refreshes the counters alone; the sign-in days need `renderSingleActUI` as well, which is why a
// claim calls both.
void XunLongTanBaoController::renderUI() {
    const std::string gold = purse::goldText();
    signGoldText->setText(gold);
    actShopGoldText->setText(gold);
    actShopCurrencyText->setText(std::to_string(qvData->getGoodCountFromBagByGoldId(hunt().ShopGId)));
    exchShopCurrencyText->setText(std::to_string(qvData->getGoodCountFromBagByGoldId(hunt().ExchShopGId)));
}

// ---- The sign-in page

void XunLongTanBaoController::loadSignUI() {
    signPage = part<ui::Component>("n3");
    widgets::require(signPage, "load_bg")->setIcon("MissingDefaults/SignIn/bg_2.png");
    // An empty name takes the default picture, as the path would otherwise become
    // "ActivityBanner/.png".
    const std::string banner = plainNameOr(hunt().SignImgId, "");
    widgets::require(signPage, "load_banner")
        ->setIcon(banner.empty() ? loadMissedItemImgPath("") : fmt::format("ActivityBanner/{}.png", banner));
    widgets::require(signPage, "n15")->setVisible(true);
    signGoldText = widgets::require<ui::Object>(signPage, "n15/text_yuanBaoShu");
    for (int day = 0; day < kButtonDays; ++day)
        dayButtons[day] = widgets::require<ui::Object>(signPage, fmt::format("btn_day{}", day + 1));
    signInButton = widgets::require<ui::Object>(signPage, "btn_signIn");
    dayList19 = widgets::require<ui::List>(signPage, "list_day19");
    dayList20 = widgets::require<ui::List>(signPage, "list_day20");
    for (ui::List* list : {dayList19, dayList20}) {
        list->setItemRenderer([this](int index, ui::Object* item) {
            // The list may ask for a cell after the event was read again with fewer days than
            // `signDayCount` remembers, so the index is also tested against the map before
            // `std::next` walks to it.
            if (index >= signDayCount) return item->setVisible(false);
            const auto& days = hunt().m_signGoods;
            if (index < static_cast<int>(days.size()))
                showSignDay(item, std::next(days.begin(), index)->first, index, true);
        });
        list->setVirtual();
        list->setNumItems(0);
    }
    // The texts go in before the first render, because the layout without days blanks these same
    // three; in the other order they would come back.
    widgets::require(signPage, "text_title")->setText(hunt().SignTitle);
    widgets::require(signPage, "rtext_info")->setText(hunt().SignTxt);
    widgets::require(signPage, "text_time")->setText(hunt().TimeTxt);
    renderSingleActUI();
}

// Brings the page in line with the event, at loading and after a claim. `todayDayButton` is
// cleared first and set again by `showSignDay` if a signable day is drawn. Once `TodayStatus` is
// above 0 the button turns grey but stays touchable, so that a tap can tell the player that it is
// not yet time; without days it is made untouchable.
void XunLongTanBaoController::renderSingleActUI() {
    signInButton->setTouchable(false);
    signInButton->setGrayed(true);
    todayDayButton = nullptr;
    signInButton->setTouchable(true);
    signInButton->setGrayed(hunt().TodayStatus > 0);
    if (hunt().TodayStatus <= 0)
        bindClick(signInButton, [this] { getActSignInGifts(); });
    else
        bindClick(signInButton, [] { GlobalPrompt::showGlobalPrompt("还没到签到时间! ", {}); });

    signDayCount = static_cast<int>(hunt().m_signGoods.size());
    if (signDayCount <= 0) return renderSingleEmptyUI();
    if (signDayCount <= kButtonDays) return renderSingleDaysUI();
    const bool shortList = signDayCount <= kShortListDays;
    signPage->setPage("ctrl_type", shortList ? kShortList : kLongList);
    ui::List* days = shortList ? dayList19 : dayList20;
    // After a claim the count is the same and just the states differ, so the cells are also asked
    // to draw themselves again.
    days->setNumItems(signDayCount);
    days->refreshVirtualList();
}

void XunLongTanBaoController::renderSingleEmptyUI() {
    signInButton->setTouchable(false);
    signInButton->setGrayed(true);
    for (const char* name : {"rtext_info", "text_title", "text_time"}) widgets::require(signPage, name)->setText("");
    signPage->setPage("ctrl_type", kNoDays);
}

// The iterator moves on only for a day that is shown, so it stays within the map: with 2 days the
// third button is hidden and nothing is read for it.
void XunLongTanBaoController::renderSingleDaysUI() {
    signPage->setPage("ctrl_type", kThreeDays);
    auto day = hunt().m_signGoods.begin();
    for (int index = 0; index < kButtonDays; ++index) {
        if (index >= signDayCount) {
            dayButtons[index]->setVisible(false);
            continue;
        }
        showSignDay(dayButtons[index], (day++)->first, index, false);
    }
}

// Draws one day into a button or a list cell; an unknown `dayId` leaves the cell as it was. The
// title counts by `position`, not by the id, so the first day in the map reads as day 1 whatever
// its key.
void XunLongTanBaoController::showSignDay(ui::Object* cell, int dayId, int position, bool titled) {
    const auto found = hunt().m_signGoods.find(dayId);
    if (found == hunt().m_signGoods.end()) return;
    const ActGoodsElem& day = found->second;
    cell->setVisible(true);
    static_cast<ui::Component*>(cell)->setPage("ctrl_state", dayPage(day.State));
    if (day.State == ActGoodsElem::kSignable) todayDayButton = cell;
    widgets::require(cell, "load_img")->setIcon(treasure_hunt::goodsPicture(day.GetGId));
    if (titled) cell->setText(checkedFormat(LL("第%d天"), position + 1));
    // The click handler keeps its own copy of the goods, so the preview does not depend on the
    // event's record, which a reload may replace. Goods with a count of 0 or less are left out.
    std::vector<CollectResult> preview;
    for (const auto& [goldId, count] : day.m_getGoods)
        if (count > 0) preview.push_back({goldId, count});
    bindClick(cell, [preview] { CommonPopScreen::getInstance()->updateGoodListConfirmLayerByGoldId(preview, {}); });
}

// The request names no day; the reply lists the signed ones. Goods and event record are updated
// before `watch` is tested, so closing the screen meanwhile loses neither, while whatever touches
// `this` comes after the test.
void XunLongTanBaoController::getActSignInGifts() {
    treasure_hunt::post(Endpoint::GetMonthTaskActivitySignReward, nlohmann::json::object(), {},
                        [this, watch = lifetime.watch()](const ServiceReply& reply) {
                            // As a bounty's: a day whose answer was lost may have been signed.
                            if (!treasure_hunt::answered(reply))
                                return SearchDragonsCtrl::getInstance()->readAgain([this, watch] {
                                    if (!watch) return;
                                    renderSingleActUI();
                                    renderUI();
                                });
                            const nlohmann::json& act = js::member(js::member(reply.body(), "message"), "monthTaskAct");
                            treasure_hunt::takeOwedGoods(js::member(act, "goods"));
                            TreasureHunt& event = hunt();
                            event.TodayStatus = 1;
                            event.m_signRedDots[TreasureHunt::kSignInPage].clear();
                            // Ids that are not integers or that the event does not know are
                            // skipped, and `find` keeps them from adding empty days to the map.
                            for (const nlohmann::json& day : js::getArray(js::member(act, "mySign"), "goods"))
                                if (const auto found = event.m_signGoods.find(js::asInt(day));
                                    day.is_number_integer() && found != event.m_signGoods.end())
                                    found->second.State = ActGoodsElem::kSigned;
                            if (!watch) return;
                            // Has to precede `renderSingleActUI`, which clears `todayDayButton`.
                            if (todayDayButton)
                                static_cast<ui::Component*>(todayDayButton)->setPage("ctrl_state", kClaimedPage);
                            renderSingleActUI();
                            renderUI();
                        });
}
