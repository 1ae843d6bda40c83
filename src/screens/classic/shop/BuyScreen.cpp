/*
 * Fills the shop dialog with equipment and supplies, decides which rows can be bought, and carries
 * out a purchase once the player has agreed. Rows are tied to goods through `armorIds`, while
 * stock, prices and affordability come from the shop rules. After a purchase the lists are built
 * again, since stock and money have changed. For the selected equipment it also works out how the
 * general's bonuses would change.
 */
#include "screens/classic/shop/BuyScreen.h"

#include "app/Chess.h"
#include "app/Localization.h"
#include "app/Sounds.h"
#include "data/ChessData.h"
#include "graphics/controls/lists/ListView.h"
#include "screens/classic/shop/GoodInfoScreen.h"
#include "screens/classic/shop/Questions.h"
#include "screens/classic/shop/ShopRules.h"
#include "state/HistoryActor.h"

BuyScreen::BuyScreen() : TradeDialog(ScreenId::Buy, "ui/BuyScreen/bg.png") {
    InitControl(
        {{LL("mingcheng"), 120}, {LL("shuxing"), 60}, {LL("xiaoguo"), 60}, {LL("kucun"), 35}, {LL("jiage"), 45}},
        "jiage");
}

void BuyScreen::GenerateArmorList() {
    armorList->removeAll();
    // Rows are added in the order of this list, so a row number is also an index into it. Both
    // must be rebuilt together.
    armorIds = shop::equipmentByArmyLevel();
    for (int id : armorIds) {
        HistoryGood sample(id);
        addRow(armorList, id,
               {sample.GetGoodsName(1), sample.GetAttributeInfo(), sample.GetEffectInfo(),
                std::to_string(shop::stockOf(id)), sample.GetGoodsPrice()});
    }
}

void BuyScreen::GenerateSupplyList() {
    supplyList->removeAll();
    supplyIds.clear();
    for (int id : shop::stageSupplies())
        addSupplyRow(qvData->dicItem[id], std::to_string(shop::buyPrice(qvData->dicItem[id])));
}

bool BuyScreen::isArmorEnabled(int row) const {
    const int id = armorIds[row];
    // The general is tested first because there may be none, and the class lookup needs him.
    return general && qvData->jobCanUseGood[general->jobId][id] && shop::canAfford(qvData->dicItem[id]);
}

bool BuyScreen::isSupplyEnabled(const GoodAttr& item) const {
    return shop::canAfford(item);
}

void BuyScreen::showArmorInfo(int row) {
    const HistoryGood shown = shop::freshPiece(qvData->dicItem[armorIds[row]]);
    chess->open<GoodInfoScreen>(&shown);
}

void BuyScreen::onArmorChosen(int row) {
    const GoodAttr& item = qvData->dicItem[armorIds[row]];
    // The item is held by reference to its dictionary entry and not by row, since the rows may
    // have been rebuilt before the answer comes.
    shop::confirm(shop::buyQuestion(item), lifetime.guard([this, &item] {
        // The equipment list may have been hidden while the question was open; then nothing is
        // bought. The steps below run only after a purchase that succeeded.
        if (!armorList->visible || !shop::buyAndWear(item, *general)) return;
        GenerateArmorList();
        ChangeActor();
        general->UpdataGoodEffect(1);
        // Comes after the list and the general are up to date, because it compares against what he
        // wears now.
        showDifferences();
        playSound(shop::kBuySound);
    }));
}

void BuyScreen::onSupplyChosen(const GoodAttr& item) {
    shop::askHowMany(item, lifetime.guard([this, &item](int count) {
        shop::buySupplies(item, count);
        GenerateSupplyList();
        ChangeActor();
    }));
}

// Goods that the money cannot pay say so; those that the general cannot use are only greyed.
void BuyScreen::onArmorRefused(int row) {
    if (!shop::canAfford(qvData->dicItem[armorIds[row]])) shop::sayTooLittleMoney();
}

void BuyScreen::onSupplyRefused(const GoodAttr& item) {
    if (!shop::canAfford(item)) shop::sayTooLittleMoney();
}

// What the selected row would change for the general.
void BuyScreen::showDifferences() {
    // Cleared before the checks, so that no selection, or a greyed row, shows no change.
    differences = {};
    const int row = armorList->getSelectedIndex();
    if (row < 0 || row >= std::ssize(armorIds) || !armorList->isSelectedEnabled()) return;
    const GoodAttr& item = qvData->dicItem[armorIds[row]];
    // The new piece counts for and the worn one against: 12 power in place of 8 leaves 4.
    updateAddEffect(shop::pieceToWear(item), 1);
    updateAddEffect(shop::wornIn(*general, shop::slotFor(item)), -1);
}

void BuyScreen::updateAddEffect(const HistoryGood& piece, int sign) {
    const GoodAttr* item = piece.getGoodAttr();
    // A piece without attributes, such as an empty slot, changes nothing.
    if (!item) return;
    // The piece is put on a general who has nothing else, so the bonuses read back are its own.
    const auto blank = std::make_unique<HistoryActor>();
    blank->AddGoodAttr(item->itid, item->power);
    // The order of these eight fixes what each index of `differences` means. The braces do not
    // allow a narrowing conversion, hence the cast.
    const Differences bonuses = {static_cast<int>(blank->GetGoodsAddHp()),
                                 blank->GetGoodsAddMp(),
                                 blank->GetGoodsAddPower(),
                                 blank->GetGoodsAddIntellegence(),
                                 blank->GetGoodsAddDefence(),
                                 blank->GetGoodsAddExplosion(),
                                 blank->GetGoodsAddFortune(),
                                 blank->GetGoodsAddSpeed()};
    for (size_t index = 0; index < bonuses.size(); ++index) differences[index] += sign * bonuses[index];
}
