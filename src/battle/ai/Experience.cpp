/*
 * Works out what an action earns: experience for the acting general and its weapon, experience for
 * the armour of the targets, and ability growth for kills. upDateExp walks the outcomes of curGain
 * and writes the results back into that gain. The general and the weapon keep the best single
 * outcome, not a sum, while armour experience is stored with the outcome of its wearer.
 */
#include <algorithm>

#include "battle/ai/BattleAI.h"
#include "battle/ai/Field.h"
#include "data/ModConst.h"
#include "data/codes/AbilityCode.h"
#include "data/codes/SkillKind.h"

namespace {

constexpr int kKillFactor = 4, kCommanderKillFactor = 8;

/// The values of SPECIAL_CALC_GOOD_LEVEL: which items gain experience by use.
enum ItemRule { kEveryItem = 0, kUnlessScaled = 1, kPlainItemsOnly = 2 };

// Kills count up to seid440Value2; later ones add nothing. A counted kill adds seid440Value1
// percent of the killer's ability: 250 at 2 percent gives 5. The ability is held in 64 bits so
// that the product does not overflow before the division.
void growByKill(HistoryActor& killer, HistoryActor* victim) {
    const LastingEffects& growth = killer.lasting;
    if (growth.growthAbilityCode <= 0 || killer.growthDefeats >= growth.seid440Value2) return;
    ++killer.growthDefeats;
    if (const int index = growth.growthAbilityCode - AbilityCode::Power; index >= 0 && index < AbilityValues::kCount) {
        const int64_t ability = killer.getRealAbility(index, true, victim);
        killer.growthAccumulated += static_cast<int32_t>(ability * growth.seid440Value1 / 100);
    }
    killer.UpdataGoodEffect(1);
}

// A lead over the target lowers the result. For an attack, a lead of 3 gives 8 - 3 = 5 and a lead
// of -2 gives 2 * 6 = 12; for a skill the same leads give 9 and 18. It never drops below 1.
int baseExperience(int levelLead, bool bySkill) {
    if (bySkill) return std::max(levelLead > 0 ? 10 - levelLead / 2 : 10 - 4 * levelLead, 1);
    return std::max(levelLead > 0 ? 8 - levelLead : 2 * (4 - levelLead), 1);
}

bool isCommander(const HistoryActor* general) {
    return general->actorId == (field::isEnemy(general) ? history->battle_value_a : history->battle_value_b);
}

bool gainsByUse(const GoodAttr& item) {
    switch (modConst->SPECIAL_CALC_GOOD_LEVEL) {
        case kEveryItem: return true;
        case kUnlessScaled: return history->peekVar(Var::ScaleItemLevels) < 1;
        case kPlainItemsOnly: return item.isGeneral();
        default: return false;
    }
}

/// What the item can still take; levels lent by special effects do not count.
int experienceRoom(HistoryActor* owner, const HistoryGood& item) {
    // The lent levels come off the owner while the item is read and go back on below, so no return
    // may slip in between.
    history->minusActorWeaponLevelOfSeid(owner);
    history->minusActorCoatLevelOfSeid(owner);
    const bool plain = item.getGoodAttr()->isGeneral();
    const int level = item.GetGoodLevel();
    const int levelsLeft = (plain ? modConst->MAX_GOOD_LEVEL : modConst->MAX_SPECIAL_GOOD_LEVEL) - level;
    const int perLevel = modConst->getLevelExp(plain ? ModConst::kPlainItemLevel : ModConst::kSpecialItemLevel, level);
    // Every level left is priced at the rate of the current one: two levels at 100 each with 30
    // already gained leave 170.
    const int room = levelsLeft * perLevel - item.GetGoodExp();
    history->addActorWeaponLevelOfSeid(owner);
    history->addActorCoatLevelOfSeid(owner);
    return std::max(room, 0);
}

int itemExperience(HistoryActor* owner, const HistoryGood& item, int amount) {
    if (!item.isNormalGood() || !gainsByUse(*item.getGoodAttr())) return 0;
    return std::min(amount + amount * owner->effects.seid391Value / 100, experienceRoom(owner, item));
}

}  // namespace

void BattleAI::upDateExp() {
    ActionGain& gain = *curGain;
    const bool testsArmour = !gain.item && (!gain.skill || gain.skill->object == SkillTarget::Enemy);
    for (ActionSingleGain& outcome : gain.gains) {
        HistoryActor* target = outcome.general;
        if (!target || target->GetCurHp() < 1) continue;
        const bool falls = target->GetCurHp() + outcome.hpChange < 1;
        if (falls) growByKill(*actor, target);

        const int levelLead = actor->GetActorLv() - target->GetActorLv();
        int experience = baseExperience(levelLead, gain.skill != nullptr);
        if (falls) experience *= isCommander(target) ? kCommanderKillFactor : kKillFactor;
        // The rate counts in tenths and comes after the kill factor: 20 points at rate 15 become
        // 30. Zero means that no rate applies.
        if (const int rate = static_cast<uint8_t>(actor->effects.seid14Value)) experience = rate * experience / 10;
        gain.experience = std::max(gain.experience, experience);

        const bool hit = outcome.hitChance != 0;
        const int forWeapon = !hit ? 1 : levelLead > 0 ? 2 : 3;
        const int forArmour = !hit ? 1 : levelLead > 0 ? 4 : 3;
        gain.itemExperience = std::max(gain.itemExperience, itemExperience(actor, actor->weapon, forWeapon));
        outcome.armourExp = testsArmour ? itemExperience(target, target->coat, forArmour) : 0;
    }
    // Done after the loop, so the best outcome is reduced just once: 12 becomes 48 / 5 = 9.
    if (history->peekVar(Var::FixedLevelMode) == 1) gain.experience = 4 * gain.experience / 5;
}
