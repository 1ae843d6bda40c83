/*
 * Enlarges the sample to a camp of a chosen size. repeatTheGenerals changes the tables and must
 * run before a new game is made from them, while fillTheCamp works on the history of that game.
 */
#include "support/FullestCamp.h"

#include <algorithm>
#include <vector>

#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/records/GoodAttr.h"
#include "data/records/ShopRecords.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "state/HistoryGood.h"

namespace support {

namespace {

/// The rows of the item table of one kind.
std::vector<int> itemsOfKind(int kind) {
    std::vector<int> rows;
    for (int row = 0; row < qvData->dicItem.size(); ++row)
        if (qvData->dicItem[row].goodsType == kind) rows.push_back(row);
    return rows;
}

}  // namespace

void repeatTheGenerals(const CampSize& size) {
    // A copy, because the loop appends to the table it would otherwise read from, and the modulo
    // needs the original size.
    const Table<ActorAttr> sampleGenerals = qvData->dicHero;
    for (int row = sampleGenerals.size(); row < size.generals; ++row)
        qvData->dicHero.push_back(sampleGenerals[row % sampleGenerals.size()]);
    // Raises the army's limit where needed, so that every general fits; a higher limit stays.
    modConst->MAX_OWN_ARMY_NUM = std::max(modConst->MAX_OWN_ARMY_NUM, size.generals);
}

void fillTheCamp(const CampSize& size) {
    const auto weapons = itemsOfKind(GoodAttr::kWeapon), coats = itemsOfKind(GoodAttr::kArmor),
               assists = itemsOfKind(GoodAttr::kAssist);
    for (HistoryActor& general : history->actors) {
        history->army.add(static_cast<int16_t>(general.actorId));
        const auto wear = [&](HistoryGood& slot, const std::vector<int>& items) {
            // Spreads the items and levels 1 to 5 by the general's id: with three weapons, general
            // 7 wears the one at index 1 at level 3. A slot stays as it is when the table has no
            // such item.
            if (!items.empty()) slot.init(items[general.actorId % items.size()], general.actorId % 5 + 1);
        };
        wear(general.weapon, weapons);
        wear(general.coat, coats);
        wear(general.assist, assists);
    }
    for (int row = 0; row < qvData->dicItem.size(); ++row) {
        if (qvData->dicItem[row].useItem) {
            // Supplies are kept as one count per row, so they skip the loop that adds single
            // copies.
            history->setConsumeGoodNum(row, 0, size.supplies);
            continue;
        }
        for (int copy = 0; copy < size.copiesOfEachItem; ++copy) history->addGood(HistoryGood(row));
    }
    for (const GoldMall& goods : qvData->dicGoldMall) history->m_ownXianRenGoods[goods.gold_id] = size.goodsOfEachKind;
}

}  // namespace support
