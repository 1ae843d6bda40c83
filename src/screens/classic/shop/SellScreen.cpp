/*
 * Fills the sell dialog's two lists and carries out sales after a confirmation. Equipment rows map
 * straight onto history->goods by index, whereas supplies are passed around as table entries. A
 * click asks a question first; the confirmed answer sells through the shop rules, then rebuilds
 * the affected list and calls ChangeActor. Prices and the right to sell come from the shop rules,
 * so this class only presents them.
 */
#include "screens/classic/shop/SellScreen.h"

#include <fmt/format.h>

#include "app/Chess.h"
#include "app/Localization.h"
#include "app/Sounds.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "graphics/controls/PromptScreen.h"
#include "graphics/controls/lists/ListView.h"
#include "screens/classic/shop/Drawing.h"
#include "screens/classic/shop/GoodInfoScreen.h"
#include "screens/classic/shop/Questions.h"
#include "screens/classic/shop/ShopRules.h"
#include "state/History.h"

namespace {

/// The dialog does nothing when its prompt closes.
constexpr int kPromptClosed = 100;

// A row past the end gives null, which the callers take as nothing to do.
const HistoryGood* pieceOfRow(int row) {
    return row < std::ssize(history->goods) ? history->goods[row].get() : nullptr;
}

}  // namespace

SellScreen::SellScreen() : TradeDialog(ScreenId::Sell, "ui/BuyScreen/bg2.png") {
    // The columns stand in the same order as the cells that GenerateArmorList puts into a row.
    InitControl({{LL("mingcheng"), 100},
                 {LL("shuxing"), 60},
                 {shop::spelt("lv", "LV"), 30},
                 {shop::spelt("exp", "EXP"), 35},
                 {LL("xiaoguo"), 50},
                 {LL("maijia"), 45}},
                "maijia");
}

void SellScreen::GenerateArmorList() {
    armorList->removeAll();
    // No piece may be skipped or reordered here, since pieceOfRow finds the piece by its row
    // number. A piece that cannot be sold still gets its row.
    for (const auto& piece : history->goods) {
        const GoodAttr& item = qvData->dicItem[piece->GetGoodID()];
        // Special power stands in when normal power is 0. A power of 5 is shown as +5, and the
        // cell is empty when both are 0.
        const int power = piece->GetGoodPower() != 0 ? piece->GetGoodPower() : piece->GetGoodSpecialPower();
        const bool priceless = item.price == shop::kPricelessPrice && !modConst->EDITION_OPEN_TREASURY;
        addRow(armorList, piece->GetGoodID(),
               {item.name, piece->GetAttributeInfo(), item.isAssist() ? "---" : std::to_string(piece->GetGoodLevel()),
                std::to_string(piece->GetGoodExp()), power != 0 ? fmt::format("{:+}", power) : "",
                priceless || shop::isVoucher(item) ? "" : std::to_string(shop::sellPrice(*piece))});
    }
}

void SellScreen::GenerateSupplyList() {
    supplyList->removeAll();
    supplyIds.clear();
    for (const auto& [id, count] : history->getConsumeGoodList()) {
        const GoodAttr* item = qvData->dicItem.find(id);
        // Unknown ids and used-up supplies get no row, so a row number here is no index into the
        // list of consumables.
        if (!item || count <= 0) continue;
        const bool priceless = item->price == shop::kPricelessPrice || shop::isVoucher(*item);
        addSupplyRow(*item, priceless ? "" : std::to_string(shop::supplySellPrice(*item)));
    }
}

bool SellScreen::isArmorEnabled(int row) const {
    const HistoryGood* piece = pieceOfRow(row);
    return piece && shop::canSell(*piece);
}

bool SellScreen::isSupplyEnabled(const GoodAttr& item) const {
    return shop::canSellSupply(item);
}

void SellScreen::showArmorInfo(int row) {
    if (const HistoryGood* piece = pieceOfRow(row)) chess->open<GoodInfoScreen>(piece);
}

void SellScreen::onArmorChosen(int row) {
    // The question may stay open for a while, so the handler holds just the pointer. sellPiece
    // looks it up in the store room again before reading the piece.
    if (const HistoryGood* piece = pieceOfRow(row))
        shop::confirm(shop::sellQuestion(*piece), lifetime.guard([this, piece] { CLICK_THE_COMFORM_BUTTON(piece); }));
}

void SellScreen::CLICK_THE_COMFORM_BUTTON(const HistoryGood* piece) {
    // Do not use `piece` after this call, as a sale removes it from the store room.
    const shop::Sale sale = shop::sellPiece(piece);
    if (sale.sold) playSound(shop::kSellSound);
    if (!sale.materialNotice.empty()) chess->open<PromptScreen>(sale.materialNotice, this, kPromptClosed);
    // Rebuilt at once, because the rows below a sold piece move up and would otherwise stand for
    // the wrong pieces.
    GenerateArmorList();
    ChangeActor();
}

void SellScreen::onSupplyChosen(const GoodAttr& item) {
    // The handler keeps a reference to `item`, so the entry must live until the question is
    // answered.
    shop::confirm(shop::supplySellQuestion(item), lifetime.guard([this, &item] {
        shop::sellSupply(item);
        GenerateSupplyList();
        ChangeActor();
    }));
}
