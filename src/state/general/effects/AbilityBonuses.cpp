/*
 * Applies effects that raise abilities, HP or MP, writing the bonus into the general's item
 * bonuses. The type selects the case, and the numbers in v_ supply amounts, percents or ability
 * codes, in an order that differs by case. MP goes through a method of its own, because current MP
 * has to follow the total and some sources remember their largest bonus.
 */
#include "data/ModConst.h"
#include "data/codes/AbilityCode.h"
#include "state/HistoryActor.h"
#include "state/general/effects/EffectApplication.h"

// Returns true when the type was handled here, even if nothing was added, and false for other
// types.
bool EffectApplication::addAbilityBonus() {
    const auto add = [&](int code, int64_t amount) {
        actor_.SetGoodsAddPropertyToType(code, -1, static_cast<int>(amount));
    };
    const auto addPercent = [&](int code) {
        if (modConst->NEW_FUZHU_GONGJILI == 1) {
            // In this mode only the percent is recorded under the effect's number, and no amount
            // is added. Otherwise the amount is fixed at once from the current value: 10 percent
            // of 150 adds 15.
            actor_.effects.abilityPercentSeids[seid_] = v_[0];
        } else {
            add(code, actor_.GetCurNumOfType(code) * v_[0] / 100);
        }
    };
    // Levels are one-based and held within the list: with 5, 8 and 12, level 0 gives 5, level 2
    // gives 8 and level 9 gives 12.
    const auto valueForLevel = [&] { return v_[std::min(std::max(level_, 1), v_.size()) - 1]; };

    switch (type_) {
        using enum Effect;
        case ItemPower:
        case Power: add(AbilityCode::Power, v_[0]); break;
        case ItemIntelligence:
        case Intelligence: add(AbilityCode::Intelligence, v_[0]); break;
        case ItemDefence:
        case Defence: add(AbilityCode::Defence, v_[0]); break;
        case ItemExplosion:
        case Explosion: add(AbilityCode::Burst, v_[0]); break;
        case ItemFortune:
        case Fortune: add(AbilityCode::Fortune, v_[0]); break;
        case ItemMovement:
        case Movement: add(AbilityCode::Movement, v_[0]); break;
        case ItemHp:
        case Hp: add(AbilityCode::Hp, v_[0]); break;
        case ItemMp:
        case Mp: addMp(v_[0], false); break;

        case PowerPercent: addPercent(AbilityCode::Power); break;
        case IntelligencePercent: addPercent(AbilityCode::Intelligence); break;
        case DefencePercent: addPercent(AbilityCode::Defence); break;
        case ExplosionPercent: addPercent(AbilityCode::Burst); break;
        case FortunePercent: addPercent(AbilityCode::Fortune); break;
        case HpPercent: {
            const int64_t of = modConst->HP_CALC_ADDED == 1 ? actor_.GetBaseHp() : actor_.getTotalHP();
            // The 64-bit product keeps high HP from overflowing before the division.
            actor_.SetGoodsAddHp(-1, of * v_[0] / 100);
            break;
        }
        case MpPercent: addMp(static_cast<int>(int64_t{actor_.GetBaseMp()} * v_[0] / 100), true); break;

        case DefenceFromIntelligence: add(AbilityCode::Defence, actor_.GetCurIntellegence() * v_[0] / 100); break;
        case PowerFromIntelligence: add(AbilityCode::Power, actor_.GetCurIntellegence() * v_[0] / 100); break;
        case IntelligenceByItemLevel: add(AbilityCode::Intelligence, valueForLevel()); break;
        case DefenceByItemLevel: add(AbilityCode::Defence, valueForLevel()); break;
        // The numbers are source, target and percent: a source of 200 at 15 percent adds 30 to the
        // target.
        case ConvertAbility: add(v_[1], int64_t{actor_.GetCurNumOfType(v_[0])} * v_[2] / 100); break;
        case AbilityFromMovement: {
            enum { kOfJob, kOfItems, kOfBoth };
            const int mode = v_[0];
            const int movement = (mode == kOfJob || mode == kOfBoth ? actor_.jobMovement() : 0) +
                                 (mode == kOfItems || mode == kOfBoth ? actor_.GetGoodsAddSpeed() : 0);
            add(v_[1], movement * v_[2]);
            break;
        }
        case GrowthByDefeats:
            actor_.lasting.growthAbilityCode = v_[0];
            actor_.lasting.seid440Value1 = v_[1];
            actor_.lasting.seid440Value2 = v_[2];
            // The growth settings are stored for any code, but the growth gathered so far is added
            // only for the five abilities from Power to Fortune.
            if (v_[0] >= AbilityCode::Power && v_[0] <= AbilityCode::Fortune) add(v_[0], actor_.growthAccumulated);
            break;
        default: return false;
    }
    return true;
}

/// An equipment slot remembers the largest bonus it has given; with `everyItemRemembers` so do consumed items and
/// suits.
void EffectApplication::addMp(int amount, bool everyItemRemembers) {
    if (modConst->MP_CALC_ADDED == 1) {
        actor_.SetGoodsAddMp(-1, amount);
        if (modConst->MP_CALC_REFRESH == 0) actor_.SetCurMp(actor_.getTotalMP());
        return;
    }

    // Whether MP is full must be tested before the bonus is written below, since that can move the
    // total.
    if (actor_.GetCurMp() == actor_.getTotalMP()) actor_.SetCurMp(-1, amount);
    const bool equipped = source_ == SEID_TYPE::Weapon || source_ == SEID_TYPE::Coat || source_ == SEID_TYPE::Assist;
    if (equipped || (everyItemRemembers && (source_ == SEID_TYPE::Consumed || source_ == SEID_TYPE::Suit))) {
        const int slot = static_cast<int>(source_);
        // A smaller bonus does not replace a larger one from the same slot: after 30, an amount of
        // 20 still writes 30.
        const int largest = std::max(actor_.GetGoodsTempAddMp(slot), amount);
        actor_.SetGoodsTempAddMp(slot, largest);
        actor_.SetGoodsAddMp(-1, largest);
    } else {
        actor_.SetGoodsAddMp(amount);
    }
    // Runs last, so current MP does not stay above the total that results from the new bonus.
    if (actor_.GetCurMp() > actor_.getTotalMP()) actor_.SetCurMp(actor_.getTotalMP());
}
