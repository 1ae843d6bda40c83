/*
 * Keeps what the player owns in two ways. Items flagged useItem are counts in a map by item id,
 * while the others are separate objects in `goods`. Counts are changed through one helper that
 * removes entries falling below 1, and skill costs are paid by the same road. haveItem and getItem
 * take item numbers from 1, the other methods ids from 0.
 */
#include <algorithm>

#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/codes/ItemKind.h"
#include "platform/engine/system/Log.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace {

using Counts = std::map<int, int>;

/// An entry below 1 is dropped on sight.
int heldCount(Counts& counts, int id) {
    const auto found = counts.find(id);
    if (found == counts.end()) return 0;
    if (found->second >= 1) return found->second;
    counts.erase(found);
    return 0;
}

/// False when more was taken than was held; the entry is then gone.
bool changeCount(Counts& counts, int id, int delta, int value) {
    // A nonzero delta wins over `value`, and a negative value means no change. With 3 held, a
    // delta of -3 removes the entry and succeeds, while -5 removes it and gives false.
    const int held = heldCount(counts, id);
    const int count = delta != 0 ? held + delta : value >= 0 ? value : held;
    if (count >= 1)
        counts[id] = count;
    else
        counts.erase(id);
    return count >= 0;
}

}  // namespace

// The list owns a copy. The returned pointer stays valid while the list grows, until that good is
// removed.
HistoryGood* History::addGood(const HistoryGood& good) {
    return goods.emplace_back(std::make_unique<HistoryGood>(good)).get();
}

HistoryGood* History::addGoodInFront(const HistoryGood& good) {
    return goods.insert(goods.begin(), std::make_unique<HistoryGood>(good))->get();
}

// Compares addresses, not item ids, so an equal good elsewhere in the list stays. The pointer is
// dead afterwards.
bool History::removeGood(const HistoryGood* good) {
    return std::erase_if(goods, [good](const auto& owned) { return owned.get() == good; }) > 0;
}

// Items that generals wear are not looked at, unlike in getgoodnum.
bool History::haveItem(int itemNumber) const {
    const int id = itemNumber - 1;
    if (qvData->dicItem[id].useItem) {
        const auto found = consume_goods.find(id);
        return found != consume_goods.end() && found->second > 0;
    }
    return std::ranges::any_of(goods, [id](const auto& good) { return good->GetGoodID() == id; });
}

void History::getItem(int itemNumber, int count) {
    const int id = itemNumber - 1;
    const GoodAttr* attr = qvData->dicItem.find(id);
    if (!attr) return;
    if (attr->useItem)
        consume_goods[id] += count;
    else
        for (int i = 0; i < count; ++i) addGood(HistoryGood(id));
}

int History::getgoodnum(int itemId) {
    const GoodAttr* attr = qvData->dicItemMap.rowOrEmpty(itemId);
    if (!attr) {
        engine::log::warn("getgoodnum iGoodId error {} >= good_num {}", itemId, qvData->dicItem.size());
        return 0;
    }
    if (attr->useItem) return getConsumeGoodNum(itemId);

    int count = 0;
    for (const auto& good : goods) count += good->GetGoodID() == itemId;
    for (const HistoryActor* member : armyActors())
        for (const HistoryGood* worn : {&member->weapon, &member->coat, &member->assist})
            count += worn->GetGoodID() == itemId;
    return count;
}

// Not const, because reading may erase an empty entry. Do not call it while iterating over
// consume_goods.
int History::getConsumeGoodNum(int itemId) {
    return heldCount(consume_goods, itemId);
}

// Gives the new count, or -1 when more was taken than held. Items of the HeldAbility kind keep a
// second count that must change in step.
int History::setConsumeGoodNum(int itemId, int delta, int value) {
    if (!changeCount(consume_goods, itemId, delta, value)) return -1;
    const bool raisesAbilities = qvData->dicItem[itemId].ueid == ItemKind::HeldAbility;
    if (raisesAbilities && !changeCount(consume_ability_goods, itemId, delta, value)) return -1;
    return getConsumeGoodNum(itemId);
}

// Gives the lowest matching item id, or 0 when nothing fits. Enemies pay nothing, and for them
// even an entry with no count left will do.
int History::GetSkillNeedConsume(const HistoryActor* actor, int skillId, bool consume) {
    const bool pays = actor->side != Side::Enemy;
    const auto found = std::ranges::find_if(consume_goods, [=](const auto& held) {
        const GoodAttr& attr = qvData->dicItem[held.first];
        return attr.ueid == ItemKind::SkillCost && attr.skill_id == skillId && (!pays || held.second > 0);
    });
    if (found == consume_goods.end()) return 0;
    // The id is copied first, since paying the last item erases the entry that `found` points to.
    const int id = found->first;
    if (consume && pays) setConsumeGoodNum(id, -1, 0);
    return id;
}

void History::calcUsedItemNumber(int itemId, int count, bool) {
    if (modConst->ITEMCHECK_USE_ITEM == 1) used_item_num[itemId] += count;
}
