// What the effect of a skill is worth under the newer rules.

#include <algorithm>
#include <cstdlib>

#include "battle/ai/BattleAI.h"
#include "battle/ai/choice/ClassCode.h"
#include "data/codes/SkillKind.h"

using namespace SkillKind;

namespace {

// The values index `abilityState` and are passed to `currentAbility`, so their order has to match
// both.
enum Ability { kAttack, kIntelligence, kDefence, kBurst, kFortune };
// The signs matter: `abilityPoints` multiplies them with the current state to see whether both
// point the same way.
enum Shift { kLower = -1, kRaise = 1 };

/// The kinds below `DrainMp` do nothing but damage.
bool onlyChangesHp(int kind) {
    // The first test relies on the numeric order of the kinds: a new kind numbered below `DrainMp`
    // would be valued by its HP alone and never reach the switch in `Worth::count`.
    return kind < DrainMp || kind == DrainHp || kind == SmallHeal || kind == LargeHeal || kind == HealByIntelligence ||
           kind == FixedDamage;
}

/// A general that holds its ground saves these for later.
bool isMarchingBuff(int kind) {
    return kind >= RaiseBurst && kind <= RaiseDefence;
}

// Decides only whether a skill can be marked as `selfBuff`; it has no part in the worth itself.
bool isSupport(int kind) {
    return kind == CureAll || isMarchingBuff(kind) || (kind >= RaiseAttack2 && kind <= RaiseAll) ||
           kind == RaiseDefence2 || kind == RaiseBurst2;
}

/// The HP that really change hands.
int64_t effectiveAmount(const ActionSingleGain& outcome) {
    // Healing counts up to the missing HP and damage up to the HP left. At 80 of 100 HP a heal of
    // 50 yields 20, and at 30 HP a blow of 50 yields 30. The result carries no sign, so damage and
    // healing add up alike.
    const HistoryActor& general = *outcome.general;
    if (outcome.hpChange > 0) return std::min(outcome.hpChange, general.getTotalHP() - general.GetCurHp());
    return outcome.hpChange < 0 ? std::min(-outcome.hpChange, general.GetCurHp()) : 0;
}

/// Nothing when the ability is already shifted that way.
int abilityPoints(const HistoryActor& general, Ability ability, Shift shift) {
    // A state of the opposite sign still counts in full: raising an ability that is lowered gives
    // -1 * 1, which is not above 0. An ability of 200 then yields 60 points.
    return general.states.abilityState[ability] * shift > 0 ? 0 : general.currentAbility(ability) * 30 / 100;
}

/// Of what the general's class fights with.
int offencePoints(const HistoryActor& general, Shift shift) {
    const int code = choice::classCode(general);
    const int attack = abilityPoints(general, kAttack, shift);
    const int intelligence = abilityPoints(general, kIntelligence, shift);
    // A caster counts by intelligence alone, an all-round class by the sum of both, and every
    // other class by attack.
    return code == choice::kCasterClass     ? intelligence
           : code == choice::kAllRoundClass ? intelligence + attack
                                            : attack;
}

int curedAilments(const ActionSingleGain& o) {
    const BattleStates& s = o.general->states;
    // Each pair holds the present state and the change that the outcome brings. An ailment counts
    // when the state is not 0 and the change is exactly 1, so curing something the general does
    // not have earns nothing.
    const std::pair<int, int> ailments[] = {
        {s.state934, o.paralysisChange},          {s.state933, o.poisonChange},       {s.state932, o.confusionChange},
        {s.state935, o.spellSealChange},          {s.state931, o.blindnessChange},    {s.state936, o.comaChange},
        {s.extraAbnormalState, o.weaknessChange}, {s.state937, o.healReversalChange}, {s.buff21State, o.state957Change},
        {s.buff23State, o.state959Change}};
    return static_cast<int>(std::ranges::count_if(ailments, [](auto a) { return a.first != 0 && a.second == 1; }));
}

// Call `count` for each outcome and then `finish` once. HP and ailments go straight into `value`,
// while MP and abilities gather in `points`, because their divisor and deduction apply once to the
// total and not to each general.
struct Worth {
    void count(int kind, const ActionSingleGain& outcome) {
        const HistoryActor& g = *outcome.general;
        const BattleStates& states = g.states;
        const int64_t hp = effectiveAmount(outcome);
        if (onlyChangesHp(kind)) return add(hp);
        switch (kind) {
            // An ailment that the general already has adds nothing beyond the damage. With 40 HP
            // of damage, confusion is worth 380 on a general that is not yet confused and 40 on
            // one that is.
            case Confuse: return add(states.has(StateCode::Confusion) ? hp : 2 * hp + 300);
            case Poison: return add(states.has(StateCode::Poison) ? hp : hp + 25);
            case Paralyse: return add(states.has(StateCode::Paralysis) ? hp : 2 * hp + 25);
            case Blind: return add(states.state931 < 0 ? hp : 2 * hp + 25);
            case Coma: return add(states.state936 < 0 ? hp : 2 * hp + 25);
            case SealSpells:
                // Against a class other than the caster the whole outcome counts 0, its damage
                // included.
                return add(choice::classCode(g) != choice::kCasterClass ? 0
                           : states.has(StateCode::SpellSeal)           ? hp
                                                                        : hp + 15);
            case CureAll: return add(25 * curedAilments(outcome));
            case DrainMp: points += std::abs(outcome.mpChange); break;
            case LowerBurst: points += abilityPoints(g, kBurst, kLower); break;
            case LowerFortune: points += abilityPoints(g, kFortune, kLower); break;
            case LowerAttack: points += offencePoints(g, kLower); break;
            case LowerDefence: points += abilityPoints(g, kDefence, kLower); break;
            case RaiseBurst:
            case RaiseBurst2: points += abilityPoints(g, kBurst, kRaise); break;
            case RaiseFortune:
            case RaiseFortune2: points = abilityPoints(g, kFortune, kRaise); break;  // only the last general counts
            case RaiseAttack:
            case RaiseAttack2: points += offencePoints(g, kRaise); break;
            case RaiseDefence:
            case RaiseDefence2: points += abilityPoints(g, kDefence, kRaise); break;
            case RaiseAll:
                // For a class that fights with attack and has 100 in every ability, this gathers 4
                // * 30 = 120 points when nothing is raised yet. `finish` turns them into 120 / 8 -
                // 25 = -10, so one such general does not make the skill worthwhile.
                points += offencePoints(g, kRaise);
                for (const Ability ability : {kDefence, kBurst, kFortune}) points += abilityPoints(g, ability, kRaise);
                break;
        }
    }

    void finish(int kind, const ActionSingleGain& last) {
        switch (kind) {
            // Draining pays off above 30 MP in total: 50 gives 20 and 10 gives -20. Exactly 30
            // gives 1 instead of 0.
            case DrainMp: return add(points == 30 ? 1 : points - 30);
            case LowerBurst:
            case LowerFortune:
            case LowerAttack:
            // No test for 0 here, unlike the raising kinds below: lowering what is already lowered
            // on every target is worth -25, not 0.
            case LowerDefence: return addPoints(3);
            case RaiseBurst:
            case RaiseFortune:
            case RaiseBurst2:
            case RaiseFortune2: return points != 0 ? addPoints(10) : void();
            case RaiseAttack:
            case RaiseDefence:
            case RaiseAttack2:
            case RaiseAll:
            case RaiseDefence2: return points != 0 ? addPoints(8) : void();
            case RestoreMp: {
                const HistoryActor& general = *last.general;
                // `count` has no case for this kind, so the last general alone decides. With 5 of
                // 100 MP and a gain of 20, the MP stay below the total (-24) and were under a
                // tenth of it (+1), which makes -23.
                if (general.GetCurMp() + last.mpChange < general.getTotalMP()) add(-24);
                if (general.GetCurMp() < general.getTotalMP() / 10) add(1);
            }
        }
    }

    void add(int64_t amount) { value += static_cast<float>(amount); }

    /// A result of 0 would read as "no effect", so it becomes 1.
    void addPoints(int divisor) {
        // The division drops the remainder before 25 is taken off: 77 points with a divisor of 3
        // give 25 - 25 = 0, and so 1.
        const int amount = points / divisor - 25;
        add(amount == 0 ? 1 : amount);
    }

    float value = 0;
    int points = 0;
};

}  // namespace

float BattleAI::GetMostGainSkillEffectValue(ActionGain* gain) {
    // The check for an empty list also protects the call of `back()` further down.
    if (!gain->skill || gain->gains.empty()) return 0;
    const int kind = gain->skill->seid;
    Worth worth;
    // When the loop is skipped `points` stays 0, and `finish` leaves the worth of a raising kind
    // without points at 0.
    if (!isMarchingBuff(kind) || actor->aiMode != AiMode::Hold)
        for (const ActionSingleGain& outcome : gain->gains) worth.count(kind, outcome);
    worth.finish(kind, gain->gains.back());
    // Set only when the actor is the sole general affected, and independently of the worth, so
    // also for a general that holds its ground.
    if (isSupport(kind) && gain->gains.size() == 1 && gain->firstTarget() == actor) gain->selfBuff = 1;
    return worth.value;
}
