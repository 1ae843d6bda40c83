/*
 * Computes one of a general's abilities as it counts at this moment. The value starts from growth
 * and items and then passes through states, turn bonuses, situation, surroundings and battle
 * adjustments, each step working on what the previous one left. That part is memoised; the terms
 * after it, among them the opponent's, are applied afresh on every call. The public methods wrap
 * this with an index check, a mirrored ability that bypasses everything, and a final cap.
 */
#include <algorithm>

#include "battle/BattleActor.h"
#include "battle/BattleControler.h"
#include "core/Arithmetic.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/codes/AbilityCode.h"
#include "data/codes/StateCode.h"
#include "platform/engine/system/Random.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "state/general/battle/AbilityMemo.h"

namespace {

using namespace BonusSumming;

const NumberList& numbersOf(int seid) {
    return qvData->dicSeid.rowOrEmpty(seid).special_effe;
}

/// One ability of one general, worked out term by term. Flat and percent terms alternate, so their order matters.
class RealAbility {
public:
    // Keeps references to the actor and his effects, so the object must not outlive him. It is
    // made for one computation and then dropped.
    RealAbility(HistoryActor& actor, int index) : actor_(actor), effects_(actor.effects), index_(index) {}

    int64_t compute(bool withStates, const HistoryActor* opponent) {
        if (const auto kept = AbilityMemo::find(actor_, index_, withStates)) {
            value_ = kept->value;
            // Skips as many random numbers as the full computation drew, so later rolls come out
            // the same with or without the memo. They are noted as idle too, which lets a
            // computation that encloses this one be kept as well.
            engine::Random::discard(kept->draws);
            AbilityMemo::noteIdleDraws(kept->draws);
        } else {
            const uint64_t draws = engine::Random::draws(), idle = AbilityMemo::idle();
            computeUnopposed(withStates);
            const uint64_t drawn = engine::Random::draws() - draws;
            // Keeps the value only if every number drawn was idle. If a single roll could have
            // gone either way, the next call must roll again.
            if (drawn == AbilityMemo::idle() - idle)
                AbilityMemo::keep(actor_, index_, withStates, {value_, static_cast<uint32_t>(drawn)});
        }
        // The memo is looked up by actor, index and states but not by opponent, so the opponent's
        // term has to stay outside the memoised part.
        if (opponent) multiply(-opponent->adjustments.onceAdd[index_]);
        value_ -= actor_.adjustments.battleAdd[index_];
        addStolen();
        addSpeedBonus();

        const bool computerArmy = actor_.side == Side::Friend || actor_.side == Side::Enemy;
        // The call changes value_ as well as answering whether scaling may follow, so it must stay
        // ahead of the percent test. For the Friend and Enemy sides it is not made at all.
        if (!computerArmy && addSkinsAndCodex() && actor_.abilityScalePercent != 0) {
            value_ = actor_.abilityScalePercent * value_ / 100;
        }
        return std::max<int64_t>(value_, 1);
    }

private:
    /// All but the opponent's term and what follows it.
    void computeUnopposed(bool withStates) {
        value_ = grownValue();
        addConsumedItems();
        // A maximum replaces growth and consumed items alike, and the second flag wins when both
        // are set. States and later bonuses still apply on top of it.
        if (effects_.maxAbilityFlag != 0) value_ = actor_.getBasicsMAXAbility();
        if (effects_.maxAbilityFlagNew != 0) value_ = actor_.getBasicsMAXAbilityNew();
        if (withStates) applyState();
        applyTurnBonuses();
        // The situation still counts once the stage is cleared, while the surroundings need a
        // running battle.
        if (history->inBattle() || history->game_state == GameState::StageCleared) applySituation();
        if (history->inBattle()) applySurroundings();
        value_ += actor_.checkActorIsInType516(code(), static_cast<int>(value_));
        applyBattleAdjustments();
    }

    int code() const { return AbilityCode::fromIndex(index_); }
    bool matches(int abilityCode) const { return AbilityCode::matches(abilityCode, index_); }
    // Raises by a percent with one division at the end. It differs from addShare for negative
    // percents: -10 on 55 gives 90 * 55 / 100 = 49 here, but 55 - 5 = 50 there, as the division
    // drops the fraction.
    void scale(int64_t percent) { value_ = (percent + 100) * value_ / 100; }
    void addShare(int percent) { value_ += static_cast<int32_t>(percent * value_ / 100); }
    void multiply(double percent) {
        // Most terms are none; a value that a double holds exactly comes back from times one unchanged.
        constexpr int64_t kExactInDouble = int64_t{1} << 53;
        if (percent == 0 && value_ <= kExactInDouble && value_ >= -kExactInDouble) return;
        // Works in floating point, so fractions of a percent survive until the cast, which
        // saturates instead of overflowing.
        value_ = saturatingCast<int64_t>(static_cast<double>(value_) * (1 + percent / 100));
    }

    int grownValue() const {
        const int base = actor_.baseAbility(index_), level = actor_.GetActorLv();
        const int grade = actor_.jobGrowthGrade(index_);
        const int goods = actor_.goodsAbility(index_), extra = actor_.extraAbility(index_);

        // The first matching rule wins. An override counts only when it beats the job's grade and
        // is used directly as points per level: base 50, level 10, override 4, goods 5 and extra 2
        // give 97.
        if (effects_.growthOverride > grade) return base + effects_.growthOverride * level + goods + extra;
        if (effects_.growthGradeOverride != 0) {
            return base + level * HistoryActor::adjustAbility(effects_.growthGradeOverride, base) + goods;
        }
        if ((modConst->RECALC_ABILITY == 1 && actor_.colorSide == Side::Own) || effects_.recalcAbilityFlag != 0) {
            // calcGoodsAbility takes the second and third ability in swapped order, hence the
            // table.
            constexpr int kGoodsIndex[] = {0, 2, 1, 3, 4};
            const int grown = base + level * HistoryActor::adjustAbility(grade, base);
            return grown + static_cast<int>(actor_.calcGoodsAbility(kGoodsIndex[index_], grown)) + goods + extra;
        }
        return actor_.currentAbility(index_) + goods;
    }

    /// The "seid" list of such an item names the generals that it serves.
    void addConsumedItems() {
        for (const auto& [itemId, count] : history->getConsumeAbilityGoodList()) {
            const GoodAttr* item = qvData->dicItemMap.rowOrEmpty(itemId);
            if (count < 1 || !item) continue;
            for (int number : item->seid) {
                // Generals are listed by id plus one. The bonus is a percent of the stored
                // ability, not of the running value, so items do not compound: 120 with power 5
                // and count 2 gains 12. A general listed twice gains twice.
                if (number == actor_.actorId + 1) value_ += actor_.currentAbility(index_) * item->power * count / 100;
            }
        }
    }

    void applyState() {
        constexpr int kWeakenedPercent = 70;
        const int state = actor_.states.abilityState[index_];
        const int percent = history->getFiveAbilityBuffEffect(state);
        // Burst and the abilities after it weaken one tier earlier than the others.
        const int weakensFrom = index_ >= AbilityIndex::Burst ? 2 : 3;
        if (actor_.states.abilityStateTier < weakensFrom) {
            // Below that tier only the ability's own state counts. From the tier on, a raised
            // state has no branch and leaves the value as it is, so the raise is lost but nothing
            // is cut.
            scale(percent);
        } else if (state == 0) {
            value_ = kWeakenedPercent * value_ / 100;
        } else if (state < 0) {
            // Both percents share one division, which avoids rounding twice: percent -20 on 200
            // gives 80 * 200 * 70 / 10000 = 112.
            value_ = (percent + 100) * value_ * kWeakenedPercent / 10000;
        }
    }

    void applyTurnBonuses() {
        if (actor_.side < Side::Own || actor_.side > Side::Enemy) return;
        struct Kind {
            int16_t EffectValues::*seid;
            int marker;  ///< the effect's first number
            SEID_EFFECT_FLAG flag;
            int onOwnTurn, otherwise;  ///< the ability that is raised
        };
        using namespace AbilityIndex;
        // Outside the general's own turn the first two kinds both raise Defence, so their percents
        // compound when he has both.
        static constexpr Kind kKinds[] = {
            {&EffectValues::turnBonusSeid, 666, SEID_EFFECT_FLAG::BestTurnBonusPower, Power, Defence},
            {&EffectValues::turnBonusSeid2, 667, SEID_EFFECT_FLAG::BestTurnBonusIntelligence, Intelligence, Defence},
            {&EffectValues::turnBonusSeid3, 668, SEID_EFFECT_FLAG::BestTurnBonusExplosion, Burst, Burst},
        };
        const bool ownTurn = history->getCurActionSide() == actor_.side;
        const auto raises = [&](const Kind& kind) { return index_ == (ownTurn ? kind.onOwnTurn : kind.otherwise); };

        for (const Kind& kind : kKinds) {
            const int seid = effects_.*kind.seid;
            // The effect's first number must equal the marker of its kind; otherwise the effect is
            // ignored.
            if (seid == 0 || !raises(kind) || numbersOf(seid)[0] != kind.marker) continue;
            scale(kind.onOwnTurn == Power ? powerTurnBonus(ownTurn) : numbersOf(seid)[ownTurn ? 1 : 2]);
        }
        for (const Kind& kind : kKinds) {
            // These bonuses come on top of the first loop: 20 percent there and 10 here turn 100
            // into 120 and then 132.
            if (raises(kind) && effects_.flag(kind.flag) > 0) scale(effects_.flag(kind.flag, ownTurn ? 0 : 1));
        }
    }

    int powerTurnBonus(bool ownTurn) const {
        const int summing = modConst->SEID_CAN_SUM, position = ownTurn ? 1 : 2;
        if (summing != kBestPerAbility && summing != kEachCounts) return numbersOf(effects_.turnBonusSeid)[position];
        // When the best per ability counts, the sum starts from totals gathered beforehand; when
        // each effect counts, it starts from 0. The listed effects are added in both modes.
        int sum = summing == kEachCounts ? 0 : ownTurn ? effects_.turnBonusSumOwn : effects_.turnBonusSumOther;
        for (const auto& [seid, unused] : effects_.turnBonusSeids) sum += numbersOf(seid)[position];
        return sum;
    }

    /// The percent that the effects of one summable type give this ability.
    int summedPercent(int seid, const ActorEffects::ValueMap& sums) const {
        const int summing = modConst->SEID_CAN_SUM;
        if (summing == kLastCounts || summing == kBestCounts)
            return matches(numbersOf(seid)[0]) ? numbersOf(seid)[1] : 0;
        if (summing != kBestPerAbility && summing != kEachCounts) return 0;
        int sum = 0;
        for (const auto& [key, percent] : sums) {
            // The keys of sums depend on the mode: with kEachCounts a key is an effect whose first
            // number names the ability, with kBestPerAbility it is the ability code itself.
            if (matches(summing == kEachCounts ? numbersOf(key)[0] : key)) sum += percent;
        }
        return sum;
    }

    void applySituation() {
        if (effects_.isolatedBonusSeid != 0 && actor_.SeparateState()) {
            const int percent = summedPercent(effects_.isolatedBonusSeid, effects_.isolatedBonusSums);
            if (modConst->SEID_CAN_SUM == kEachCounts) {
                value_ += percent * value_ / 100;
            } else {
                scale(percent);
            }
        }
        const int64_t hp = actor_.GetCurHp(), maxHp = actor_.getTotalHP();
        if (effects_.woundedBonusSeid >= 1 && hp >= 1 && hp < maxHp) {
            // The bonus grows with the share of HP lost. At 60 of 200 HP, 70 percent is lost, and
            // a bonus of 50 becomes 35. The test above rules out a zero maximum and a general
            // without HP.
            const int64_t lostPercent = (maxHp - hp) * 100 / maxHp;
            scale(lostPercent * summedPercent(effects_.woundedBonusSeid, effects_.woundedBonusSums) / 100);
        }
    }

    void applySurroundings() {
        // Auras take their percent from the value reached so far, so this must run before the path
        // and crowd bonuses if they are to build on it.
        value_ += actor_.addRealAbility(index_, static_cast<int>(value_));

        for (const PathBonusRecord& path : effects_.pathBonusRecords) {
            const int steps = stepsWalked();
            if (steps <= 0 || !matches(path.abiType)) continue;
            const int percent = divideOrZero(steps * path.value, path.range);
            // The bonus is value percent per range steps: 5 steps with value 6 and range 2 give
            // 15. A max of 0 means no limit, whereas the crowd bonus below always applies its max.
            addShare(path.max != 0 ? std::min(percent, path.max) : percent);
        }
        if (const auto& crowd = effects_.crowdBonusRecord; crowd && matches(crowd->type)) {
            addShare(std::min(actor_.checkActorNumberAround(crowd->seidtype, crowd->area) * crowd->value, crowd->max));
        }
    }

    int stepsWalked() const {
        // Looks up the general's present cell in the shared move list. If the cell is not in it,
        // no steps count and path bonuses are skipped.
        for (const MovePath& path : BattleActor::moveList) {
            if (path.cell == DPoint(actor_.x, actor_.y)) return static_cast<int>(path.steps.size());
        }
        return 0;
    }

    void applyBattleAdjustments() {
        const AbilityAdjustments& gathered = actor_.adjustments;
        // The value is raised to 1 before the cut and held at 0 after it, so a cut of 50 on 30
        // leaves 0 and a flat growth of 10 then gives 10. Flat growth is therefore never eaten by
        // an excess cut.
        value_ = std::max<int64_t>(std::max<int64_t>(value_, 1) - gathered.abilityCutFlat[index_], 0);
        value_ += gathered.roundGrowthFlat[index_];
        value_ += gathered.revengeFlat[index_];

        value_ += bonusInStates(effects_.seid476, &HistoryActor::handleDebuffBravelyAttack);
        multiply(bonusInStates(effects_.seid475, &HistoryActor::handleDebuffBravelyAttack));
        value_ += bonusInStates(effects_.seid502, &HistoryActor::handleDebuffBravelyAttack2);
        multiply(bonusInStates(effects_.seid501, &HistoryActor::handleDebuffBravelyAttack2));

        // The percents compound in turn: a cut of 50 and a gain of 50 turn 200 into 100 and then
        // 150.
        multiply(-gathered.abilityCutPercent[index_]);
        multiply(gathered.abilityGainPercent[index_]);
        multiply(gathered.roundGrowthPercent[index_]);
        multiply(gathered.revengePercent[index_]);
    }

    bool suffers(int stateCode) const {
        for (int state = StateCode::Blind; state <= StateCode::HealReversal; ++state) {
            // AllAbnormal is met by any one state in the range; other codes need their own state
            // to be active.
            if ((stateCode == state || stateCode == StateCode::AllAbnormal) && actor_.getStateS8(state) != 0)
                return true;
        }
        return false;
    }

    int bonusInStates(const EffectTriples& triples, decltype(&HistoryActor::handleDebuffBravelyAttack) fold) const {
        if (triples.id == 0) return 0;
        std::array<int, AbilityIndex::kCount> each{};
        int all = 0;
        for (const auto& [state, ability, amount] : triples.entries) {
            // The entries of active states go through the given fold, which works on one figure
            // per ability and one for all. The result joins this ability's figure with the common
            // one.
            if (suffers(state))
                (actor_.*fold)(state, ability, amount, each[0], each[1], each[2], each[3], each[4], all);
        }
        return each[index_] + all;
    }

    void addStolen() {
        for (const StolenSeidParam& theft : effects_.stolenSeids) {
            if (theft.rounds <= 0 || theft.property != code()) continue;
            for (const ActorIDValueMap& loot : actor_.stolenValues) {
                // A theft is matched to its loot by effect number, and counts only while rounds
                // remain and it concerns this ability. All loot with that number is added.
                if (loot.seidId == theft.seid) value_ += loot.value;
            }
        }
    }

    void addSpeedBonus() {
        enum { kOfJob, kOfItems, kOfBoth };
        if (effects_.speedBonusSeid == 0) return;
        const NumberList& v = numbersOf(effects_.speedBonusSeid);
        // The first number chooses the source of movement, the second the ability and the third
        // the points per step. Job movement 6 and items 2 with a factor of 3 add 24 in the mode
        // kOfBoth.
        const int movement = (v[0] == kOfJob || v[0] == kOfBoth ? actor_.jobMovement() : 0) +
                             (v[0] == kOfItems || v[0] == kOfBoth ? actor_.GetGoodsAddSpeed() : 0);
        if (matches(v[1])) value_ += movement * v[2];
    }

    /// False when a 0 in the list of skins has ended the whole computation.
    bool addSkinsAndCodex() {
        // With skins banned the codex bonus is skipped too, but the result is true, so the percent
        // scaling still takes place.
        if (HistoryActor::skinsBanned()) return true;
        for (int number : BattleControler::ownDicSkinGoods) {
            // Numbers are one-based, which leaves 0 free as an end mark. Skins already added stay
            // in the value, while the codex and the scaling are left out.
            if (number == 0) return false;
            const HeroSkin& skin = qvData->heroSkin[number - 1];
            const int times = skin.type == ActorSkin::kWorksUnworn ? actor_.timesNamedBy(skin) : actor_.wearsSkin(skin);
            // This set is added for each listed skin, whoever wears it. The next one is multiplied
            // by how often the skin applies to this general, which can be 0.
            value_ += AbilityValues{skin.qdatk, skin.qddef, skin.qdints, skin.qdburst, skin.qdfortune}[index_];
            value_ += times * AbilityValues{skin.atk, skin.def, skin.ints, skin.burst, skin.fortune}[index_];
        }
        const auto& codex = qvData->illustrateAbilityAdds;
        if (const auto bonus = codex.find(index_); bonus != codex.end()) value_ += bonus->second;
        return true;
    }

    HistoryActor& actor_;
    const ActorEffects& effects_;
    const int index_;
    // 64 bits wide because percent steps multiply before they divide.
    int64_t value_ = 0;
};

}  // namespace

int HistoryActor::getRealAbility(int index, bool withStates, HistoryActor* opponent) {
    return getRealAbilityWithLimit(index, withStates, opponent);
}

int HistoryActor::getRealAbilityWithLimit(int index, bool withStates, HistoryActor* opponent) {
    int64_t value = getRealAbilityPure(index, withStates, opponent);
    const IntMap limits = getLimitConfig();
    // A limit can only lower the value, and it holds for mirrored abilities as well.
    if (const auto cap = limits.find(index); cap != limits.end()) value = std::min<int64_t>(value, cap->second);
    return saturatingCast<int>(value);
}

int64_t HistoryActor::getRealAbilityPure(int index, bool withStates, HistoryActor* opponent) {
    // An index out of range gives 1, the same floor that compute applies.
    if (index < 0 || index >= AbilityValues::kCount) return 1;
    if (mirrorAbility(index) > 0) return mirrorAbility(index);
    // A defence this high can only have been tampered with.
    if (modConst->EDITION_UNCAPPED == 0 && GetCurDefence() > modConst->MAX_ABILITY_NUM) InitAbility(false);
    return RealAbility(*this, index).compute(withStates, opponent);
}
