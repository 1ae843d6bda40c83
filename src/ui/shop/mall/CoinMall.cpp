// The coin mall: the current stage's equipment and supplies bought for money, and what the army holds sold back.
#include "app/Localization.h"
#include "app/Sounds.h"
#include "battle/BattleControler.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/codes/ItemKind.h"
#include "data/records/GoodAttr.h"
#include "platform/ui/Ui.h"
#include "screens/classic/shop/ShopRules.h"
#include "state/History.h"
#include "ui/shop/mall/ShoppingMallImpl.h"

namespace {

// Item rows hold prices in hundreds: a price of 30 costs 3000 money.
constexpr int kMoneyPerPrice = 100;
/// The buy price of equipment that has no row.
constexpr int kUnknownPrice = 99999;
// The highest row price at which a special piece is still listed for sale without
// EDITION_OPEN_TREASURY.
constexpr int kSpecialPrices = 254;

bool isGeneralCard(const GoodAttr& item) {
    return item.ueid == ItemKind::General || item.ueid == ItemKind::General2;
}

// Two price values are markers and not amounts, so they must be tested before a price is worked
// out from the row.
bool neverSold(const GoodAttr& item) {
    return item.price == shop::kNeverSoldPrice || item.price == shop::kPricelessPrice;
}

// A missing list counts as its first entry, which means equipment in one list and buying in the
// other.
int selectedOf(ui::List* list) {
    return list ? list->getSelectedIndex() : 0;
}

}  // namespace

void ShoppingMallImpl::loadCoppersMallResource() {
    if (widgets::Widget* button = shopButton("btn_jinBiShangCheng"))
        bindSilentClick(button, [this] { loadCoppersMall(); });
    coinCommonUI.loadCommonResource(coinPage, ShopCommonUI::kCoinMall);
    for (const char* name : {"list_fenLei", "list_maiMai"}) {
        auto* list = ui::require<ui::List>(coinPage, name);
        list->setSelectedIndex(0);
        // Removing the listener tagged with `this` first keeps a repeated load from handling one
        // click twice.
        list->removeListener(ui::EventType::ClickItem, this);
        list->addListener(
            ui::EventType::ClickItem, [this](ui::Event&) { onClickCoppersMallGoodKind(); }, this);
    }
    setCoppersNum();
}

void ShoppingMallImpl::loadCoppersMall() {
    widgets::Widget* button = shopButton("btn_jinBiShangCheng");
    // A hidden button means that this mall is not on offer, so the call does nothing, not even the
    // click sound.
    if (!button || !button->isVisible()) return;
    selectShopButton(button);
    view->setPage("ctrl_shopType", kCoinMall);
    playClickSound();
    // Pressing the button of the mall already open still selects it and sounds, but keeps the list
    // and the player's place in it.
    if (curShopKind == kCoinMall) return;
    hideBuyPanels();
    setTalkUI(0);
    curShopKind = kCoinMall;
    BattleControler::refreshOwnDicSkinGoods();
    loadCoppersMallGoodsData();
}

void ShoppingMallImpl::onClickCoppersMallGoodKind() {
    playClickSound();
    // The index doubles as the flag: 0 is equipment, 1 is supplies. It is set before the load,
    // which refreshes the shared list UI.
    coinCommonUI.isToolList = selectedOf(ui::require<ui::List>(coinPage, "list_fenLei"));
    loadCoppersMallGoodsData();
}

void ShoppingMallImpl::loadCoppersMallGoodsData() {
    if (current() != this || !coinPage) return;
    loudKanBanTalk(3, 2);
    setCoppersNum();
    // The four loaders below just append, so the list must be emptied here first.
    coinList.clear();
    const bool equipment = selectedOf(ui::require<ui::List>(coinPage, "list_fenLei")) == 0;
    if (selectedOf(ui::require<ui::List>(coinPage, "list_maiMai")) == 0) {
        coinCommonUI.isSellMode = 0;
        equipment ? loadCoppersMallBuyEquipGoodsData() : loadCoppersMallBuyToolGoodsData();
    } else {
        coinCommonUI.isSellMode = 1;
        equipment ? loadCoppersMallSellEquipGoodsData() : loadCoppersMallSellToolGoodsData();
    }
    // Must follow the loaders, as the virtual list is told how many entries there are.
    coinCommonUI.refreshVirtualList(static_cast<int>(coinList.size()), ShopCommonUI::kCoinMall, true);
    // An empty list says why it is empty.
    if (ui::Object* none = coinPage->getChild("text_empty")) {
        none->setText(LL(coinCommonUI.isSellMode ? "shangcheng_none_to_sell" : "shangcheng_none_to_buy"));
        none->setVisible(coinList.empty());
    }
}

void ShoppingMallImpl::loadCoppersMallBuyEquipGoodsData() {
    // With iTEM_STORE set and IS_GK_SHOP off, no equipment is on sale; the list stays empty and
    // the page shows its "none to buy" text.
    if (modConst->iTEM_STORE != 0 && modConst->IS_GK_SHOP == 0) return;
    for (int id : shop::stageEquipment()) {
        MallGood entry;
        entry.attr = qvData->dicItem.find(id);
        entry.good = entry.attr ? shop::freshPiece(*entry.attr) : HistoryGood(id);
        // The fallback is already in money and is not multiplied: a price of 30 gives 3000, a
        // missing row gives 99999.
        entry.coppersPrice = entry.attr ? entry.attr->price * kMoneyPerPrice : kUnknownPrice;
        // What `num` means depends on the list: the shop's stock here, the count held for
        // supplies, and a position in history->goods for equipment to sell.
        entry.num = shop::stockOf(id);
        coinList.push_back(std::move(entry));
    }
}

void ShoppingMallImpl::loadCoppersMallBuyToolGoodsData() {
    for (int id : shop::stageSupplies()) {
        MallGood entry;
        entry.attr = qvData->dicItem.find(id);
        entry.good = HistoryGood(id);
        entry.coppersPrice = entry.attr ? entry.attr->price * kMoneyPerPrice : kUnknownPrice;
        entry.num = history->getConsumeGoodNum(id);
        coinList.push_back(std::move(entry));
    }
}

void ShoppingMallImpl::loadCoppersMallSellEquipGoodsData() {
    // Positions count skipped pieces too: if piece 0 cannot be sold, the first entry carries
    // position 1. They go stale once history->goods changes, so the list must then be loaded
    // again.
    for (int position = 0; position < static_cast<int>(history->goods.size()); ++position) {
        const HistoryGood& piece = *history->goods[position];
        const GoodAttr* item = piece.getGoodAttr();
        if (!item || neverSold(*item)) continue;
        // Without EDITION_OPEN_TREASURY a special piece priced 254 is listed and one priced 255 is
        // not; ordinary pieces pass at either price.
        if (piece.isSpecial() && item->price > kSpecialPrices && !modConst->EDITION_OPEN_TREASURY) continue;
        MallGood entry;
        entry.attr = item;
        entry.good = HistoryGood(&piece);
        entry.num = position;
        // The stage shop's price, but a general's card sells for what it costs.
        entry.coppersPrice = isGeneralCard(*item) ? item->price * kMoneyPerPrice : shop::sellPrice(piece);
        coinList.push_back(std::move(entry));
    }
}

void ShoppingMallImpl::loadCoppersMallSellToolGoodsData() {
    for (const auto& [id, count] : history->getConsumeGoodList()) {
        const GoodAttr* item = qvData->dicItem.find(id);
        // Supplies used up may remain in the list with a count of 0 and are passed over, as are
        // generals' cards.
        if (count <= 0 || !item || neverSold(*item) || isGeneralCard(*item)) continue;
        MallGood entry;
        entry.attr = item;
        entry.good = HistoryGood(id);
        entry.num = count;
        // Priced by the item's row alone, whereas equipment is priced by the piece itself.
        entry.coppersPrice = shop::supplySellPrice(*item);
        coinList.push_back(std::move(entry));
    }
}

void ShoppingMallImpl::setCoppersNum() {
    // May run before the page exists, and then does nothing.
    if (widgets::Widget* money = coinPage ? widgets::find(coinPage, "view_jinBi/text_jinBi") : nullptr)
        money->setText(std::to_string(history->GetMoney()));
}
