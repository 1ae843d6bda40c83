// The exchange shop: the credit-exchange activities of the services, their exchanges with the credits they take and
// the goods they give, and the confirm popup with its count.
#include <fmt/format.h>

#include "app/Localization.h"
#include "app/Sounds.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/GoldMallRow.h"
#include "data/ModConst.h"
#include "data/OnlineReplies.h"
#include "data/codes/GoldId.h"
#include "net/KQDa.h"
#include "platform/ui/Ui.h"
#include "platform/widgets/LoadingBar.h"
#include "state/History.h"
#include "ui/common/CommonPopScreen.h"
#include "ui/common/CountButtons.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/GoodDetailView.h"
#include "ui/shop/mall/ShoppingMallImpl.h"

namespace {

/// Pages of "ctrl_erJi" and of an entry's "ctrl_btnType".
enum Popup { kNoPopup = 0, kConfirm = 1, kDescription = 2 };
// Exactly one state is chosen per entry, by the order of tests in loadExchangeMallGoodsList.
enum EntryState { kCanExchange = 0, kTooFewCredits = 1, kNoneLeft = 2, kConditionsUnmet = 3 };
// Pages of "ctrl_actList", picked by the number of activities: one, two, three, or four and more.
enum ActivityLayout { kOne = 0, kTwo = 1, kThree = 2, kMany = 3 };
constexpr int kActivitiesPerPage = 4;
/// Descriptions longer than this get their own popup.
constexpr std::size_t kShortDescription = 48;
constexpr int kShowsMostOwned = 2;

// Hands out the live list, which a later reply can change. Handlers that run after a tap therefore
// check their index against its present size.
const Json::Value& activities() {
    return qvData->replies->creditsActivities;
}

}  // namespace

void ShoppingMallImpl::loadExchangeMallResource() {
    if (widgets::Widget* tab = shopButton("btn_duiHuanShangCheng"))
        bindSilentClick(tab, [this] { loadExchangeMall(); });
    auto* variants = exchangePage->getController("ctrl_duiHuanType");
    // A negative setting counts as 0, the plain layout.
    const int variant = std::max(modConst->DUI_HUAN_UI, 0);
    exchangeList = nullptr;
    // Variant 0 is the plain list. With three pages in the controller, variant 2 selects
    // "list_duiHuan2", while variant 3 is out of range and falls back to page 0.
    if (variants && variant > 0 && variant < variants->getPageCount()) {
        variants->setSelectedIndex(variant);
        exchangeList = exchangePage->getChild<ui::List>(fmt::format("list_duiHuan{}", variant));
    } else if (variants) {
        variants->setSelectedIndex(0);
    }
    // Also catches a variant whose own list is missing from the page. The plain list is required,
    // so exchangeList is set from here on.
    if (!exchangeList) exchangeList = ui::require<ui::List>(exchangePage, "list_duiHuan");
    // The renderer goes in before any count is set, since the list calls it to fill its rows. The
    // count starts at 0 and grows in loadSingleExchangeMallGoodsData.
    exchangeList->setItemRenderer([this](int index, ui::Object* item) { loadExchangeMallGoodsList(index, item); });
    exchangeList->setVirtual();
    exchangeList->setNumItems(0);
}

void ShoppingMallImpl::loadExchangeMall() {
    widgets::Widget* tab = shopButton("btn_duiHuanShangCheng");
    if (!tab) return;
    selectShopButton(tab);
    view->setPage("ctrl_shopType", kExchangeMall);
    playClickSound();
    // A tap on the tab of the open shop stops here, so the chosen activity isn't reset to the
    // first one.
    if (curShopKind == kExchangeMall) return;
    curShopKind = kExchangeMall;
    loadExchangeMallGoodsData();
}

void ShoppingMallImpl::fillActivityButton(widgets::Widget* button, const Json::Value& activity) {
    const std::string name = js::getString(activity, "acName");
    button->setText(name);
    // Some button layouts carry the name in a child label of their own, so it is written there as
    // well when that child exists.
    if (widgets::Widget* text = button->getChild("text_mingZi")) text->setText(name);
}

void ShoppingMallImpl::loadExchangeMallGoodsData() {
    const int count = static_cast<int>(activities().size());
    // Without activities the page stays as it was, and no activity is selected.
    if (count == 0) return;
    // Records both index and id before loading, so that the two members describe the activity on
    // show.
    const auto choose = [this](int index) {
        selectedActivityIndex = index;
        selectedActivityId = js::getInt(activities()[index], "acID");
        loadSingleExchangeMallGoodsData(index);
    };
    const auto bindButtons = [this, choose](ui::List* list, int shown) {
        // Stops at the shorter of the two, so a list with fewer buttons than activities isn't read
        // past its end.
        for (int index = 0; index < shown && index < list->numChildren(); ++index) {
            widgets::Widget* button = list->getChildAt(index);
            fillActivityButton(button, activities()[index]);
            bindSilentClick(button, [this, list, index] {
                playClickSound();
                if (index >= static_cast<int>(activities().size())) return;
                list->setSelectedIndex(index);
                selectedActivityIndex = index;
                selectedActivityId = js::getInt(activities()[index], "acID");
                loadSingleExchangeMallGoodsData(index);
            });
        }
        // Entering the shop starts at the first activity: the button is marked, and its exchanges
        // are loaded without waiting for a tap.
        if (list->numChildren() > 0) list->setSelectedIndex(0);
        choose(0);
    };
    if (count == 1) {
        exchangePage->setPage("ctrl_actList", kOne);
        auto* button = ui::require<ui::Component>(exchangePage, "view_yiGe/btn_shangCheng");
        button->setPage("button", 1);
        fillActivityButton(button, activities()[0]);
        // The single activity is already selected, so a tap has nothing to switch to.
        bindClick(button, [] {});
        choose(0);
    } else if (count <= 3) {
        exchangePage->setPage("ctrl_actList", count == 2 ? kTwo : kThree);
        bindButtons(ui::require<ui::List>(exchangePage, count == 2 ? "view_liangGe/list_btns" : "view_sanGe/list_btns"),
                    count);
    } else {
        exchangePage->setPage("ctrl_actList", kMany);
        auto* list = ui::require<ui::List>(exchangePage, "view_siGe/list_btns");
        // Rounds up: nine activities give (9 + 3) / 4 = 3 pages, the last with one button.
        const int pageCount = (count + kActivitiesPerPage - 1) / kActivitiesPerPage;
        bindClick(ui::require<widgets::Widget>(exchangePage, "view_siGe/n0/btn_zuoFanYe"), [list] {
            // The page comes from the first visible button: with button 4 first, the page is 1 and
            // the list scrolls back to button 0.
            const int page = list->getFirstChildInView() / kActivitiesPerPage;
            if (page >= 1) list->scrollToView((page - 1) * kActivitiesPerPage);
        });
        bindClick(ui::require<widgets::Widget>(exchangePage, "view_siGe/n0/btn_youFanYe"), [list, pageCount] {
            const int page = list->getFirstChildInView() / kActivitiesPerPage;
            // With three pages and button 5 first in view, the page is 1 and the list scrolls on
            // to button 8; on page 2 the arrow does nothing.
            if (page < pageCount - 1) list->scrollToView((page + 1) * kActivitiesPerPage);
        });
        // Old buttons go back to the pool first, or a reload would add to them. The new ones must
        // exist before bindButtons, which only walks the children it finds.
        list->removeChildrenToPool();
        for (int index = 0; index < count; ++index) list->addItemFromPool();
        bindButtons(list, count);
    }
}

void ShoppingMallImpl::loadSingleExchangeMallGoodsData(int index) {
    // The list may have been replaced, and shortened, since the buttons were made.
    if (current() != this || index < 0 || index >= static_cast<int>(activities().size())) return;
    setTalkUI(0);
    const Json::Value& activity = activities()[index];
    const int64_t begin = js::getInt64(activity, "beginTime"), end = js::getInt64(activity, "endTime");
    exchangePage->getChild("text_huoDongShiJian")
        ->setText(KQDa::timestampToTimeString2(begin, KQDa::kMonthDayAndTime) + " - " +
                  KQDa::timestampToTimeString2(end, KQDa::kMonthDayAndTime));
    const std::string description = js::getString(activity, "acDes");
    exchangePage->getChild("text_huoDongJieShao")->setText(description);
    if (widgets::Widget* more = exchangePage->getChild("btn_jieShao")) {
        // size() counts bytes, not characters: 48 bytes of UTF-8 hold 16 common Chinese
        // characters. A description of exactly 48 bytes still has no button.
        more->setVisible(description.size() > kShortDescription);
        // Captures the text itself, so the popup shows the description this button was bound for
        // even if the list of activities changes.
        bindSilentClick(more, [this, description] {
            if (!exchangePage->getController("ctrl_erJi")) return;
            setExchangePopup(kDescription);
            widgets::find(exchangePage, "view_shuoMing/view_text/text_miaoShu")->setText(description);
            if (widgets::Widget* close = widgets::find(exchangePage, "view_shuoMing/btn_close"))
                bindSilentClick(close, [this] { setExchangePopup(kNoPopup); });
        });
    }
    // The exchanges arrive apart from the activities, keyed by activity id. An id with no entry,
    // or one that isn't an array, gives an empty list and so no rows.
    const auto found = qvData->replies->creditsExchangeLists.find(js::getInt(activity, "acID"));
    exchangeEntries = found == qvData->replies->creditsExchangeLists.end() || !found->second.isArray()
                          ? Json::Value(Json::arrayValue)
                          : found->second;
    // Must follow the assignment above, because the row renderer reads exchangeEntries by index.
    exchangeList->setNumItems(static_cast<int>(exchangeEntries.size()));
}

// Opening and closing go through here, so that the page shown and the back handling stay in step.
void ShoppingMallImpl::setExchangePopup(int page) {
    if (!exchangePage || !exchangePage->getController("ctrl_erJi")) return;
    exchangePage->setPage("ctrl_erJi", page);
    // Closing stops the watch; otherwise back would still be tied to a popup that no longer shows.
    if (page == kNoPopup) return exchangePopupBack.forget();
    exchangePopupBack.watch(exchangePage->getChild(page == kConfirm ? "view_duiHuanErJi" : "view_shuoMing"),
                            [this] { setExchangePopup(kNoPopup); });
}

// Serves both the shop's rows and the confirm popup. `consumed` selects "owned/needed" over "x"
// and the pieces given, and `inEntry` selects the item layout, whose picture sits inside a button
// in a row and directly on the item in the popup.
void ShoppingMallImpl::fillExchangeItems(ui::List* list, const Json::Value& objects, bool consumed, bool inEntry) {
    // Callers pass their lookup straight in, so a layout without this list is simply skipped.
    if (!list) return;
    list->removeChildrenToPool();
    for (const Json::Value& object : objects) {
        const int id = js::getInt(object, "id"), num = js::getInt(object, "num");
        auto* item = list->addItemFromPool();
        widgets::Widget* picture =
            inEntry ? widgets::find(item, "btn_tuPian/load_tuPian") : item->getChild("load_tuPian");
        if (picture) picture->setIcon(getImgPath(id));
        item->getChild("text_shuLiang")
            ->setText(consumed ? showItemNum(numOfCreditsItem(id)) + "/" + showItemNum(num)
                               : "x" + showItemNum(piecesOf(id, num)));
        // In a row the picture button takes the touch; if it is missing, the whole item does.
        widgets::Widget* touched = inEntry ? item->getChild("btn_tuPian") : item;
        bindSilentClick(touched ? touched : item, [this, id] { loadExchangeMallPopGoodDetail(id); });
    }
}

// Fills one row of the exchange list: costs, gains, the exchanges left, and the button state that
// follows from them. The list calls it with a row number, which is checked against the entries now
// held.
void ShoppingMallImpl::loadExchangeMallGoodsList(int index, ui::Object* object) {
    auto* item = dynamic_cast<ui::Component*>(object);
    if (!item || index < 0 || index >= static_cast<int>(exchangeEntries.size())) return;
    const Json::Value entry = exchangeEntries[index];
    const Json::Value& consume = js::getArray(entry, "consume");
    // Judged for a single exchange: holding 10 of a credit that costs 10 is affordable, even if
    // more exchanges are left.
    bool affordable = true;
    for (const Json::Value& object : consume)
        if (numOfCreditsItem(js::getInt(object, "id")) < js::getInt(object, "num")) affordable = false;
    fillExchangeItems(item->getChild<ui::List>("list_xiaoHao"), consume, true, true);
    fillExchangeItems(item->getChild<ui::List>("list_huoDe"), js::getArray(entry, "production"), false, true);
    // The allowance less what the player has used: 5 allowed and 3 used leave 2.
    const int left = js::getInt(entry, "exchangeTime") - js::getInt(entry, "userExTimes");
    if (widgets::Widget* leftText = item->getChild("text_shengYuShuLiang")) leftText->setText(std::to_string(left));

    std::string message;
    // The order decides which state wins. A used-up entry shows as such even when its conditions
    // are unmet, and unmet conditions come before too few credits. The check runs first in the
    // expression because it also fills `message`.
    if (!isCreditsPreConditionOk(entry, message) && left > 0) {
        item->setPage("ctrl_btnType", kConditionsUnmet);
        bindSilentClick(item->getChild("btn_chaKanTiaoJian"), [message] {
            CommonPopScreen::getInstance()->updateInfoConfirmLayer(message, CommonPopScreen::TYPE_CONFIRM);
        });
    } else if (left <= 0) {
        item->setPage("ctrl_btnType", kNoneLeft);
    } else if (!affordable) {
        item->setPage("ctrl_btnType", kTooFewCredits);
    } else {
        item->setPage("ctrl_btnType", kCanExchange);
        // Takes copies of the entry and the count left, so the popup works on the row as it was
        // drawn, whatever the list holds by the time of the tap.
        bindSilentClick(item->getChild("btn_duiHuan"), [this, entry, left] {
            setExchangePopup(kConfirm);
            loadExchangeMallConfirm(entry, left);
        });
    }
    const bool showsMost = js::has(entry, "checkModel") && js::getInt(entry, "checkModel") == kShowsMostOwned;
    item->setPage("ctrl_model", showsMost ? 1 : 0);
    // This is the full allowance, not the remainder shown above.
    if (showsMost) item->getChild("text_maxOwn")->setText(std::to_string(js::getInt(entry, "exchangeTime")));
}

// Fills the confirm popup for one entry. The lists show the goods of a single exchange; moving the
// slider doesn't redraw them.
void ShoppingMallImpl::loadExchangeMallConfirm(const Json::Value& entry, int left) {
    auto* popup = exchangePage->getChild<ui::Component>("view_duiHuanErJi");
    if (!popup) return;
    fillExchangeItems(widgets::find<ui::List>(popup, "list_xiaoHao"), js::getArray(entry, "consume"), true, false);
    fillExchangeItems(widgets::find<ui::List>(popup, "list_huoDe"), js::getArray(entry, "production"), false, false);
    auto* slider = ui::require<widgets::Slider>(popup, "view_shuLiangTiaoZheng/slider_gouMaiShuLiang");
    if (left > 0) {
        slider->setMin(1);
        slider->setMax(left);
        // The popup is reused, so the count of an earlier opening is put back to 1.
        slider->setValue(1);
    }
    // The minus and plus buttons move the same slider between 1 and `left`, so the confirm reads
    // the count from one place.
    bindCountButtons(slider, widgets::find(popup, "view_shuLiangTiaoZheng/btn_shuLiangJian"),
                     widgets::find(popup, "view_shuLiangTiaoZheng/btn_shuLiangJia"), {.least = 1, .most = left});
    if (widgets::Widget* confirm = widgets::find(popup, "btn_queDing"))
        bindClick(confirm, [this, slider, entry, left] {
            // Compared with the count left when the row was drawn: with 2 left, a value of 3 sends
            // nothing and tells the player.
            if (slider->getValue() > left) return GlobalPrompt::showGlobalPrompt(LL("qingqiushibai"));
            sendCreditsExchangeRequest(entry, static_cast<int>(slider->getValue()));
        });
    if (widgets::Widget* cancel = widgets::find(popup, "btn_quXiao"))
        bindSilentClick(cancel, [this] { setExchangePopup(kNoPopup); });
}

// The first match decides the view: special items open the treasure detail, then ids from
// kAvatars.first up open the general one, and the rest are looked up as equipment.
void ShoppingMallImpl::loadExchangeMallPopGoodDetail(int id) {
    if (GoldId::kSpecialItems.contains(id))
        return GoodDetailView::getInstance()->initDetailScreen(eDetailTreasure, nullptr, id);
    if (id >= GoldId::kAvatars.first) return GoodDetailView::getInstance()->loadGoodDetail(id);
    const int item = qvData->inItemList(id);
    // An id that the item list doesn't hold opens nothing.
    if (item == -1) return;
    HistoryGood good(item, 0);
    GoodDetailView::getInstance()->initDetailScreen(eDetailEquipment, &good, -1);
}
