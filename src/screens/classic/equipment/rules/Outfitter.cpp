/*
 * Moves equipment between the store room in `history->goods` and the three slots of one general,
 * while keeping the levels that the general's effects lend apart from the levels an item owns.
 * `wear` and `store` both go through `exchange`, which strips the lent levels from the leaving
 * item and hands them to the arriving one. `exchange` makes its swap inside `changeEffects`, which
 * rebuilds the effects and corrects weapon and coat by whatever the lending has changed. The
 * screen generation decides who may use an item and what else happens on taking it off; the rules
 * decide how lending is counted.
 */
#include "screens/classic/equipment/rules/Outfitter.h"

#include <algorithm>
#include <set>

#include "data/ChessData.h"
#include "data/codes/Effect.h"
#include "net/AnalyticsEvent.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace {

bool isOfType(const Seid& effect, Effect type) {
    return static_cast<Effect>(effect.type) == type;
}

// An item that is no normal good, such as the one left in an emptied slot, has no level to shift
// and is skipped. `minusLevel` takes the amount as a positive number, hence the sign change.
void shiftLevel(HistoryGood& item, int levels) {
    if (!item.isNormalGood()) return;
    if (levels > 0) item.addLevel(levels);
    if (levels < 0) item.minusLevel(-levels);
}

std::vector<std::string> enchantments(const HistoryGood& item) {
    std::vector<std::string> texts;
    for (const int inlay : item.getGoodsAccessory()) texts.push_back(std::to_string(inlay));
    return texts;
}

}  // namespace

int Outfitter::goodsTypeOf(Slot slot) {
    return slot == kWeapon ? GoodAttr::kWeapon : slot == kCoat ? GoodAttr::kArmor : GoodAttr::kAssist;
}

// The method is const but gives a writable item, because the general is held by reference and is
// not part of this object's own state.
HistoryGood& Outfitter::worn(Slot slot) const {
    return slot == kWeapon ? general_.weapon : slot == kCoat ? general_.coat : general_.assist;
}

// An item without a table row is never usable. On the newer screens the job table or a granted
// kind decides, and the row's `hid` list is not read.
bool Outfitter::isCanUse(const HistoryGood& item) const {
    const GoodAttr* row = item.getGoodAttr();
    if (!row) return false;
    const bool jobAllows = qvData->jobCanUseGood[general_.jobId][item.GetGoodID()] != 0;
    if (generation_ == ScreenGeneration::Newer) return jobAllows || isGrantedKind(item);

    // A filled `hid` list reserves the item: only the listed generals may use it, whatever their
    // job. The list counts generals from 1 and `actorId` from 0, so the general with `actorId` 4
    // is looked up as 5. A first entry of 0 means that the list is empty.
    if (row->hid[0] != 0) return row->hid.contains(general_.actorId + 1);
    const NumberList& belongings = qvData->dicHero[general_.actorId].good_id;
    return jobAllows || (belongings[0] != 0 && belongings.contains(item.GetGoodID() + 1));
}

bool Outfitter::isGrantedKind(const HistoryGood& item) const {
    const GoodAttr* row = item.getGoodAttr();
    if (!row) return false;
    const int kind = row->itid;
    return std::ranges::count(general_.effects.canUseGoodId, kind) > 0 ||
           std::ranges::any_of(general_.effects.canUseGoodIdMap, [=](const auto& held) { return held.second == kind; });
}

int Outfitter::lentLevels(Slot slot) const {
    // The first value of the effect names the slots.
    constexpr int kForWeapon = 1, kForCoat = 2, kForBoth = 3;
    if (slot == kAssist) return 0;
    const auto& held = general_.effects.seidElements;
    // This reads the first value of the effect, so the branch below that checks the size has to do
    // so before calling it.
    const auto fits = [&](const Seid& effect) {
        const int slots = effect.special_effe[0];
        return isOfType(effect, Effect::ItemLevel) &&
               (slots == kForBoth || slots == (slot == kWeapon ? kForWeapon : kForCoat));
    };
    // Example: a general holds effect A (slots 3, levels 2) twice and then effect B (slots 1,
    // levels 1). Here the weapon gets 2, from the first fitting effect in the order held. In the
    // sum further down it gets 2 + 1 = 3, and the coat gets 2.
    if (rules_.firstLendingEffect) {
        for (const int id : held) {
            const Seid& effect = qvData->dicSeid.rowOrEmpty(id);
            if (effect.special_effe.size() >= 2 && fits(effect)) return effect.special_effe[1];
        }
        return 0;
    }
    int levels = 0;
    // The set drops repeated ids, so an effect that the general holds twice lends its levels once.
    for (const int id : std::set<int>(held.begin(), held.end())) {
        const Seid& effect = qvData->dicSeid.rowOrEmpty(id);
        if (fits(effect)) levels += effect.special_effe[1];
    }
    return levels;
}

// The lending is measured before and after the change, and only the difference is applied to the
// items, so levels already lent are not added again. Both slots are measured because a change in
// one slot can alter what is lent to the other.
void Outfitter::changeEffects(const std::function<void()>& change) {
    const int weaponBefore = lentLevels(kWeapon), coatBefore = lentLevels(kCoat);
    change();
    // `lentLevels` reads the general's effects, so they must be rebuilt before the second
    // measurement.
    general_.UpdataGoodEffect(1);
    const int weaponGain = lentLevels(kWeapon) - weaponBefore, coatGain = lentLevels(kCoat) - coatBefore;
    if (weaponGain == 0 && coatGain == 0) return;
    shiftLevel(general_.weapon, weaponGain);
    shiftLevel(general_.coat, coatGain);
    // The item levels have just moved, so the effects are rebuilt once more from the new levels.
    general_.UpdataGoodEffect(1);
}

// Example: the worn weapon has level 5 with 2 levels lent, so it leaves at 3. An incoming weapon
// of level 4 is put on at 4 + 2 = 6. If the effects lend 3 after the swap, `changeEffects` sees a
// gain of 1 and raises it to 7.
HistoryGood Outfitter::exchange(Slot slot, const HistoryGood& incoming) {
    // This is a copy, because the slot itself is overwritten below.
    HistoryGood outgoing(&worn(slot));
    const int lent = lentLevels(slot);
    shiftLevel(outgoing, -lent);
    changeEffects([&] {
        general_.clearTempHP_MP(slot);
        worn(slot).setGood(&incoming);
        shiftLevel(worn(slot), lent);
    });
    return outgoing;
}

bool Outfitter::wear(HistoryGood* owned) {
    // The pointer is only compared until it is found in the store room; it is not followed before
    // that.
    if (std::ranges::none_of(history->goods, [=](const auto& good) { return good.get() == owned; })) return false;
    const auto slot = std::ranges::find(kSlots, owned->GetGoodsType(), goodsTypeOf);
    if (slot == kSlots.end()) return false;

    const bool newer = generation_ == ScreenGeneration::Newer;
    // This must come before the exchange, while the old item is still in the slot.
    if (newer) clearSeidAddHP(worn(*slot));
    const HistoryGood outgoing = exchange(*slot, *owned);
    // The entry in the store room is reused for the item that was worn. If the slot was empty, the
    // entry now holds no normal good and is erased below, so the caller must not use `owned` after
    // this call.
    owned->setGood(&outgoing);
    if (newer && *slot == kWeapon && rules_.reportsWeapon) reportWeaponChange(outgoing);
    std::erase_if(history->goods, [](const auto& good) { return !good->isNormalGood(); });
    return true;
}

void Outfitter::store(Slot slot) {
    if (!worn(slot).isNormalGood()) return;
    // The placeholder is a copy of the worn item with the id -1, which `exchange` puts into the
    // slot like any other item.
    HistoryGood nothing(&worn(slot));
    nothing.SetGoodID(-1);
    history->addGood(exchange(slot, nothing));
}

bool Outfitter::takeOff(Slot slot) {
    if (!worn(slot).isNormalGood()) return false;
    if (generation_ == ScreenGeneration::Newer) {
        clearSeidAddHP(worn(slot));
        if (slot == kAssist) {
            // Both answers are taken before anything is stored, because each `store` rebuilds the
            // effects that `isGrantedKind` reads.
            const bool weapon = isGrantedKind(general_.weapon), coat = isGrantedKind(general_.coat);
            if (weapon) store(kWeapon);
            if (coat) store(kCoat);
        }
    }
    store(slot);
    return true;
}

void Outfitter::takeOffUnusable() {
    // Slots are judged one after another, so on the newer screens the coat is judged by the
    // effects that remain once an unusable weapon is gone.
    for (const Slot slot : kSlots)
        if (!isCanUse(worn(slot))) store(slot);
}

void Outfitter::takeOffAll() {
    for (const Slot slot : kSlots) store(slot);
}

void Outfitter::takeOffWholeArmy() {
    // The default rules apply here, so the lent levels taken off each item are the sum over the
    // distinct effects.
    for (HistoryActor* general : history->armyActors())
        for (const Slot slot : kSlots) Outfitter(*general, ScreenGeneration::Older).store(slot);
}

void Outfitter::clearSeidAddHP(const HistoryGood& item) {
    const GoodAttr* row = item.getGoodAttr();
    if (!row) return;
    for (const int id : row->seidOfGrade(item.GetGoodsGrade())) {
        const Seid& effect = qvData->dicSeid.rowOrEmpty(id);
        const int value = effect.special_effe[0];
        // The share is multiplied out before the division by 100, so small percentages are not
        // lost: base HP 250 and value 10 take back 25.
        if (isOfType(effect, Effect::HpPercent)) general_.changeCurHp(-(general_.GetBaseHp() * value) / 100);
        if (!rules_.takeBackMp) continue;
        if (isOfType(effect, Effect::MpPercent)) general_.SetCurMp(-1, -(general_.GetBaseMp() * value) / 100);
        if (isOfType(effect, Effect::Mp)) general_.SetCurMp(-1, -value);
    }
}

void Outfitter::reportWeaponChange(const HistoryGood& before) const {
    const HistoryGood& after = general_.weapon;
    // The report counts generals and goods from 1. A slot emptied by `store` holds the id -1 and
    // is reported as 0.
    const int hero = general_.actorId + 1, oldNumber = before.GetGoodID() + 1, newNumber = after.GetGoodID() + 1;
    analytics::post("hero_equipment_change",
                    {{"hero_id", std::to_string(hero)},
                     {"hero_name", qvData->getNameFromHeroID(hero)},
                     {"equipment_type", "装备"},
                     {"old_equipment", std::to_string(oldNumber)},
                     {"old_equipment_name", qvData->getNameFromGoodID(oldNumber)},
                     {"old_equipment_level", before.GetRealLevel()},
                     {"old_equipment_enchantment", enchantments(before)},
                     {"new_equipment", std::to_string(newNumber)},
                     {"new_equipment_name", qvData->getNameFromGoodID(newNumber)},
                     {"new_equipment_level", rules_.reportRealLevels ? after.GetRealLevel() : after.GetGoodLevel()},
                     {"new_equipment_enchantment", enchantments(after)}});
}
