/*
 * Predicts what using an item does to its target and shows the HP and MP change on the target's
 * unit. An item's kind selects its effect in three ways that applyItem() combines: an arithmetic
 * offset for the ability kinds, a table row for kinds that write one field, and a switch for those
 * that depend on the target. A use that cannot work is reported by a hit chance of 0 together with
 * requiredLevel.
 */
#include <algorithm>

#include "battle/BattleActor.h"
#include "battle/BattleControler.h"
#include "battle/ai/outcome/Calculators.h"
#include "battle/ai/outcome/Rules.h"
#include "data/ModConst.h"
#include "data/codes/ItemKind.h"

using namespace outcome;

namespace {

using G = ActionSingleGain;
using enum ItemKind::Value;

// Stands in requiredLevel when no level would help, as opposed to a level not yet reached.
constexpr int kNoHigherLevel = -1;

/// What an item writes into its field.
enum class Amount { Raise, Lower, Power, SpecialPower };

// Ties an item kind to the one result field it writes and to the way the amount is found.
struct KindRow {
    int kind;
    Change change;
    Amount amount;
};

// A new kind that simply sets one field needs only a row here. The kinds in the switch of
// applyItem() have no row, so the two never write over each other.
constexpr KindRow kKindRows[] = {
    {Poison, &G::itemKind0, Amount::Raise},
    {CureConfusion, &G::confusionChange, Amount::Raise},
    {CurePoison, &G::poisonChange, Amount::Raise},
    {CureParalysis, &G::paralysisChange, Amount::Raise},
    {CureSpellSeal, &G::spellSealChange, Amount::Raise},
    {CureComa, &G::comaChange, Amount::Raise},
    {CureBlindness, &G::blindnessChange, Amount::Raise},
    {RaiseMovement, &G::movementLevelChange, Amount::Raise},
    {ChangeImage, &G::imageChange, Amount::Power},
    {ExtraRounds, &G::extraRounds, Amount::Power},
    {LearnSkill, &G::skillLearnt, Amount::Power},
    {LearnSpecial, &G::specialLearnt, Amount::Power},
    {MaxHpUp, &G::maxHpUp, Amount::Power},
    {MaxMpUp, &G::maxMpUp, Amount::Power},
    {MoveUp, &G::moveUp, Amount::SpecialPower},
    {EnemyLowerAttack, &G::attackLevelChange, Amount::Lower},
    {EnemyLowerDefence, &G::defenceLevelChange, Amount::Lower},
    {EnemyLowerIntelligence, &G::intelligenceLevelChange, Amount::Lower},
    {EnemyLowerBurst, &G::burstLevelChange, Amount::Lower},
    {EnemyLowerFortune, &G::fortuneLevelChange, Amount::Lower},
    {EnemyLowerMovement, &G::movementLevelChange, Amount::Lower},
    {EnemyComa, &G::comaChange, Amount::Lower},
    {EnemyPoison, &G::poisonChange, Amount::Lower},
    {EnemyParalyse, &G::paralysisChange, Amount::Lower},
    {EnemySealSpells, &G::spellSealChange, Amount::Lower},
    {EnemyConfuse, &G::confusionChange, Amount::Lower},
    {EnemyBlind, &G::blindnessChange, Amount::Lower},
    {EnemyEffect74, &G::itemEffect74, Amount::Raise},
    {EnemyEffect75, &G::itemEffect75, Amount::Raise},
};

// By ability index.
constexpr Change kBaseGains[] = {&G::powerUp, &G::intelligenceUp, &G::commandUp, &G::agilityUp, &G::moraleUp};
// The order must match kBaseGains and kLevelChanges, since raiseAbilities() uses one index for all
// three.
constexpr Change kExtraGains[] = {&G::attackPowerUp, &G::intelligencePowerUp, &G::defencePowerUp, &G::burstPowerUp,
                                  &G::moraleValueUp};

int atLeastOne(int amount) {
    return std::max(amount, 1);
}

// Power is passed on as it is, even if 0, while the special power counts as at least 1.
int amountOf(Amount amount, const GoodAttr& item) {
    switch (amount) {
        case Amount::Raise: return 1;
        case Amount::Lower: return -1;
        case Amount::Power: return item.power;
        default: return atLeastOne(item.special_power);
    }
}

void raiseAbilities(G& result, const GoodAttr& item) {
    for (int index = 0; index < AbilityIndex::kCount; ++index) {
        // This relies on the kinds of each family following one another in ability order, so that
        // adding the index to the first one finds the kind for that ability.
        const bool fruit = item.ueid == PowerFruit + index || item.ueid == AllFruit;
        const bool boost = item.ueid == BoostPower + index;
        // The halving rounds down before the multiplication: power 7 and special power 2 give 6,
        // not 7.
        if (fruit) result.*kBaseGains[index] = atLeastOne(item.special_power) * (item.power / 2);
        if (boost || item.ueid == ExtraPower + index) result.*kExtraGains[index] = atLeastOne(item.special_power);
        // Fruits and boosts also raise the ability's level; the extra kinds add only their points.
        if (fruit || boost) result.*kLevelChanges[index] = 1;
    }
}

void raiseLevel(G& result, const HistoryActor& target, const GoodAttr& item) {
    constexpr int kMostLevels = 127;
    const int levelsLeft = history->GetMaxActorLevel() - target.GetActorLv();
    if (levelsLeft > 0) {
        // The gain stops at the highest level: power 5 at level 98 of 99 gives 1.
        result.levelUp = std::min({atLeastOne(item.power), kMostLevels, levelsLeft});
    } else {
        result.requiredLevel = kNoHigherLevel;
        result.hitChance = 0;
    }
}

int levelForNextPromotion(const HistoryActor& target) {
    // A job class with this value has no promotion, whatever the level.
    if (jobClassOf(target).cval == 1) return kNoHigherLevel;
    // The difference counts the promotions already made, which needs the jobs of one line to have
    // consecutive ids.
    switch (target.jobId - target.initialJobId) {
        case 0: return modConst->FIRST_TRANSFER_LEVEL_STRICT;
        case 1: return modConst->SECOND_TRANSFER_LEVEL_STRICT;
        // A setting of 0 means that there is no third promotion.
        case 2: return modConst->THIRD_TRANSFER_LEVEL_STRICT ? modConst->THIRD_TRANSFER_LEVEL_STRICT : kNoHigherLevel;
        default: return kNoHigherLevel;
    }
}

void promote(G& result, const HistoryActor& target) {
    // These fields are filled before the level is checked, so a refused promotion carries them
    // too. Callers have to go by hitChance, which is then 0. With a needed level of 15, a general
    // at 14 gets requiredLevel 15.
    result.hpChange = target.getTotalHP();
    result.mpChange = target.getTotalMP();
    result.troopUpgrade = 1;
    const int needed = levelForNextPromotion(target);
    if (needed != kNoHigherLevel && target.GetActorLv() >= needed) return;
    result.requiredLevel = needed;
    result.hitChance = 0;
}

void applyItem(G& result, const HistoryActor& target, const GoodAttr& item) {
    const int64_t missingHp = target.getTotalHP() - target.GetCurHp();
    const int missingMp = target.getTotalMP() - target.GetCurMp();

    // AllFruit is served twice: its ability gains come from here, and the switch below fills up HP
    // and MP.
    raiseAbilities(result, item);
    if (const auto row = std::ranges::find(kKindRows, int{item.ueid}, &KindRow::kind); row != std::end(kKindRows))
        result.*row->change = amountOf(row->amount, item);
    switch (item.ueid) {
        case RestoreHp: result.hpChange = item.restoredOf(missingHp); break;
        case RestoreMp: result.mpChange = static_cast<int>(item.restoredOf(missingMp)); break;
        case AllFruit:
            result.hpChange = missingHp;
            result.mpChange = missingMp;
            break;
        case CureAll:
            for (const Change change : kStateChanges) result.*change = 1;
            break;
        case LevelUp: raiseLevel(result, target, item); break;
        case Promotion: promote(result, target); break;
        case EnemyDamage: result.hpChange = -atLeastOne(item.power); break;
        case EnemyDrainMp: result.mpChange = -atLeastOne(item.power); break;
        default: break;  // a special ability is taught only by the real outcome
    }
}

}  // namespace

// The user and the action play no part in the result. Without an item the result stays a certain
// hit that changes nothing, and the target's preview is left as it was.
ActionSingleGain CalcGoodSingleGain(HistoryActor*, HistoryActor* target, GoodAttr* item, ActionGain*) {
    ActionSingleGain result(target);
    result.hitChance = result.stateChance = 100;
    result.sureHit = 1;
    if (!item) return result;

    applyItem(result, *target, *item);
    if (BattleActor* unit = BattleControler::getBattleActor(target->actorId)) {
        unit->previewHp = result.hpChange;
        // Item amounts involve no roll, so the preview is marked as fixed, unlike that of
        // Prediction::show().
        unit->previewVaries = false;
        unit->previewMp = result.mpChange;
    }
    return result;
}
