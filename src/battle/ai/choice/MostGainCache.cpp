/*
 * Remembers the worth of actions in one list shared by the whole program, so that equal actions
 * are rated once. Adding and looking up build the same key, and a reset empties the list between
 * decisions.
 */
#include "battle/ai/choice/MostGainCache.h"

#include <vector>

#include "battle/ai/ActionGain.h"
#include "data/records/GoodAttr.h"
#include "data/records/SkillAttr.h"
#include "platform/engine/base/Immortal.h"

namespace {

std::vector<ActionGainCacheItem>& entries() {
    struct Held {
        std::vector<ActionGainCacheItem> value;
    };
    return engine::immortal<Held>().value;
}

ActionGainCacheItem keyOf(const ActionGain& g, int64_t hpDrained) {
    ActionGainCacheItem key;
    key.figures = {g.gains.size(),    g.targetCell.x, g.targetCell.y, g.killCount, g.totalDamage, g.mainDamage,
                   g.counterPossible, g.mpRestored,   g.mpCost,       hpDrained,   g.mpDrained,   g.landValue};
    // Unsigned arithmetic wraps on overflow, which is harmless here. The digest only rules out
    // entries quickly; the figures are still compared, so two keys with the same digest are not
    // confused.
    for (const int64_t figure : key.figures) key.digest = key.digest * 1000003 + static_cast<uint64_t>(figure);
    key.skillRow = g.skill ? g.skill->skid : 0;
    key.itemRow = g.item ? g.item->good_id : 0;
    return key;
}

}  // namespace

const ActionGainCacheItem* mostGainCacheGet(const ActionGain* gain) {
    const ActionGainCacheItem key = keyOf(*gain, gain->hpDrained);
    for (const ActionGainCacheItem& entry : entries()) {
        if (entry.digest == key.digest && entry.figures == key.figures &&
            (!gain->skill || entry.skillRow == key.skillRow) && (!gain->item || entry.itemRow == key.itemRow))
            return &entry;
    }
    return nullptr;
}

void mostGainCacheAdd(const ActionGain* gain, double value) {
    // An entry that already matches keeps its first value.
    if (!mostGainCacheGet(gain))
        entries().emplace_back(keyOf(*gain, static_cast<int32_t>(gain->hpDrained))).value = value;
}

void mostGainCacheReset() {
    entries().clear();
}
