/*
 * Fills the store's five lists from the player's goods, the gifts and offers, the mall tables and
 * the activities reply. Each generator clears its list and then adds rows through addRow, while a
 * vector with one entry per row records what the row stands for; clicks are resolved through that
 * vector, so the two must grow together. Goods that are skipped must be skipped in both. setButton
 * lays a button over the last column and takes its enabled state from buyDisabled, which
 * UpdatePayChargeInfo sets before it rebuilds the two shops.
 */
#include <fmt/format.h>

#include <algorithm>

#include "app/Localization.h"
#include "core/CheckedFormat.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "graphics/DBufferGraphics.h"
#include "graphics/controls/Pictures.h"
#include "pay/LedgerRecords.h"
#include "screens/classic/store/StoreInfoScreen.h"
#include "screens/classic/store/XianRenListColumnItem.h"
#include "screens/classic/store/dialogs/FitText.h"
#include "state/History.h"
#include "state/HistoryGood.h"

using store::OfferState;

namespace {

constexpr int kGiftMark = 73;
constexpr int kFirstHotsellMark = 70, kHotsellKinds = 2, kHotsellMarkX = 115;

const QVImage* smallIconOf(const HistoryGood& good) {
    return history->GetGoodImage_min(good.GetGoodID());
}

// One waiting receipt gives the bare word, three give the word followed by x3.
std::string receiveCaption(int pending) {
    return pending > 1 ? fmt::format("{} x{}", LL("lingqu"), pending) : LL("lingqu");
}

std::string experienceText(const HistoryGood& good) {
    // Special goods have a top level of their own. With a top level of 9, goods at level 8 show
    // their experience and goods at level 9 show MAX.
    const int topLevel = good.isSpecial() ? modConst->MAX_SPECIAL_GOOD_LEVEL : modConst->MAX_GOOD_LEVEL;
    return good.GetGoodLevel() < topLevel ? std::to_string(good.GetGoodExp()) : "MAX";
}

/// Why a level gift cannot be had yet; empty when it can.
std::string levelGiftObstacle(const QvGoodItem& gift) {
    // The stage is tested first, so a gift that lacks both stage and level names just the stage.
    // Reaching the stage is enough: stageIndex 5 is refused at scene 4 and passes at scene 5.
    if (history->game_scene < gift.stageIndex)
        return checkedFormat(LL("shoukelingqu"), qvData->dicGk[gift.stageIndex].gkname);
    if (history->GetArmyMaxLevel() < gift.level_strict) return checkedFormat(LL("sjihoukelingqu"), gift.level_strict);
    return {};
}

}  // namespace

// The page the player was on is not set here; onPaint pulls it back if the refilled list turns out
// shorter.
void StoreInfoScreen::clearList(Tab tab) {
    lists[tab]->removeAll();
    lists[tab]->pageCount = 0;
}

int StoreInfoScreen::addRow(Tab tab, const QVImage* icon, const std::vector<std::string>& texts) {
    NewListView* list = lists[tab];
    // The count before the addition is the index of the new row, which the caller needs for
    // setButton and setImage.
    const int row = list->getRowCount();
    list->addElement();
    list->setIcon(row, 0, icon);
    for (int column = 0; column < std::ssize(texts); ++column) {
        // A plain cell's text may run on into the next cell's indent, which the last one lacks.
        const int taken = column == 0 ? widthOf(icon) : column + 1 == std::ssize(columns[tab]) ? 10 : 4;
        // Texts may be fewer than the columns, which leaves the last cell free for a button. With
        // widths of 150, 80 and 140 and an icon 32 wide, the room left is 118 in the first column,
        // 76 in a middle one and 130 in the last.
        list->setString(row, column, store::fitText(texts[column], columns[tab][column].width - taken));
    }
    return row;
}

XianRenListColumnItem* StoreInfoScreen::setButton(Tab tab, int row, std::string caption, OfferState kind) {
    auto owned = std::make_unique<XianRenListColumnItem>(this, std::move(caption), cellImage, kind);
    // Taken before the move, since the list owns the cell afterwards. The pointer is good until
    // the list drops its cells, so whoever stores it must forget it when the list is cleared.
    XianRenListColumnItem* cell = owned.get();
    // Callers may narrow this with &= but must not set it outright, or a button could work while
    // buyDisabled holds.
    cell->enabled = !buyDisabled && kind != OfferState::Received;
    lists[tab]->setColumnItem(row, static_cast<int>(columns[tab].size()) - 1, std::move(owned));
    return cell;
}

void StoreInfoScreen::GenerateArmorList() {
    clearList(kEquipmentTab);
    // The rows follow this vector in order, so a row number is also its index here.
    ownedEquipment = store::heldEquipment();
    for (const auto& [good, holder] : ownedEquipment) {
        // kNoHolder is no index into dicHero and must be tested before the lookup; such goods show
        // the word for the bag.
        addRow(
            kEquipmentTab, smallIconOf(*good),
            {good->GetGoodsName(1), holder == store::kNoHolder ? LL("baoguo") : qvData->dicHero[holder].getActorName(),
             good->GetAttributeInfo(), good->GetEffectInfo(), good->GetGoodsLevel(), experienceText(*good),
             good->GetSpecialEffectInfo()});
    }
}

void StoreInfoScreen::GenerateSupplyList() {
    clearList(kSuppliesTab);
    supplyGoodIds.clear();
    for (const auto& [item, count] : history->getConsumeGoodList()) {
        // Passed over before both the row and the id are added, which keeps supplyGoodIds in line
        // with the list.
        if (count <= 0) continue;
        HistoryGood good(item);
        addRow(kSuppliesTab, smallIconOf(good),
               {good.GetGoodsName(1), good.GetAttributeInfo(), good.GetEffectInfo(), std::to_string(count)});
        supplyGoodIds.push_back(item);
    }
}

void StoreInfoScreen::GenerateXianRenList() {
    clearList(kImmortalTab);
    // Cleared along with the list, because the entries hold pointers to cells that the list owned.
    immortalRows.clear();
    // The gifts come first. onGiftChecked takes a row number from the service's answer, so their
    // place at the top and their order matter to it.
    for (const ExGiftAttr* gift : store::openGifts()) {
        const int row =
            addRow(kImmortalTab, history->mark_images[kGiftMark], {gift->giftName, LL("libao"), "---", "---"});
        immortalRows.push_back({true, gift->giftID, setButton(kImmortalTab, row, LL("lingqu"), OfferState::Receive)});
    }
    for (const auto& [goods, state, pending] : store::paidOffers()) {
        HistoryGood good(goods->goodIndex);
        const int row = addRow(kImmortalTab, smallIconOf(good),
                               {good.GetGoodsName(goods->num), good.GetAttributeInfo(), good.GetEffectInfo(),
                                good.GetSpecialEffectInfo()});
        // The count of pending receipts appears just in the Receive caption; goods for sale get
        // the caption of buyCaption.
        const std::string caption = state == OfferState::Receive    ? receiveCaption(pending)
                                    : state == OfferState::Received ? LL("yilingqu")
                                                                    : store::buyCaption(*goods);
        immortalRows.push_back({false, goods->id, setButton(kImmortalTab, row, caption, state)});
    }
}

void StoreInfoScreen::UpdatePayChargeInfo(bool ok) {
    // Must be set before the rebuild, since setButton reads it for each cell. It stays in force
    // for later rebuilds until the next call.
    buyDisabled = !ok;
    GenerateXianRenList();
    generateMallList();
}

void StoreInfoScreen::generateMallList() {
    // Clearing is done here for all three modes, so the generators below must be reached through
    // this method; called directly, they would append to the old rows.
    clearList(kMallTab);
    mallRowEntries.clear();
    switch (mallMode) {
        case store::MallMode::GoldMall: return GenerateGoldMallList();
        case store::MallMode::SecretShop: return GenerateSecretShopList();
        case store::MallMode::LevelGifts: return GenerateLvGiftList();
    }
}

void StoreInfoScreen::GenerateGoldMallList() {
    for (int index = 0; index < qvData->dicGoldMall.size(); ++index) {
        const GoldMall& goods = qvData->dicGoldMall[index];
        // The stored index is the table's and not the list's: if entries 0 and 2 belong to the
        // mall, the second row stores 2.
        if (!store::isInGoldMall(goods)) continue;
        HistoryGood good(goods.good_id, goods.level);
        const int row = addRow(kMallTab, smallIconOf(good),
                               {good.GetGoodsName(goods.num), good.GetGoodsLevel(), good.GetAttributeInfo(),
                                good.GetEffectInfo(), good.GetSpecialEffectInfo()});
        // Kinds 1 and 2 take mark images 70 and 71; any other value leaves the row unmarked.
        if (goods.hotsell >= 1 && goods.hotsell <= kHotsellKinds)
            lists[kMallTab]->setImage(row, 0, history->mark_images[kFirstHotsellMark + goods.hotsell - 1],
                                      kHotsellMarkX);

        // Goods already paid for are offered for receipt before another purchase, whatever gold
        // the player has.
        if (const int pending = store::GetGoodsReceiveNum(goods.gold_id); pending > 0) {
            setButton(kMallTab, row, receiveCaption(pending), OfferState::Receive);
        } else {
            const std::string caption = fmt::format("{} {}{}", goods.price, LL("yuanbao"), LL("goumai"));
            // &= keeps a button off that buyDisabled already switched off. At a price of 100, 80
            // gold gives a dead button and 100 a working one.
            setButton(kMallTab, row, caption, OfferState::Buy)->enabled &= history->GetGold() >= goods.price;
        }
        mallRowEntries.push_back(index);
    }
}

void StoreInfoScreen::GenerateSecretShopList() {
    for (int index = 0; index < store::catalogue().getGoodSize(); ++index) {
        const QvGoodItem& goods = store::catalogue().items[index];
        if (!store::isInSecretShop(goods)) continue;
        HistoryGood good(goods.goodIndex, goods.level);
        const int cost = store::secretShopCost(index);
        // Decided when the list is built, so the mall must be rebuilt whenever the player's money
        // changes.
        const bool affordable = history->GetMoney() >= cost;
        const int row = addRow(kMallTab, smallIconOf(good),
                               {good.GetGoodsName(1), goods.level == 0 ? "-" : std::to_string(goods.level),
                                std::to_string(cost), good.GetAttributeInfo(), good.GetEffectInfo(),
                                good.GetSpecialEffectInfo(), affordable ? "" : LL("jinqianbuzu")});
        // An unaffordable row gets no button and keeps the words that addRow put in the last
        // column.
        if (affordable) setButton(kMallTab, row, LL("maijin"), OfferState::Buy);
        mallRowEntries.push_back(index);
    }
}

void StoreInfoScreen::GenerateLvGiftList() {
    for (int index = 0; index < store::catalogue().getGoodSize(); ++index) {
        const QvGoodItem& gift = store::catalogue().items[index];
        if (!store::isLevelGift(gift)) continue;
        HistoryGood good(gift.goodIndex);
        const std::string obstacle = levelGiftObstacle(gift);
        const int row = addRow(kMallTab, smallIconOf(good),
                               {good.GetGoodsName(gift.num), good.GetAttributeInfo(), good.GetEffectInfo(),
                                good.GetSpecialEffectInfo(), obstacle});
        // Ownership is asked before the obstacle, so a gift already received shows that and not
        // its condition. A gift still barred has no button, just the obstacle's words in the last
        // column.
        if (store::hasOwnXianRenGoods(gift.id))
            setButton(kMallTab, row, LL("yilingqu"), OfferState::Received);
        else if (obstacle.empty())
            setButton(kMallTab, row, LL("mianfeilingqu"), OfferState::Receive);
        mallRowEntries.push_back(index);
    }
}

bool StoreInfoScreen::setGoldMallListpage(int goldId) {
    constexpr int kRowsPerPage = 5;
    // While the mall's list is visible it is also the one that currentList() returns, which the
    // page turns below rely on.
    if (mallMode != store::MallMode::GoldMall || !lists[kMallTab]->visible) return false;
    const GoldMall* wanted = store::findMallGoods(goldId);
    for (int row = 0; row < std::ssize(mallRowEntries); ++row) {
        // Compared by address, so both lookups must return pointers into the same table.
        if (qvData->dicGoldMall.find(mallRowEntries[row]) != wanted) continue;
        // Row 12 gives 12 / 5 = 2 turns, counted from the page that is showing.
        for (int page = 0; page < row / kRowsPerPage; ++page) currentList()->showNextPage();
        return true;
    }
    return false;
}

void StoreInfoScreen::GenerateActivityList(const Json::Value& list) {
    clearList(kActivitiesTab);
    activityList.clear();
    for (const Json::Value& activity : list) {
        const Json::Value &name = js::member(activity, "title"), &description = js::member(activity, "desc");
        // An activity without a title and a description as strings adds neither a row nor an
        // entry.
        if (!name.isString() || !description.isString()) continue;
        addRow(kActivitiesTab, history->mark_images[kGiftMark], {name.asString(), description.asString()});
        // Stores a copy, because the list belongs to the reply that onActivities parses into a
        // local value.
        activityList.push_back(activity);
    }
}
