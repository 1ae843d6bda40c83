// The treasure hunt's market: goods for gold, for the hunt's currency, or for real money when the currency runs short;
// the detail panel of the chosen goods, with its count for gold.
#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include <optional>

#include "app/JavaBridge.h"
#include "app/Localization.h"
#include "app/ScreenResponse.h"
#include "app/Sounds.h"
#include "core/CheckedFormat.h"
#include "core/JsonAccess.h"
#include "core/Money.h"
#include "core/TextUtils.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/codes/GoldId.h"
#include "data/codes/ItemKind.h"
#include "net/AnalyticsEvent.h"
#include "net/KQDa.h"
#include "net/PayResults.h"
#include "net/StatConfig.h"
#include "pay/QvAccountBuy.h"
#include "pay/QvGamePay.h"
#include "pay/QvPayInfo.h"
#include "platform/engine/base/Immortal.h"
#include "platform/ui/Ui.h"
#include "platform/widgets/LoadingBar.h"
#include "screens/classic/missions/SearchDragonsCtrl.h"
#include "screens/classic/store/StoreRules.h"
#include "state/History.h"
#include "state/HistoryGood.h"
#include "ui/common/ComformScreenController.h"
#include "ui/common/CommonPopScreen.h"
#include "ui/common/CountButtons.h"
#include "ui/common/goods/GoodsTexts.h"
#include "ui/events/treasure_hunt/TreasureHuntReplies.h"
#include "ui/events/treasure_hunt/TreasureHuntRules.h"
#include "ui/events/treasure_hunt/XunLongTanBaoController.h"
#include "ui/items/backpack/BackpackStock.h"
#include "ui/shop/gifts/GiftPayment.h"

using treasure_hunt::kGold;

namespace {

// Must agree with the cells of list_shangPins: fillGoodsRow skips missing cells, and their goods
// would not appear.
constexpr int kCellsInRow = 3;
/// Counts are shortened to tens of thousands from here on.
constexpr int kShortenedFrom = 10000;
// Heights of the attribute body: it is taller when the battle value labels are shown in it.
constexpr int kWithBattleValue = 350, kWithoutBattleValue = 292;
// Heights of the three detail views: they give up room while the count slider is shown.
constexpr int kSliderViews = 290, kFullViews = 350;
constexpr const char* kBoughtReason = "道具直购成功";
// Pages of a cell's ctrl_moneyType. The numbers go to setPage as they stand, so they must follow
// the layout, gaps included.
enum MoneyPage { kGoldPrice = 0, kCurrencyPrice = 2, kMoneyPrice = 3, kSoldOut = 4 };
// Pages of a cell's ctrl_times, chosen together with the money page.
enum TimesPage { kTimesLeft = 0, kNoGoldTest = 1, kMoneyTimes = 2, kNoTimes = 3 };
// Pages of the detail panel's ctrl_btnType: buying with gold or currency, no times left, and
// paying with real money.
enum ButtonPage { kBuyButton = 0, kLockButton = 5, kDirectButton = 6 };

TreasureHunt& hunt() {
    return SearchDragonsCtrl::getInstance()->activity;
}

// Null when the market no longer has the goods. The pointer leads into the hunt's live map, so
// click handlers and replies hold the id and ask again.
ActGoodsElem* marketGoods(int elementId) {
    const auto found = hunt().m_actShopGoods.find(elementId);
    return found == hunt().m_actShopGoods.end() ? nullptr : &found->second;
}

// An unchecked cast: the object must really be a component, as the cells of the market's rows are
// expected to be.
ui::Component* componentOf(ui::Object* object) {
    return static_cast<ui::Component*>(object);
}

/// The market's real-money road, which outlives the screen: a result after closing still gives the goods.
struct MarketPurchase {
    GiftPayment road{
        GiftPayment::Hooks{.waitFlag = &actXunLongTanBaoNeedCallback,
                           .showRefusal =
                               [](const std::string& text) {
                                   ComformScreenController* dialog = ComformScreenController::getInstance();
                                   dialog->setDeterminMenue(text, {}, ComformScreenController::TWO_BUTTONS);
                                   dialog->show(true);
                               },
                           .showOrderError =
                               [](const std::string& text) {
                                   ComformScreenController* dialog = ComformScreenController::getInstance();
                                   dialog->setDeterminMenue(text, {}, ComformScreenController::ONE_BUTTON);
                                   dialog->show(true);
                               },
                           .canPay = anti_addiction::kTreasureHunt}};
    // The element being paid for with real money. It is set just before payment starts and emptied
    // by the result that settles it; while it is empty, a result records its charge but gives no
    // market goods.
    std::optional<int> payingElement;
};

// One purchase is shared by every opening of the market, so an order begun on one screen can be
// settled after that screen has gone.
MarketPurchase& purchase() {
    return engine::immortal<MarketPurchase>();
}

/// The charge goods paid, as every real-money purchase records it. Charge goods that name no item of their own are
/// the market's goods, which the element gives.
void recordCharge(const QvGoodItem& item) {
    // Null when the charge goods name no item. The item effects and the final report are then left
    // out, while the charge itself is still recorded.
    const GoodAttr* goods = qvData->dicItem.find(item.goodIndex);
    if (goods) {
        // A negative count is raised to 0, so it cannot take goods away.
        KQDa::GenerateGoodsEffect(item.goodIndex, std::max(item.num, 0), 0);
        KQDa::GenerateLocksEffect(item.goodIndex);
    }
    StatConfig::getInstance()->onPurchaseBuy(item.id, item.num);
    qvData->getExtraPayGiftItems(item.id, false);
    payResultLog(item.charge_id);
    // A rookie pack keeps its own record; other goods count towards the account's pay times, if
    // accountBuy exists.
    if (goods && goods->ueid == store::kRookiePackKind)
        store::recordRookiePack(item);
    else if (qvData->accountBuy)
        qvData->accountBuy->AddPayTimes(item.id, true, 0);
    // Read before the save below raises the number, because the report wants the count as it stood
    // before this purchase: with two received earlier it gets 2, not 3.
    const int before = KQDa::getGoodReceiveBeforeNum(item.id);
    KQDa::SaveGoodsReceiveNum(item.id, 1);
    if (goods) KQDa::reportGoodsReceived(item.goodIndex, item.id, item.num, before, kBoughtReason, true);
}

// Settles a real-money result in a fixed order: the road accepts the result, the charge is
// recorded, the element is taken, its goods are given, and an open screen is redrawn. Results that
// the road does not accept change nothing here.
void settlePayResult(const ScreenResponse& result) {
    const std::optional<QvGoodItem> item = purchase().road.takeResult(result);
    if (!item) return;
    recordCharge(*item);
    // Taking the id also empties it, so a second result cannot give the same element's goods
    // again.
    const std::optional<int> elementId = std::exchange(purchase().payingElement, std::nullopt);
    ActGoodsElem* element = elementId ? marketGoods(*elementId) : nullptr;
    if (!element) return;
    // The element's goods become an array of gid and num pairs, the form that takePaidGoods is
    // given: an entry of 7 with count 5 becomes an object with gid 7 and num 5.
    nlohmann::json goods = nlohmann::json::array();
    for (const auto& [goldId, count] : element->m_getGoods) goods.push_back({{"gid", goldId}, {"num", count}});
    treasure_hunt::takePaidGoods(goods);
    history->getGoldNum();
    // Counted before the redraw, so that the card already shows one purchase fewer. Real-money
    // orders are for one piece at a time.
    ++element->Completion;
    // Null after the screen has closed; the goods have been given by then and only the drawing is
    // skipped.
    if (XunLongTanBaoController* screen = XunLongTanBaoController::current()) {
        screen->renderActShopUI();
        screen->renderUI();
    }
}

/// The entry of the market's goods that a refused order brought: its card shows the times that the service counts.
void showLimit(const Json::Value& entry) {
    // Both fields are needed: the id finds the goods, and bought replaces their count. An entry
    // without either is ignored.
    if (!entry.isMember("bought") || !entry.isMember("id")) return;
    ActGoodsElem* element = marketGoods(js::getInt(entry, "id"));
    if (!element) return;
    // The service's figure overwrites the local one and is not added to it. Goods limited to 3
    // with a local count of 1 turn sold out when bought is 3.
    element->Completion = js::getInt(entry, "bought");
    if (XunLongTanBaoController* screen = XunLongTanBaoController::current()) {
        screen->renderActShopUI();
        screen->renderUI();
    }
}

}  // namespace

namespace treasure_hunt {

// A MaxTimes of 0 or less means no limit; kUnlimitedTimes stands in for it, so that callers can go
// on subtracting and comparing plain numbers.
int limitOf(const ActGoodsElem& goods) {
    return goods.MaxTimes > 0 ? goods.MaxTimes : kUnlimitedTimes;
}

// MaxTimes 5 with Completion 2 leaves 3. The result can fall below 0 when Completion exceeds the
// limit, so callers test for less than 1 and the card shows at least 0.
int timesLeft(const ActGoodsElem& goods) {
    return limitOf(goods) - goods.Completion;
}

// The amount under the lowest goods id that the element takes as payment; 0 when it names none.
int unitPrice(const ActGoodsElem& goods) {
    return goods.m_useGoods.empty() ? 0 : goods.m_useGoods.begin()->second;
}

// A setting of 0 or less turns the privilege off; otherwise it is the lowest VIP level that has
// it. With 8, level 7 is tested and level 8 is not. The purchase is then sent without comparing
// the player's gold.
bool vipSkipsGoldTest() {
    return modConst->OPEN_XLTBVIP > 0 && qvData->vipLv >= modConst->OPEN_XLTBVIP;
}

// Follows Key to the charge goods and their charge_id to the price. If any link is missing there
// is no offer, and the goods can be bought only in their usual way.
std::optional<MoneyOffer> moneyOffer(const ActGoodsElem& goods) {
    if (goods.Key <= 0 || !qvData->gamePay) return std::nullopt;
    const QvGoodItem* item = qvData->gamePay->getGoodCharge()->getGoodItemById(goods.Key);
    if (!item) return std::nullopt;
    const QvPayInfo::QvChargeItem* charge = qvData->gamePay->getPayInfo()->findChargeItem(item->charge_id);
    if (!charge) return std::nullopt;
    return MoneyOffer{*item, charge->price};
}

// Real money is offered only when the hunt's currency does not cover one piece. At a price of 30,
// holding 29 may bring an offer and holding 30 does not; goods priced in gold get none.
std::optional<MoneyOffer> offerInsteadOfCurrency(const ActGoodsElem& goods) {
    if (goods.UseGId == kGold || qvData->getGoodCountFromBagByGoldId(goods.UseGId) >= unitPrice(goods))
        return std::nullopt;
    return moneyOffer(goods);
}

// Several bits can be set, but only one label is returned: attack goes before spirit, and spirit
// before defence. The label is empty when none of them is set.
std::string abilityLabel(const GoodAttr& item) {
    const int bits = item.GetGoodsAbilityType();
    if (bits & GoodAttr::kRaisesAttack) return LL("gongji") + ": ";
    if (bits & GoodAttr::kRaisesSpirit) return LL("jingshen") + ": ";
    if (bits & GoodAttr::kRaisesDefence) return LL("fangyu") + ": ";
    return "";
}

std::string showItemNum(int n) {
    return shortCountText(n, kShortenedFrom);
}

std::string getResNum(int n) {
    return tenThousandsText(n);
}

}  // namespace treasure_hunt

void XunLongTanBaoController::onPayResult(const ScreenResponse& response) {
    settlePayResult(response);
}

void XunLongTanBaoController::loadActShopUI() {
    // Both hooks are free functions that hold no controller, so they stay usable after this page
    // closes and find the open screen, if there is one, for themselves.
    payResultHooks().treasureHunt = settlePayResult;
    payResultHooks().treasureHuntLimit = showLimit;
    // Reset before the first drawing: rendering the selected cell also fills the detail panel, so
    // the market opens on its first goods.
    actShopSelectedRow = actShopSelectedColumn = 0;
    part("n7")->setIcon("MissingDefaults/ShoppingMall/bg_2.png");
    part("n12")->setIcon("MissingDefaults/ShoppingMall/bg_6.png");
    actShopPage = part<ui::Component>("n6");
    actShopPage->setPage("c1", 1);
    actShopGoldText = widgets::require<ui::Object>(actShopPage, "view_goldNum/text_yuanBaoShu");
    auto* currency = widgets::require<ui::Component>(actShopPage, "view_goldZbao");
    currency->setPage("ctrl_payType", 1);
    actShopCurrencyText = widgets::require<ui::Object>(currency, "text_yuanBaoShu");
    widgets::require(currency, "load_img")->setIcon(treasure_hunt::goodsPicture(hunt().ShopGId));
    // Must be set before renderActShopUI, which works on this panel itself and whose cells write
    // the chosen goods into it.
    actBuyPanel = widgets::require<ui::Component>(actShopPage, "view_shopCommon/view_gouMai");
    actGoodsList = widgets::require<ui::List>(actShopPage, "view_shopCommon/list_shangPinList");
    actGoodsList->setItemRenderer([this](int row, ui::Object* item) { loadActShopGoodsList(row, item); });
    actGoodsList->setVirtual();
    renderActShopUI();
}

// Draws the market anew from the hunt as it now stands, on opening and after a purchase or a
// changed limit. The detail panel follows through the renderer of the selected cell.
void XunLongTanBaoController::renderActShopUI() {
    ui::Component* attributes = widgets::require<ui::Component>(actBuyPanel, "view_shuXing");
    // The battle value has its own switch in the constants; without it the labels are hidden and
    // the body shrinks to fit.
    const bool battleValue = modConst->OPEN_KMZ == 1;
    for (const char* name : {"n11", "n12"}) widgets::require(attributes, name)->setVisible(battleValue);
    if (battleValue) widgets::require(attributes, "n11")->setText(LL("kangmozhimaohao"));
    widgets::Widget* body = widgets::require(attributes, "n0");
    body->setContentSize({body->getContentSize().width, battleValue ? kWithBattleValue : kWithoutBattleValue});
    const int goods = static_cast<int>(hunt().m_actShopGoods.size());
    // Rounds up to whole rows: 7 goods give 9 / 3 = 3 rows, 6 give 8 / 3 = 2.
    actGoodsList->setNumItems((goods + kCellsInRow - 1) / kCellsInRow);
    if (goods == 0) actBuyPanel->setVisible(false);
}

// Lays the goods out over the cells of one row in order of their ids, for the market and the
// exchange alike. The caller's fill runs only for cells that have goods, with a reference that
// holds for the call alone.
void XunLongTanBaoController::fillGoodsRow(
    ui::Object* item, const char* cellList, int row, int columns, const std::map<int, ActGoodsElem>& goods,
    const std::function<void(ui::Object* cell, const ActGoodsElem& goods, int column)>& fill) {
    auto* cells = widgets::require<ui::List>(item, cellList);
    for (int column = 0; column < columns; ++column) {
        ui::Object* cell = cells->getChildAt(column);
        if (!cell) continue;
        // The position among all goods: with 3 columns, row 2 and column 1 give 7, the eighth
        // goods.
        const int index = row * columns + column;
        if (index >= static_cast<int>(goods.size())) {
            // Past the last goods the cell is hidden, which happens in a last row that is not
            // full.
            cell->setVisible(false);
            continue;
        }
        // A map has no direct access by position, so this walks from its beginning for every cell.
        fill(cell, std::next(goods.begin(), index)->second, column);
        // Needed because a cell hidden earlier as a leftover may later be given goods.
        cell->setVisible(true);
    }
}

void XunLongTanBaoController::loadActShopGoodsList(int row, ui::Object* item) {
    fillGoodsRow(
        item, "list_shangPins", row, kCellsInRow, hunt().m_actShopGoods,
        [this, row](ui::Object* cell, const ActGoodsElem& element, int column) {
            // The selection is kept as a position and not as an id: if the hunt's goods change,
            // whichever goods now stand there are the selected ones.
            const bool selected = row == actShopSelectedRow && column == actShopSelectedColumn;
            componentOf(cell)->setPage("button", selected ? 1 : 0);
            widgets::require(cell, "load_tuPian")->setIcon(treasure_hunt::goodsPicture(element.GetGId));
            widgets::require(cell, "text_shangPinMing")->setText(element.TitleName);
            componentOf(cell)->setPage("ctrl_btnType", 0);

            const int left = treasure_hunt::timesLeft(element), price = treasure_hunt::unitPrice(element);
            const auto show = [cell](int money, int times) {
                componentOf(cell)->setPage("ctrl_moneyType", money);
                componentOf(cell)->setPage("ctrl_times", times);
            };
            // Tested first, so sold out goods show neither a price nor an offer, whatever they are
            // paid with.
            if (left < 1) {
                show(kSoldOut, kNoTimes);
            } else if (element.UseGId == kGold) {
                // Players who skip the gold test get a page of their own, and the price text is
                // not written for them.
                const bool skips = treasure_hunt::vipSkipsGoldTest();
                show(kGoldPrice, skips ? kNoGoldTest : kTimesLeft);
                if (!skips) widgets::require(cell, "text_jiaGe")->setText(std::to_string(price));
            } else {
                const std::optional<treasure_hunt::MoneyOffer> offer = treasure_hunt::offerInsteadOfCurrency(element);
                // An offer changes both pages together. The price in the hunt's currency is still
                // filled in below, and the price in yuan is added to it.
                show(offer ? kMoneyPrice : kCurrencyPrice, offer ? kMoneyTimes : kTimesLeft);
                widgets::require(cell, "load_img")->setIcon(treasure_hunt::goodsPicture(element.UseGId));
                widgets::require(cell, "text_jiaGe")->setText(std::to_string(price));
                // The charge's price is kept in fen, a hundredth of a yuan: 600 becomes 6.
                if (offer)
                    widgets::require(cell, "text_zhigou")
                        ->setText(fmt::format("{} {}", wholeYuan(offer->priceFen), LL("yuan")));
            }
            widgets::require(cell, "text_leftBuyTimes")->setText(std::to_string(std::max(left, 0)));
            const int elementId = element.ElemId;
            bindClick(cell, [this, row, column, cell, elementId] { selectActGoods(row, column, cell, elementId); });
            // Redrawing the selected cell is also what refreshes the detail panel, so after a
            // purchase its price, slider and button follow the new count.
            if (selected) {
                actShopSelectedItem = cell;
                loadActShopLeftInfo(elementId);
            }
        });
}

void XunLongTanBaoController::selectActGoods(int row, int column, ui::Object* cell, int elementId) {
    actShopSelectedRow = row;
    actShopSelectedColumn = column;
    // The old cell is unmarked before the new one is marked, so clicking the selected cell again
    // leaves it marked.
    if (actShopSelectedItem) componentOf(actShopSelectedItem)->setPage("button", 0);
    actShopSelectedItem = cell;
    componentOf(cell)->setPage("button", 1);
    loadActShopLeftInfo(elementId);
}

// Fills the detail panel for one element, passing the same item and row to its helpers. Nothing
// changes when the goods have left the market.
void XunLongTanBaoController::loadActShopLeftInfo(int elementId) {
    const ActGoodsElem* element = marketGoods(elementId);
    if (!element) return;
    ui::Component* panel = actBuyPanel;
    widgets::require(panel, "load_tuPian")->setIcon(treasure_hunt::goodsPicture(element->GetGId));
    widgets::require(panel, "text_shangPinMing")->setText(element->TitleName);
    const int itemRow = qvData->getGoodIDFromGoldID(element->GetGId);
    // Goods without a row in the item table leave item null, and each helper must cope with that.
    const GoodAttr* item = itemRow < 0 ? nullptr : qvData->dicItem.find(itemRow);
    showActGiftDetail(*element, item, itemRow);
    // Two dashes stand for goods that are no item and for items whose itype is 0.
    widgets::require(panel, "view_shuXing/n12")
        ->setText(item && item->itype != 0 ? std::to_string(item->battle_value) : "--");
    showActGoodsTexts(*element, item, itemRow);
    widgets::require(panel, "btn_gouMai/load_img")->setIcon(treasure_hunt::goodsPicture(element->UseGId));
    showActBuyButton(*element, elementId);
}

void XunLongTanBaoController::showActGiftDetail(const ActGoodsElem& goods, const GoodAttr* item, int itemRow) {
    ui::Component* panel = actBuyPanel;
    // The detail button is optional: a panel without this controller goes without it.
    if (!panel->getController("ctrl_giftDetail")) return;
    const int goodsId = goods.GetGId;
    // Boxes are recognised by goods id and tested first, so the two cases exclude each other and
    // at most one handler is bound. A box opens its detail by goods id, a bundle by item row.
    const bool box = GoldId::kBoxes.contains(goodsId);
    const bool gift = !box && item && item->ueid == ItemKind::Bundle;
    panel->setPage("ctrl_giftDetail", box || gift ? 1 : 0);
    if (box)
        bindClick(widgets::require(panel, "btn_giftDetail"),
                  [goodsId] { CommonPopScreen::getInstance()->updateBoxDetail(goodsId); });
    if (gift)
        bindClick(widgets::require(panel, "btn_giftDetail"),
                  [itemRow] { CommonPopScreen::getInstance()->updateGiftDetail(itemRow); });
}

void XunLongTanBaoController::showActGoodsTexts(const ActGoodsElem& goods, const GoodAttr* item, int itemRow) {
    ui::Component* panel = actBuyPanel;
    const auto text = [panel](const char* path, const std::string& value) {
        widgets::require(panel, path)->setText(value);
    };
    auto* tabs = widgets::require<ui::List>(panel, "list_btns");
    // Ids below kGold are treated as items with a full set of tabs. From kGold up only the
    // description is shown, so its tab is chosen and the tab bar is hidden.
    if (goods.GetGId < kGold) {
        tabs->setSelectedIndex(0);
        tabs->setVisible(true);
        // Without an item row the texts of the previous goods are left as they are.
        if (item) {
            HistoryGood good(itemRow);
            std::string effect = item->ueid == ItemKind::ChangeJob     ? LL("zhuanzhi")
                                 : item->ueid == ItemKind::ChangeImage ? ""
                                                                       : good.GetEffectInfo();
            // Three dashes are the text for no effect. Emptying it also drops the ability label
            // below, which would otherwise stand alone.
            if (effect == "---") effect.clear();
            text("view_shuXing/n2", effect);
            text("view_shuXing/n1", effect.empty() ? "" : treasure_hunt::abilityLabel(*item));
            text("view_shuXing/n4", good.GetAttributeInfo2Char());
            text("view_shuXing/view_text/text_miaoShu", item->GetSeidInfo(good.GetRealLevel()));
            text("view_zhuangBeiZiLiao/view_text/text_miaoShu", item->info);
            // The list of jobs is tested for emptiness before its first entry is read; when that
            // entry is kEveryJob, one text replaces the list of troops.
            text("view_zhuangBeiBuDui/view_text/text_miaoShu", !item->cid.empty() && item->cid[0] == GoodAttr::kEveryJob
                                                                   ? LL("suoyoubudui")
                                                                   : BackpackStock::getBuDuiStr(itemRow));
        }
    } else {
        tabs->setSelectedIndex(1);
        tabs->setVisible(false);
        // An id missing from the special table clears the text, so the description of the last
        // goods does not remain.
        const auto special = qvData->dicSpecialItem.find(goods.GetGId);
        text("view_zhuangBeiZiLiao/view_text/text_miaoShu",
             special == qvData->dicSpecialItem.end() ? "" : special->second.info);
    }
}

// Chooses one of the panel's ways to buy and binds its button to the element's id: locked when no
// times are left, gold with a count, the hunt's currency for one piece, or real money when that
// currency falls short.
void XunLongTanBaoController::showActBuyButton(const ActGoodsElem& goods, int elementId) {
    ui::Component* panel = actBuyPanel;
    const int left = treasure_hunt::timesLeft(goods), price = treasure_hunt::unitPrice(goods);
    ui::Object* priceText = widgets::require<ui::Object>(panel, "btn_gouMai/text_jiaGe");
    if (left < 1) {
        panel->setPage("ctrl_btnType", kLockButton);
        widgets::require(panel, "btn_lock")->setText(LL("yidaoshangxian"));
        return showSlider(false);
    }
    if (goods.UseGId == kGold) {
        panel->setPage("ctrl_btnType", kBuyButton);
        priceText->setText(std::to_string(price));
        auto* slider = widgets::require<ui::Slider>(panel, "view_shuLiangTiaoZheng/slider_gouMaiShuLiang");
        // Held by the count buttons and the slider's listener, so it copies the widget pointers
        // and the price. At a price of 20, a slider at 4 shows 80.
        const auto showTotal = [slider, priceText, price] {
            priceText->setText(std::to_string(static_cast<int>(slider->getValue() * price)));
        };
        bindCountButtons(slider, widgets::require(panel, "view_shuLiangTiaoZheng/btn_shuLiangJian"),
                         widgets::require(panel, "view_shuLiangTiaoZheng/btn_shuLiangJia"), {.then = showTotal});
        // With 10 allowed and 4 bought the slider ends at 6. Goods without a limit end at
        // kUnlimitedTimes less what was bought.
        slider->setMax(std::min(treasure_hunt::limitOf(goods), left));
        showSlider(true);
        slider->setMin(1);
        slider->setValue(1);
        // This method runs at each selection and redraw on the same slider; the earlier listener
        // must go, or it would still write totals at its own price.
        slider->removeListener(widgets::EventType::Changed, this);
        slider->addListener(
            widgets::EventType::Changed, [showTotal](auto&&) { showTotal(); }, this);
        bindClick(widgets::require(panel, "btn_gouMai"), [this, elementId] { onActGoldBuyClick(elementId); });
        return;
    }
    showSlider(false);
    priceText->setText(std::to_string(price));
    panel->setPage("ctrl_btnType", kBuyButton);
    // The buy page set just above is the default, which an offer replaces with the page for direct
    // payment.
    if (const std::optional<treasure_hunt::MoneyOffer> offer = treasure_hunt::offerInsteadOfCurrency(goods)) {
        panel->setPage("ctrl_btnType", kDirectButton);
        widgets::require(panel, "btn_zhigou/text_jiaGe")->setText(std::to_string(wholeYuan(offer->priceFen)));
        bindClick(widgets::require(panel, "btn_zhigou"), [this, elementId] { onActDirectBuyClick(elementId); });
    } else {
        bindClick(widgets::require(panel, "btn_gouMai"), [this, elementId] { onActCurrencyBuyClick(elementId); });
    }
}

// The views below share the panel's height with the slider, so each takes its short form of 290
// while the slider shows and its full 350 otherwise. Their width is left alone.
void XunLongTanBaoController::showSlider(bool shown) {
    actBuyPanel->setPage("ctrl_showSlider", shown ? 1 : 0);
    for (const char* name : {"view_shuXing", "view_zhuangBeiZiLiao", "view_zhuangBeiBuDui"}) {
        auto* view = widgets::require<ui::Component>(actBuyPanel, name);
        view->setPage("ctrl_length", shown ? 0 : 1);
        view->setContentSize({view->getContentSize().width, static_cast<float>(shown ? kSliderViews : kFullViews)});
    }
}

void XunLongTanBaoController::onActGoldBuyClick(int elementId) {
    const ActGoodsElem* element = marketGoods(elementId);
    if (!element) return;
    auto* slider = widgets::require<ui::Slider>(actBuyPanel, "view_shuLiangTiaoZheng/slider_gouMaiShuLiang");
    const int count = static_cast<int>(slider->getValue());
    // The upper bound is the slider's maximum, set from the times left when the goods were last
    // shown.
    if (count < 1 || count > slider->getMax()) return;
    // Compares the gold held with the price of the whole count: 3 pieces at 20 need 60. The VIP
    // privilege is asked first and passes over the comparison.
    if (!treasure_hunt::vipSkipsGoldTest() &&
        qvData->getGoodCountFromBagByGoldId(element->UseGId) < treasure_hunt::unitPrice(*element) * count)
        return CommonPopScreen::getInstance()->updateInfoConfirmLayer(goodsTexts::tooFew(element->UseGId),
                                                                      CommonPopScreen::TYPE_CONFIRM, {});
    buyActShopItem(elementId, count);
}

void XunLongTanBaoController::onActCurrencyBuyClick(int elementId) {
    const ActGoodsElem* element = marketGoods(elementId);
    if (!element) return;
    // Tested again at the click, because the holdings may have changed since the panel was filled.
    // This way buys one piece per click.
    if (qvData->getGoodCountFromBagByGoldId(element->UseGId) < treasure_hunt::unitPrice(*element))
        return CommonPopScreen::getInstance()->updateInfoConfirmLayer(goodsTexts::tooFew(element->UseGId),
                                                                      CommonPopScreen::TYPE_CONFIRM, {});
    buyActShopItem(elementId, 1);
}

void XunLongTanBaoController::onActDirectBuyClick(int elementId) {
    const ActGoodsElem* element = marketGoods(elementId);
    if (!element) return;
    // The offer is looked up afresh and without testing the currency again; if its charge has
    // gone, no payment starts.
    const std::optional<treasure_hunt::MoneyOffer> offer = treasure_hunt::moneyOffer(*element);
    if (!offer) return;
    // Noted before payment starts, so that the result finds the element it belongs to.
    purchase().payingElement = elementId;
    constexpr int kShopGroup = 1;
    purchase().road.setActivityOrder(
        GiftPayment::ActivityOrder{hunt().ShopActId, kShopGroup, elementId, element->TitleName});
    purchase().road.startPay(offer->item, offer->priceFen);
}

void XunLongTanBaoController::buyActShopItem(int elementId, int count) {
    const int activity = hunt().ShopActId;
    // The service owes the market's goods until their receipts fetch them; a purchase, with yuanbao or the hunt's
    // tokens, is told by the one rule of purchases.
    const ActGoodsElem* element = marketGoods(elementId);
    // Settled now and carried into the reply as a plain flag, since the element may have left the
    // market by then.
    const bool withYuanbao = element && element->UseGId == treasure_hunt::kGold;
    constexpr int kShopGroup = 1;
    // The same four values go out as JSON and as form text, and the two must be kept in step.
    treasure_hunt::post(
        Endpoint::GetMonthTaskWelfareReward,
        {{"aid", activity}, {"gid", kShopGroup}, {"rid", elementId}, {"num", count}},
        fmt::format("&aid={}&gid={}&rid={}&num={}", activity, kShopGroup, elementId, count),
        [this, watch = lifetime.watch(), elementId, count, withYuanbao](const ServiceReply& reply) {
            // A purchase whose answer was not heard may have been made: the market is read again, as it
            // now stands.
            const auto reread = [this, watch] {
                // Reads the whole hunt again whether or not the screen is still open; the inner
                // watch guards the drawing alone.
                SearchDragonsCtrl::getInstance()->getSearchDragonsAct([this, watch] {
                    if (!watch) return;
                    renderActShopUI();
                    renderUI();
                });
            };
            // Without a confirmed purchase nothing is given or charged locally; bought receives
            // reread for an answer that leaves the outcome open.
            if (!treasure_hunt::bought(reply, reread, withYuanbao ? "" : LL("exchange_unheard"))) return;
            // Comes before the watch test, as does the payment below: a purchase that went through
            // must be booked even when the screen has closed.
            treasure_hunt::takeOwedGoods(
                js::member(js::member(js::member(reply.body(), "message"), "activity"), "goods"));
            // The lookup is repeated because the hunt's map may have been refilled during the
            // request; the whole count is charged at once.
            if (ActGoodsElem* element = marketGoods(elementId)) treasure_hunt::payFor(*element, count);
            if (!watch) return;
            renderActShopUI();
            renderUI();
        },
        HttpManager::Posting::Purchase);
}
