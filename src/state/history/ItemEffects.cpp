/*
 * Rebuilds the generals' item effects and lends levels to weapons and coats through effects of the
 * type ItemLevel. A bonus is not stored: adding and taking both work it out afresh from the
 * general's current effects, so the two calls must pair up around an unchanged bonus. The weather,
 * terrain and overall updates share one rebuild that skips generals off the field. Packing the
 * effects that items have acquired for a save, and the size of ability buffs, are worked out here
 * as well.
 */
#include <algorithm>

#include "data/ChessData.h"
#include "data/ModConst.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "state/general/effects/EffectRebuild.h"

namespace {

/// The first value of an item-level effect.
enum SlotSelector { kWeapon = 1, kCoat = 2, kBoth = 3 };

/// The levels that the general's first fitting effect gives to the slot.
std::optional<int> levelBonus(const HistoryActor& general, SlotSelector slot) {
    // A coat with id 0 gets no bonus; the weapon has no such test.
    if (slot == kCoat && general.coat.GetGoodID() == 0) return std::nullopt;
    for (const int id : general.effects.seidElements) {
        const Seid& seid = qvData->dicSeid.rowOrEmpty(id);
        const NumberList& values = seid.special_effe;
        // The first value selects the slot and the second is the number of levels: {3, 2} gives
        // two levels to weapon and coat alike.
        if (static_cast<Effect>(seid.type) == Effect::ItemLevel && values.size() >= 2 &&
            (values[0] == slot || values[0] == kBoth))
            return values[1];
    }
    return std::nullopt;
}

void addLevelBonus(HistoryActor& general, HistoryGood& item, SlotSelector slot) {
    const auto bonus = levelBonus(general, slot);
    if (!bonus) return;
    item.addLevel(*bonus);
    // The limit moves up with the bonus: with a maximum of 9 and a bonus of 2, an item at 9 may
    // reach 11, and taking 2 off returns it to 9.
    const int cap = (item.isSpecial() ? modConst->MAX_SPECIAL_GOOD_LEVEL : modConst->MAX_GOOD_LEVEL) + *bonus;
    if (item.GetGoodLevel() > cap) item.SetGoodLevel(cap);
    general.UpdataGoodEffect(1);
}

void takeLevelBonus(HistoryActor& general, HistoryGood& item, SlotSelector slot) {
    const auto bonus = levelBonus(general, slot);
    if (!bonus) return;
    item.minusLevel(*bonus);
    general.UpdataGoodEffect(1);
}

void rebuildEffects(std::initializer_list<const ActorList*> lists, int mode) {
    // Stays alive until the last list is done, so that all the lists belong to one pass.
    const EffectRebuild::Pass pass;
    for (const ActorList* list : lists)
        for (int i = 0; i < list->size(); ++i)
            if ((*list)[i]->battleState != Presence::OffField) (*list)[i]->UpdataGoodEffect(mode);
}

}  // namespace

void History::addActorWeaponLevelOfSeid(HistoryActor* actor) {
    addLevelBonus(*actor, actor->weapon, kWeapon);
}
void History::addActorCoatLevelOfSeid(HistoryActor* actor) {
    addLevelBonus(*actor, actor->coat, kCoat);
}
void History::minusActorWeaponLevelOfSeid(HistoryActor* actor) {
    takeLevelBonus(*actor, actor->weapon, kWeapon);
}
void History::minusActorCoatLevelOfSeid(HistoryActor* actor) {
    takeLevelBonus(*actor, actor->coat, kCoat);
}

void History::GetWeatherSuitEffect() {
    if (inBattle() && modConst->OPEN_WEATHER_TERRAIN_SUIT_EFFECT != 0)
        rebuildEffects({&battle_enemy, &battle_own, &battle_friend}, 1);
}

void History::GetTerrainSuitEffect(int mode) {
    constexpr int kWeatherSuitsOnly = 2;
    const int suits = modConst->OPEN_WEATHER_TERRAIN_SUIT_EFFECT;
    if (inBattle() && suits != 0 && suits != kWeatherSuitsOnly) rebuildEffects({&battle_own}, mode);
}

void History::updateGoodEffect() {
    // The enemies come twice: the second pass sees the auras of the other two sides.
    rebuildEffects({&battle_enemy, &battle_own, &battle_friend, &battle_enemy}, 1);
}

// In the flat form each item that has effects is its negated 1-based id, followed by the effects.
void History::getGoodSeid(std::vector<int16_t>& flat, bool load) {
    // Effects 12 and 30 of the item at index 4 become -5, 12, 30. Counting from 1 is what lets
    // index 0 be marked, since zero has no sign.
    const int items = std::ssize(good_acquisition_seid);
    if (!load) {
        std::vector<int16_t> values;
        for (int id = 0; id < items; ++id) {
            const auto& row = good_acquisition_seid[id];
            if (row[0] == 0) continue;
            values.push_back(-(id + 1));
            values.insert(values.end(), row.begin(), std::ranges::find(row, 0));
        }
        // With nothing to write, the caller's list is left as it was rather than emptied.
        if (!values.empty()) flat = std::move(values);
        return;
    }

    int id = 0, position = 0;
    for (const int value : flat) {
        if (value < 0 && -value <= items) {
            id = -value - 1;
            position = 0;
        } else if (value > 0 && id < items && position < kAcquiredSeidsPerItem) {
            good_acquisition_seid[id][position++] = value;
        }
    }
}

int History::getFiveAbilityBuffEffect(int level) {
    constexpr int kFixedGain = 10, kFixedLoss = -20, kPercentPerLevel = 30;
    if (modConst->EDITION_FIXED_BUFFS || (modConst->EDITION_DISPLACE_OCCUPANT && var(Var::FixedBuffMode) == 1))
        return level > 0 ? kFixedGain : level < 0 ? kFixedLoss : 0;
    // At the default of 30, level 2 gives 60 and level -1 gives -30; the fixed rule above looks at
    // the sign alone.
    return level * (modConst->BUFF_PROPORTION_NUM > 0 ? modConst->BUFF_PROPORTION_NUM : kPercentPerLevel);
}
