// The treasure hunt's exchange: goods for the exchange's currency, a count chosen in a popup.
#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "app/Localization.h"
#include "app/Sounds.h"
#include "core/CheckedFormat.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "platform/ui/Ui.h"
#include "platform/widgets/LoadingBar.h"
#include "screens/classic/missions/SearchDragonsCtrl.h"
#include "state/History.h"
#include "state/HistoryGood.h"
#include "ui/common/CommonPopScreen.h"
#include "ui/common/CountButtons.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/goods/GoodsTexts.h"
#include "ui/events/treasure_hunt/TreasureHuntReplies.h"
#include "ui/events/treasure_hunt/TreasureHuntRules.h"
#include "ui/events/treasure_hunt/XunLongTanBaoController.h"

namespace {

// fillGoodsRow passes over a cell that the layout lacks, so a row with fewer than six cells would
// silently leave goods out.
constexpr int kCellsInRow = 6;

TreasureHunt& hunt() {
    return SearchDragonsCtrl::getInstance()->activity;
}

// Null when the hunt has no such goods. The pointer leads into the hunt's own map, which may be
// read again later, so handlers keep the id and look the goods up anew.
ActGoodsElem* exchangeGoods(int elementId) {
    const auto found = hunt().m_exchShopGoods.find(elementId);
    return found == hunt().m_exchShopGoods.end() ? nullptr : &found->second;
}

// The count under the lowest goods id, since the map is ordered by id; 0 when the map is empty.
int firstCount(const std::map<int, int>& goods) {
    return goods.empty() ? 0 : goods.begin()->second;
}

// MaxTimes 10 with Completion 3 leaves 7, which the popup takes as the most that one exchange may
// ask for.
int remainingOf(const ActGoodsElem& goods) {
    return goods.MaxTimes - goods.Completion;
}

}  // namespace

void XunLongTanBaoController::loadExchShopUI() {
    exchShopPage = part<ui::Component>("n14");
    widgets::require(exchShopPage, "n0")->setIcon("MissingDefaults/xunlongtanbao/xsqd06.png");
    widgets::require(exchShopPage, "n1")->setIcon("MissingDefaults/xunlongtanbao/xsqd01.png");
    widgets::require(exchShopPage, "n6")->setText(hunt().TimeTxt);
    exchGoodsList = widgets::require<ui::List>(exchShopPage, "n7/n0");
    // The renderer and the list must be in place before renderExchShopUI sets the number of rows,
    // because that call works on exchGoodsList.
    exchGoodsList->setItemRenderer([this](int row, ui::Object* item) { loadExchShopGoodsList(row, item); });
    exchGoodsList->setVirtual();
    renderExchShopUI();
    // The popup is optional: without it the page still lists its goods, and openExchangePopup
    // returns at once.
    exchPopup = widgets::find<ui::Component>(exchShopPage, "n8");
    if (exchPopup) exchPopup->setVisible(false);
    auto* currency = widgets::require<ui::Component>(exchShopPage, "n9");
    currency->setPage("ctrl_payType", 1);
    exchShopCurrencyText = widgets::require<ui::Object>(currency, "text_yuanBaoShu");
    exchShopCurrencyText->setText(std::to_string(qvData->getGoodCountFromBagByGoldId(hunt().ExchShopGId)));
    widgets::require(currency, "load_img")->setIcon(treasure_hunt::goodsPicture(hunt().ExchShopGId));
}

void XunLongTanBaoController::renderExchShopUI() {
    const int goods = static_cast<int>(hunt().m_exchShopGoods.size());
    // Rounds up, so that a partly filled last row is still shown: 13 goods give 18 / 6 = 3 rows,
    // 12 give 17 / 6 = 2, and none give 0.
    exchGoodsList->setNumItems((goods + kCellsInRow - 1) / kCellsInRow);
    if (goods == 0) exchShopPage->setVisible(false);
}

void XunLongTanBaoController::loadExchShopGoodsList(int row, ui::Object* item) {
    widgets::require(item, "n0")->setIcon("MissingDefaults/xunlongtanbao/xsqd02.png");
    // fillGoodsRow picks the goods for each cell and hides the cells past the last goods; the
    // lambda only fills a cell that has goods.
    fillGoodsRow(item, "n3", row, kCellsInRow, hunt().m_exchShopGoods,
                 [this](ui::Object* cell, const ActGoodsElem& element, int) {
                     widgets::require(cell, "load_tuPian")->setIcon(treasure_hunt::goodsPicture(element.GetGId));
                     widgets::require(cell, "n9")->setText(qvData->getGoodNameByGoldID(element.GetGId));
                     widgets::require(cell, "n5")->setText(std::to_string(firstCount(element.m_getGoods)));
                     widgets::require(cell, "text_jiaGe")->setText(std::to_string(treasure_hunt::unitPrice(element)));
                     widgets::require(cell, "n8")
                         ->setText(fmt::format("{}{}/{}", LL("xiangoucishu"), remainingOf(element), element.MaxTimes));
                     widgets::require(cell, "load_img")->setIcon(treasure_hunt::goodsPicture(element.UseGId));
                     // The id is copied out because the click comes later, when the reference into
                     // the hunt's map may no longer hold.
                     const int elementId = element.ElemId;
                     bindClick(cell, [this, elementId] { openExchangePopup(elementId); });
                 });
}

// Fills one shared popup for the chosen goods and binds its buttons anew at each opening, so that
// the handlers carry the price, currency and remaining count of these goods and not those of the
// goods shown before.
void XunLongTanBaoController::openExchangePopup(int elementId) {
    const ActGoodsElem* element = exchangeGoods(elementId);
    if (!exchPopup || !element) return;
    ui::Component* popup = exchPopup;
    popup->setVisible(true);
    exchangeBack.watch(popup, [popup] { popup->setVisible(false); });
    // A negative row means that the goods are no item of the item table; item then stays null and
    // the texts come from the other branch.
    const int itemRow = qvData->inItemList(element->GetGId);
    const GoodAttr* item = itemRow < 0 ? nullptr : qvData->dicItem.find(itemRow);
    widgets::require(popup, "n44/n1")->setIcon(treasure_hunt::goodsPicture(element->GetGId));
    ui::Object* owned = widgets::require<ui::Object>(popup, "n46");
    if (item) {
        HistoryGood good(itemRow, 0);
        widgets::require(popup, "n29")->setText(good.GetGoodsName(1));
        widgets::require(popup, "n45")->setText(good.GetAttributeInfo());
        // The owned count is shown only for goods whose useItem is 1.
        owned->setVisible(item->useItem == 1);
        owned->setText(LL("拥有数量：") + std::to_string(history->getConsumeGoodNum(itemRow)));
        widgets::require(popup, "n47/text_miaoShu")->setText(item->info);
    } else {
        // Special goods have no item: their name and text come from their own table.
        widgets::require(popup, "n29")->setText(qvData->getGoodNameByGoldID(element->GetGId));
        widgets::require(popup, "n45")->setText("");
        owned->setVisible(false);
        widgets::require(popup, "n47/text_miaoShu")->setText(qvData->getGoodInfoByGoldID(element->GetGId));
    }
    const int remaining = remainingOf(*element), price = treasure_hunt::unitPrice(*element);
    for (const char* name : {"n50", "n51"}) widgets::require(popup, name)->setVisible(element->MaxTimes >= 1);
    widgets::require(popup, "n50")->setText(std::to_string(remaining));
    widgets::require(popup, "n51")->setText(fmt::format("/{}", element->MaxTimes));

    auto* slider = widgets::require<ui::Slider>(popup, "view_shuLiangTiaoZheng/slider_gouMaiShuLiang");
    // With nothing left there is no valid range from 1 up, so the slider keeps its old one; its
    // whole view is hidden below together with the buy button.
    if (remaining > 0) {
        slider->setMin(1);
        slider->setMax(remaining);
        slider->setValue(1);
    }
    ui::Object* total = widgets::require<ui::Object>(popup, "n52/n5");
    // Captures the widgets and the price by value, since it runs long after this method has
    // returned. At a price of 20, a slider at 3 shows 60.
    const auto showTotal = [slider, total, price] {
        total->setText(std::to_string(static_cast<int>(slider->getValue() * price)));
    };
    bindCountButtons(slider, widgets::require(popup, "view_shuLiangTiaoZheng/btn_shuLiangJian"),
                     widgets::require(popup, "view_shuLiangTiaoZheng/btn_shuLiangJia"),
                     {.least = 1, .most = remaining, .then = showTotal});
    ui::Object* buy = widgets::require<ui::Object>(popup, "n52");
    // The buy button and the count view show while something remains, and n54 takes their place
    // when nothing does.
    buy->setVisible(remaining > 0);
    widgets::require(popup, "view_shuLiangTiaoZheng")->setVisible(remaining > 0);
    widgets::require(popup, "n54")->setVisible(remaining <= 0);
    widgets::require(buy, "n1")->setIcon(treasure_hunt::goodsPicture(element->UseGId));
    // The listener for this price is not attached yet, so the total for the starting count of 1 is
    // written directly.
    total->setText(std::to_string(price));
    // The popup and its slider are reused. Without removing the listener tagged with this
    // controller, each opening would add another, and older ones would go on writing totals at the
    // price of earlier goods.
    slider->removeListener(widgets::EventType::Changed, this);
    slider->addListener(
        widgets::EventType::Changed, [showTotal](auto&&) { showTotal(); }, this);
    const int currency = element->UseGId;
    bindClick(buy, [this, popup, slider, remaining, price, currency, elementId] {
        // The raw slider value is compared before it is cut to a whole number, against what
        // remained when the popup opened.
        if (slider->getValue() > remaining) return GlobalPrompt::showGlobalPrompt(LL("qingqiushibai"), {});
        const int count = static_cast<int>(slider->getValue());
        if (count <= 0 || count > slider->getMax()) return;
        // Tested here before anything is sent: at a price of 20, a count of 3 needs 60, so 59 held
        // brings up the message and leaves the popup open.
        if (price * count > qvData->getGoodCountFromBagByGoldId(currency))
            return CommonPopScreen::getInstance()->updateInfoConfirmLayer(goodsTexts::tooFew(currency),
                                                                          CommonPopScreen::TYPE_CONFIRM, {});
        exchange(elementId, count);
        popup->setVisible(false);
    });
    bindSilentClick(widgets::require(popup, "n53"), [popup] { popup->setVisible(false); });
}

void XunLongTanBaoController::exchange(int elementId, int count) {
    // The id and the count go out twice, as JSON and as form text, so a change to one must be made
    // in the other too.
    treasure_hunt::post(
        Endpoint::GetMonthTaskActivityShopReward, {{"id", elementId}, {"num", count}},
        fmt::format("&id={}&num={}", elementId, count),
        [this, watch = lifetime.watch(), elementId, count](const ServiceReply& reply) {
            // By the rule of purchases: an exchange that came to no yes may have been made, its
            // count and its tokens spent, which the hunt, read again, shows.
            if (!treasure_hunt::bought(reply, {}, LL("exchange_unheard")))
                return SearchDragonsCtrl::getInstance()->readAgain([this, watch] {
                    // The hunt is read again even if the screen has closed meanwhile; only the
                    // drawing needs the controller, and watch turns false when that is gone.
                    if (!watch) return;
                    renderExchShopUI();
                    renderUI();
                });
            // Goods and payment are settled before the watch test, because they belong to the
            // player and the hunt and must be recorded even when the screen closed during the
            // request.
            treasure_hunt::takeOwedGoods(
                js::member(js::member(js::member(reply.body(), "message"), "monthTaskAct"), "goods"));
            // Looked up again by id, since the hunt may have been replaced while the request was
            // under way; if the goods are gone, there is no entry to charge.
            if (ActGoodsElem* element = exchangeGoods(elementId)) treasure_hunt::payFor(*element, count);
            if (!watch) return;
            renderExchShopUI();
            renderUI();
        },
        HttpManager::Posting::Purchase);
}
