/*
 * Builds the shop page inside the world-boss screen and takes an exchange from a clicked cell to
 * the order. The chosen category decides `selectList`, and the virtual list asks for its rows by
 * index into it, so the selection is refilled before the list is rendered. A cell opens the buy
 * panel, which works with the remaining purchases counted at that moment, checks the currency held
 * and posts the order. `onBuyCommonMallItemReply` books the goods, the price and the purchase
 * count in the shared game state, which the page then reads again to redraw itself.
 */
#include <fmt/format.h>

#include <cmath>

#include "app/Chess.h"
#include "app/Localization.h"
#include "app/Sounds.h"
#include "core/ImagePaths.h"
#include "data/ChessData.h"
#include "data/codes/GoldId.h"
#include "net/AnalyticsEvent.h"
#include "net/FormPost.h"
#include "net/KQDa.h"
#include "net/StatConfig.h"
#include "pay/QvAccountBuy.h"
#include "platform/engine/system/Log.h"
#include "platform/ui/Ui.h"
#include "state/History.h"
#include "state/HistoryGood.h"
#include "ui/common/CountButtons.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/ScreenTools.h"
#include "ui/common/goods/GoodsTexts.h"
#include "ui/events/world_boss/WorldBossNewImpl.h"

// The exchange shop: the goods of the mall class kept for the world boss, sold for that class's currency.

namespace {

// The same number picks the mall class here and goes out as the order's `shopid`, so both sides
// must agree on it.
constexpr int kExchangeShop = 3;
constexpr int kCellsInRow = 6;
constexpr int kTabHeight = 200;
// Stands for "no limit" where a number of purchases is needed, and so is also the most the slider
// offers in one order.
constexpr int kUnlimited = 9999;
constexpr float kNoticeScale = 0.33f;
constexpr const char* kReason = "//世界BOSS商城购买道具//";

std::string pictureOf(int goldId) {
    return loadMissedItemImgPath(qvData->getGoodImgPathByGoldID(goldId));
}

// The name may be a path through nested parts, as in "n13/text_miaoShu".
template <class T = ui::Object>
T* child(widgets::Widget* parent, std::string_view name) {
    return widgets::require<T>(parent, name);
}

void toast(const std::string& text) {
    GlobalPrompt::showGlobalPrompt(text, {}, 2);
}

/// What the account holds of the shop's currency, as the service's answer names it ("currencyHeld"): the service's
/// count stands in place of the screen's, which an exchange whose answer was lost after the service made it leaves
/// too high.
void takeCurrencyHeld(const Json::Value& answer) {
    if (!answer.isObject() || !answer["currencyHeld"].isObject()) return;
    const Json::Value& held = answer["currencyHeld"];
    // An answer without two whole numbers, or with a negative count, changes nothing. The count is
    // passed as the amount with a change of 0, unlike the payment in `onBuyCommonMallItemReply`,
    // which passes -1 and a change.
    if (held["gid"].isInt() && held["num"].isInt() && held["num"].asInt() >= 0)
        qvData->setSpecialItemCount(held["gid"].asInt(), held["num"].asInt(), 0);
}

}  // namespace

void WorldBossNewImpl::loadExchShopUI() {
    // This may be null when the class is not in the table; the page then opens with no tabs, no
    // goods and currency 0, which is why each later use tests it.
    exchShopMall = qvData->dicGoldMallClass.row(kExchangeShop);
    mainView->setPage("c2", kShopPage);
    shopPage = part<ui::Component>("n45");
    bindSilentClick(child(shopPage, "mask"), [this] { mainView->setPage("c2", kMainPage); });
    child(shopPage, "n0")->setIcon("MissingDefaults/WorldBoss/bk_1.png");
    goodsList = child<ui::List>(shopPage, "n1/n0");
    // 0 means that no category is chosen yet: the loop below replaces it once, and
    // `refreshSelectList` takes all goods while it stands.
    selectedFilterId = 0;

    auto* tabs = child<ui::List>(shopPage, "list_fenLei");
    tabs->removeChildrenToPool();
    if (exchShopMall) {
        // Backwards, each tab to the front: they end in the class's order, and the last category is the one chosen.
        for (auto it = exchShopMall->filterOrder.rbegin(); it != exchShopMall->filterOrder.rend(); ++it) {
            const int listId = *it;
            const MallFilterClass* category = exchShopMall->filters.row(listId);
            // An ID in the order that has no category row gets no tab.
            if (!category) continue;
            ui::Object* tab = tabs->addItemFromPool();
            child(tab, "n2")->setText(category->name);
            // With the order 1, 2, 3 the loop places 3, then 2 before it, then 1 before both: the
            // tabs read 1, 2, 3, and 3 is the category whose goods show first.
            tabs->setChildIndex(tab, 0);
            if (selectedFilterId == 0) {
                selectedFilterId = listId;
                tabs->setSelectedIndex(0);
            }
            bindSilentClick(tab, [this, listId] {
                selectedFilterId = listId;
                refreshSelectList();
                renderExchShopUI();
            });
        }
    }
    // The list is made as tall as its tabs, so three tabs take 600.
    tabs->setSize(tabs->getContentSize().width, static_cast<float>(kTabHeight * tabs->numChildren()));

    // The goods are chosen and the renderer set before `renderExchShopUI` gives the row count,
    // because drawing a row calls the renderer, which reads `selectList`.
    refreshSelectList();
    goodsList->setItemRenderer([this](int row, ui::Object* rowObject) { loadExchShopGoodsList(row, rowObject); });
    goodsList->setVirtual();
    renderExchShopUI();

    buyPanel = child<ui::Component>(shopPage, "n3");
    buyPanel->setVisible(false);
    ui::Object* held = child(shopPage, "n9");
    const int currency = exchShopMall ? exchShopMall->gold_id : 0;
    // The count the game holds shows at once; `readHeldCurrency` then asks the service and redraws
    // it if the shop page is still open when the answer comes.
    showHeldCurrency();
    child(held, "load_img")->setIcon(pictureOf(currency));
    readHeldCurrency();
}

void WorldBossNewImpl::showHeldCurrency() {
    const int currency = exchShopMall ? exchShopMall->gold_id : 0;
    child(shopPage, "n9/text_yuanBaoShu")->setText(std::to_string(qvData->getGoodCountFromBagByGoldId(currency)));
}

// Gives the chosen goods the keys 0, 1, 2 and so on without gaps, which lets a cell find its goods
// by position. The values point into the mall class's own table, so they hold only as long as that
// table does.
void WorldBossNewImpl::refreshSelectList() {
    selectList.clear();
    if (!exchShopMall) return;
    for (const auto& [objectId, goods] : exchShopMall->goods) {
        // Of the goods' class IDs the first alone decides the category. It is compared as 16
        // unsigned bits, so a stored -1 would count as 65535.
        const bool taken = selectedFilterId == 0 ||
                           (!goods.classIds.empty() && static_cast<uint16_t>(goods.classIds[0]) == selectedFilterId);
        if (taken) selectList[static_cast<int>(selectList.size())] = &goods;
    }
}

void WorldBossNewImpl::renderExchShopUI() {
    // A part-filled row still counts: 13 goods make 3 rows. The divisor must stay equal to
    // `kCellsInRow`, or goods would be left out or empty rows drawn.
    if (goodsList) goodsList->setNumItems(static_cast<int>(std::ceil(static_cast<float>(selectList.size()) / 6.0f)));
}

// Fills one row of the virtual list. A row object can be used again for another row, so each cell
// is set afresh, hidden where the goods have run out and shown again where there are some.
void WorldBossNewImpl::loadExchShopGoodsList(int row, ui::Object* rowObject) {
    child(rowObject, "n0")->setIcon("MissingDefaults/WorldBoss/bk_2.png");
    auto* cells = child<ui::List>(rowObject, "n3");
    while (cells->numChildren() < kCellsInRow) cells->addItemFromPool();
    const int currency = exchShopMall ? exchShopMall->gold_id : 0;
    for (int i = 0; i < kCellsInRow; ++i) {
        auto* cell = dynamic_cast<ui::Component*>(cells->getChildAt(i));
        if (!cell) continue;
        // Row 2 begins at index 12; with 13 goods its first cell is filled and the other five are
        // hidden.
        const int index = row * kCellsInRow + i;
        if (index >= static_cast<int>(selectList.size())) {
            cell->setVisible(false);
            continue;
        }
        const GoldMall* goods = selectList[index];
        if (!goods) continue;
        child(cell, "load_tuPian")->setIcon(pictureOf(goods->gold_id));
        child(cell, "n9")->setText(HistoryGood(qvData->inItemList(goods->gold_id), 0).GetGoodsName(1));
        child(cell, "n5")->setText(std::to_string(goods->num));
        child(cell, "text_jiaGe")->setText(std::to_string(goods->price));
        child(cell, "n8")
            ->setText(fmt::format("{}{}/{}", LL("xiangoucishu"), getGoldMallGoodCanBuyTimes(goods), goods->buy_times));
        child(cell, "load_img")->setIcon(pictureOf(currency));
        if (ui::Controller* cycle = cell->getController("ctrl_refreshTime")) {
            // The controller's page follows the refresh kind only for goods with a purchase limit
            // and a kind that has a page; otherwise page 0 is chosen, which also clears what a
            // reused cell showed before.
            const bool paged = goods->buy_times >= 1 && goods->refresh >= 0 && goods->refresh < cycle->getPageCount();
            cycle->setSelectedIndex(paged ? goods->refresh : 0);
        }
        bindClick(cell, [this, goods] { buyExchShopItem(goods); });
        cell->setVisible(true);
    }
}

// Tells how many more times the goods can be bought. With `buy_times` of 1 or more, the purchases
// of the current cycle are taken off it: 5 less 2 leaves 3. Otherwise `rebuy` decides over all
// purchases so far: 1 is unlimited, 0 allows a single purchase, and a negative number is the total
// allowed, so -3 with 1 bought leaves 2. The result does not go below 0.
int WorldBossNewImpl::getGoldMallGoodCanBuyTimes(const GoldMall* goods) {
    const QvAccountBuy& ledger = *qvData->accountBuy;
    if (goods->buy_times >= 1)
        return std::max(goods->buy_times - ledger.GetCurCyclePayTimes(goods->object_id, goods->refresh), 0);
    const int bought = ledger.GetPayTimes(goods->gold_id);
    if (goods->rebuy == 1) return kUnlimited;
    if (goods->rebuy == 0) return bought == 0 ? 1 : 0;
    return std::max(-goods->rebuy - bought, 0);
}

void WorldBossNewImpl::buyExchShopItem(const GoldMall* goods) {
    // The word of the last exchange was of its own pane: the next one opens without it.
    GlobalPrompt::withdraw(LL("goumaichenggong1"));
    // The page and the panel's visibility change together here, and both ways of closing the panel
    // set both back.
    shopPage->setPage("c1", 1);
    buyPanel->setVisible(true);
    const HistoryGood item(qvData->inItemList(goods->gold_id), 0);
    child(buyPanel, "n6/n1")->setIcon(pictureOf(goods->gold_id));
    child(buyPanel, "n5")->setText(item.GetGoodsName(1));
    child(buyPanel, "n7")->setText(item.GetAttributeInfo());
    const GoodAttr* record = item.getGoodAttr();
    ui::Object* held = child(buyPanel, "n8");
    // The owned amount is shown only for goods whose record has `useItem` 1; goods without a
    // record hide it.
    held->setVisible(record && record->useItem == 1);
    if (held->isVisible())
        held->setText(LL("拥有数量：") +
                      std::to_string(history->getConsumeGoodNum(static_cast<uint16_t>(item.GetGoodID()))));
    child(buyPanel, "n13/text_miaoShu")->setText(record ? record->info : std::string());
    const bool limited = goods->buy_times >= 1;
    child(buyPanel, "n18")->setVisible(limited);
    child(buyPanel, "n19")->setVisible(limited);
    // Counted once as the panel opens; the slider, the buttons and the check on buying all use
    // this number.
    const int remaining = getGoldMallGoodCanBuyTimes(goods);
    if (limited) {
        child(buyPanel, "n18")->setText(std::to_string(remaining));
        child(buyPanel, "n19")->setText(fmt::format("/{}", goods->buy_times));
    }

    ui::Object* adjuster = child(buyPanel, "view_shuLiangTiaoZheng");
    auto* slider = child<ui::Slider>(adjuster, "slider_gouMaiShuLiang");
    // With nothing left to buy, a range from 1 to 0 would make no sense, so the slider is left
    // alone and hidden further down.
    if (remaining > 0) {
        slider->setMin(1);
        slider->setMax(remaining);
        slider->setValue(1);
    }
    ui::Object* buy = child(buyPanel, "n20");
    ui::Object* total = child(buy, "n5");
    const int price = goods->price;
    // The price is captured by value, so the total belongs to the goods this panel was opened for:
    // 3 at a price of 20 show 60.
    const auto showTotal = [slider, total, price] {
        total->setText(std::to_string(static_cast<int>(slider->getValue() * price)));
    };
    bindCountButtons(slider, child(adjuster, "btn_shuLiangJian"), child(adjuster, "btn_shuLiangJia"),
                     {.least = 1, .most = remaining, .then = showTotal, .thenOnlyWhenMoved = true});
    // The panel is used again for other goods, so the listener put here under the tag `this` last
    // time goes first; otherwise it would still write totals at the former price.
    slider->removeListeners(this);
    slider->addListener(
        widgets::EventType::Changed, [showTotal](ui::Event&) { showTotal(); }, this);

    // Either the buy button and the amount controls show, or "n22" does, never both.
    buy->setVisible(remaining > 0);
    adjuster->setVisible(remaining > 0);
    child(buyPanel, "n22")->setVisible(remaining <= 0);
    child(buy, "n1")->setIcon(pictureOf(exchShopMall ? exchShopMall->gold_id : 0));
    // The slider starts at 1, so the first total is the price of one.
    total->setText(std::to_string(price));
    bindSilentClick(buy, [this, remaining, goods, slider] {
        playClickSound();
        if (slider->getValue() > remaining) return GlobalPrompt::showGlobalPrompt(LL("qingqiushibai"), {}, 2);
        const int count = static_cast<int>(slider->getValue());
        // The slider's value is cut to a whole number first, and a count below 1 or above its
        // maximum ends the click without a word.
        if (count < 1 || count > slider->getMax()) return;
        // At a price of 50, three cost 150; a player who holds 120 gets the notice and no order is
        // sent.
        const int cost = goods->price * count;
        // Refused by the seals that the game holds, which the shop then shows, as they were read last.
        if (cost > qvData->getGoodCountFromBagByGoldId(exchShopMall ? exchShopMall->gold_id : 0)) {
            showHeldCurrency();
            return updateInfoConfirmLayer(goodsTexts::tooFew(exchShopMall ? exchShopMall->gold_id : 0));
        }
        // The panel closes at once without waiting for the answer, whose outcome is told by a
        // message later.
        buyCommonMallItem(goods, goods->gold_id, count);
        shopPage->setPage("c1", 0);
        buyPanel->setVisible(false);
    });
    bindSilentClick(child(buyPanel, "n21"), [this] {
        shopPage->setPage("c1", 0);
        buyPanel->setVisible(false);
    });
}

// Sends the order. The reply handler carries its own copy of the goods and the currency number, so
// it does not depend on the mall table or on the screen still being there, and `watch` tells it
// whether the page may be redrawn.
void WorldBossNewImpl::buyCommonMallItem(const GoldMall* goods, int itemId, int count) {
    engine::log::info("exchanging goods {} x{} in the world boss's shop", itemId, count);
    FormPost(Endpoint::BuyCurrencyShop, "buyCommonShopItem")
        .asPurchase()
        .add("gamePackage", online::packageName())
        .add("gameToken", qvData->playerToken)
        .add("itemid", itemId)
        .add("platform", qvData->getPlatform())
        .add("itemNum", count)
        .add("shopid", kExchangeShop)
        .add("objectid", goods->object_id)
        .send([goods = *goods, currency = exchShopMall ? exchShopMall->gold_id : 0, count, watch = lifetime.watch(),
               this](const FormReply& reply) {
            // By the one rule of purchases, an answer that is not the service's word, none too, is told as a purchase
            // that may have gone through, with the purse read again; an exchange for seals reads them and the ledger
            // again too, and its goods then wait to be collected as every purchase's do.
            if (currency == GoldId::kGold && !online::refusedByTheService(reply))
                return online::sayPurchaseUnheard(reply, LL("goumaishibai"));
            if (!online::refusedByTheService(reply))
                return online::sayOwingPurchaseUnheard(
                    reply, LL("goumaishibai"),
                    [watch, this] {
                        // This runs at a later time of its own, so it tests the screen again
                        // before drawing on it.
                        if (!watch) return;
                        renderExchShopUI();
                        showHeldCurrency();
                    },
                    LL("mall_exchange_unheard"));
            // The count is taken before the outcome is looked at, so a refusal that names it
            // corrects the display too.
            takeCurrencyHeld(reply.json.isObject() ? reply.json : reply.refusal);
            if (watch) showHeldCurrency();
            if (!reply.transferred) {
                const Json::Value& error = reply.refusal.isObject() ? reply.refusal : reply.json;
                // The service's own words are shown only when the answer has both a whole-number
                // code and a text; otherwise the general refusal wording stands in.
                const bool told = error.isObject() && error["code"].isInt() && error["error"].isString();
                return toast(told ? error["error"].asString() : online::refusalWords(reply, LL("goumaishibai")));
            }
            if (!(reply.json["code"].isInt() && reply.json["code"].asInt() == 1))
                return toast(online::refusalWords(reply, LL("goumaishibai")));
            // What was paid for is the player's whether or not the screen still shows.
            onBuyCommonMallItemReply(goods, currency, count, reply.json);
            // Taken a second time because the booking has just subtracted the price from the
            // count: if the service said 70 and the price was 30, the game would show 40 until
            // this puts 70 back.
            takeCurrencyHeld(reply.json);
            if (!watch) return;
            renderExchShopUI();
            showHeldCurrency();
            toast(LL("goumaichenggong1"));
        });
}

// Books an exchange in the bag, the ledger and the script state. It works from its arguments and
// the shared game state and touches no member of the screen, and must stay that way, since it is
// called before the screen is known to exist.
void WorldBossNewImpl::onBuyCommonMallItemReply(const GoldMall& goods, int currency, int count,
                                                const Json::Value& reply) {
    QvAccountBuy& ledger = *qvData->accountBuy;
    qvData->setSpecialItemCount(currency, -1, -(goods.price * count));
    ledger.SetGoldNum(history->GetGold(), true);
    history->var(Var::GoldMirror) = history->GetGold();
    // Read before the goods enter the bag, since the event below reports the amounts before and
    // after.
    const int before = KQDa::getGoodReceiveBeforeNum(goods.gold_id);
    // Each unit bought is one received, whatever pieces it holds, as the mall counts them.
    qvData->checkinGoodsToBag({{goods.gold_id, goods.num * count}}, goods.num);
    // Limits count purchases and not pieces: three units of 10 pieces put 30 in the bag and add 3
    // purchases here.
    for (int i = 0; i < count; ++i) ledger.AddPayTimes(goods.gold_id, true, 0);
    // The reply's own records are read after the local count has been raised.
    ledger.ParseJson(reply["info"], true);
    ledger.setTime(reply["time"]);
    ledger.ParseShopExchangeJson(reply["shopExchange"]);
    analytics::post("item_changed", {{"good_id", static_cast<uint16_t>(goods.good_id) + 1},
                                     {"gold_id", goods.gold_id},
                                     {"change_type", LL("huoqu")},
                                     {"change_num", goods.num * count},
                                     {"change_before", before},
                                     {"change_after", KQDa::getGoodReceiveBeforeNum(goods.gold_id)},
                                     {"change_reason", kReason},
                                     {"good_name", qvData->getNameFromGoodID(goods.good_id + 1)}});
}

// Shows a notice over everything on a root of its own in the main scene; without the dialog's
// resource it does nothing.
void WorldBossNewImpl::updateInfoConfirmLayer(const std::string& text) {
    ui::Component* dialog = ui::createObject("NewWorldBossUI", "view_erJi");
    if (!dialog) return;
    const engine::Size visible = visibleSize();
    const engine::Size size = dialog->getContentSize();
    const float viewScale = size.width > 0 ? visible.width / size.width : 1;
    dialog->setScale(kNoticeScale);
    dialog->setAnchorPoint({0.5f, 0.5f});
    dialog->setPosition({visible.width / 2, visible.height / 2});
    ui::Root* root = ui::Root::create(mainScene(), ORDER_CONFIRM);
    // Clicks stop at this root, so the shop beneath does not react while the notice is open.
    root->addClickListener([](ui::Event& event) { event.stopPropagation(); });
    root->addChild(dialog);
    // The mask covers the whole screen, whatever the dialog's own scale.
    ui::Object* mask = child(dialog, "mask");
    mask->setAnchorPoint({0.5f, 0.5f});
    mask->setPosition({size.width / 2, size.height / 2});
    // The mask is inside the scaled dialog, so its factor undoes that scale: on a screen 1000 wide
    // with a dialog of 500, 2 / 0.33 is about 6.06, and a mask as wide as the dialog covers 500 x
    // 6.06 x 0.33, the full 1000.
    mask->setScaleX(viewScale / kNoticeScale);
    mask->setScaleY(size.height > 0 ? visible.height / size.height / kNoticeScale : 1);
    dialog->setPage("ctrl_btnNum", 1);
    // Removing the root takes the dialog and its mask along.
    bindClick(child(dialog, "btn_queDing"), [root] { root->removeFromParent(); });
    child(dialog, "view_xinXi/text_xinXi")->setText(text);
}
