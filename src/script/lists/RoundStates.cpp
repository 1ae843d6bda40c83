// The start of a round: states that come, wear off and spread.
#include <algorithm>
#include <set>

#include "data/ChessData.h"
#include "data/codes/AbilityCode.h"
#include "script/lists/ListWriter.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "state/general/RangeKind.h"

namespace lists {
namespace {

// Slots index `buffRounds`, records are keys of the buff table, and the two numberings differ:
// weakness counts its rounds in slot 13 but finds its chance and minimum under record 18.
constexpr int kCounterSlots = 25, kWeaknessSlot = 13, kWeaknessRecord = 18;
// A counter is at least 1 once it has been raised, so a minimum of -1 holds nothing back.
constexpr int kNoMinimum = -1, kStepMinimum = 3;

/// An ability that can be raised and lowered. `place` orders its rows of the buff table and its auras.
struct Step {
    // The raised state of an ability uses the buff record `place`, the lowered one `kStepCount +
    // place`. For the second row, with place 2, these are records 2 and 8, while its rounds are
    // counted in slots 7 and 1.
    int place, loweredSlot, raisedSlot;
    int32_t EffectValues::*raisedEachRound;
};
// The rows stand in the order of the ability index, which is also what `stepOf` and `moveStep`
// take, so they can't be sorted by `place`. The slots must stay distinct and leave out 0, where
// `EstimateBuff_RoundNum` keeps the battle's number.
constexpr Step kSteps[] = {
    {0, 12, 6, &EffectValues::seid246Value}, {2, 1, 7, &EffectValues::seid247Value},
    {1, 2, 8, &EffectValues::seid248Value},  {3, 3, 9, &EffectValues::seid249Value},
    {4, 4, 10, &EffectValues::seid250Value}, {5, 5, 11, &EffectValues::seid251Value},
};
constexpr int kStepCount = std::size(kSteps);

// Below zero the ability is lowered, above zero it is raised.
int stepOf(const HistoryActor& general, int ability) {
    return general.getStateS8(AbilityCode::fromIndex(ability));
}

class RoundStates {
public:
    RoundStates(ListWriter writer, HistoryActor& subject) : out(writer), general(subject) {}

    void write() {
        // This must come first: the later steps read the two chances and `cured` from the fields
        // that it fills.
        workOutChances();
        countDownDoom();
        // It has to run before the first `wearsOff`, since it makes `buffRounds` long enough to be
        // indexed and clears the counters of states that have gone.
        EstimateBuff_RoundNum(&general);
        general.turn.afterActionSkillsQueued = 0;
        catchRecurringStates();
        recoverFromAilments();
        endHealingBan();
        recoverLoweredSteps();
        expireRaisedSteps();
        expireWeakness();
        applyAbilityAuras();
        // These raises follow the expiry steps, so a raise granted now isn't put to the expiry
        // draw until the next round.
        for (int ability = 0; ability < kStepCount; ++ability)
            if (general.effects.*kSteps[ability].raisedEachRound) out.moveStep(general, ability, StateChange::kRaise);
        applyStateAuras();
    }

private:
    void workOutChances() {
        const int fortune = general.GetCurFortune() + general.GetGoodsAddFortune();
        // A better fortune speeds recovery and keeps raised abilities longer. A fortune of 50 at
        // step 0 gives 100 * 50 / 500 = 10, so recovery has 10 and expiry 20. At step 1 with a
        // fortune of 100 the luck is 26, and expiry, at 4, is lifted to 5.
        const int luck = (30 * stepOf(general, AbilityIndex::Fortune) + 100) * fortune / 500;
        recoveryChance = std::clamp(luck, 5, 50);
        expiryChance = std::clamp(30 - luck, 5, 50);
        cured = general.effects.seid3Value != 0 ||
                std::ranges::any_of(history->getLandAttr(general.x, general.y)->seid, [](int seid) {
                    return qvData->dicSeid.rowOrEmpty(seid).type == static_cast<int>(Effect::CureEachRound);
                });
    }

    void countDownDoom() {
        constexpr int kLastRound = 3;
        // Zero means no doom. A countdown of 1 becomes 2 at the first opening and 3 at the second;
        // the third opening clears it and takes all the current hit points.
        int32_t& doom = general.states.doomCountdown;
        if (doom == kLastRound) {
            doom = 0;
            out.changePoints(general, -general.GetCurHp());
        } else if (doom > 0 && doom < kLastRound) {
            ++doom;
        }
    }

    void catchRecurringStates() {
        const auto afflict = [&](int listed, int first, int last, int all, int immunity) {
            for (int code = first; code <= last; ++code) {
                // An entry may name a single code or the value for the whole group, and immunity
                // is matched in the same two ways. Codes outside the range given fall through,
                // which is why both calls below can be made with the same entry.
                if ((listed != code && listed != all) || immunity == code || immunity == all) continue;
                // The state is set to -1, not lowered by one, so an ability that was raised ends
                // up lowered.
                general.setStateS8(code, -1);
                justCaught.insert(code);
            }
        };
        for (const auto& [code, chance] : general.effects.seid527Map) {
            // One draw decides the whole entry: where it names a group, all the states to which
            // the general isn't immune come together.
            if (roll() >= chance) continue;
            afflict(code, StateCode::Blind, StateCode::HealReversal, StateCode::AllAbnormal,
                    general.effects.stateImmunity);
            afflict(code, AbilityCode::Power, AbilityCode::Movement, AbilityCode::All,
                    general.effects.abilityDebuffImmunity);
        }
    }

    /// Counts a round of a state and draws for its end. The buff table overrides the chance and the minimum.
    bool wearsOff(int slot, int record, int chance, int minimum, bool certain = false, bool forced = false) {
        // A record replaces the caller's minimum outright, even `kNoMinimum`, while a probability
        // of -1 leaves the caller's chance in force.
        if (const BuffInfo* buff = qvData->dicBuff.find(record)) {
            if (buff->probability != -1) chance = buff->probability;
            minimum = buff->round;
        }
        // The draw stands before `certain`, so it is made even when its outcome doesn't matter.
        // Swapping the two would change how many numbers are drawn.
        const bool lucky = roll() < chance || certain;
        // The counter goes up whatever the draw says. With a minimum of 3, rounds one and two
        // can't end the state, and from the third on a lucky draw does. `certain` replaces luck
        // but not the minimum; `forced` overrides both.
        const bool ends = (++general.buffRounds[slot] >= minimum && lucky) || forced;
        if (ends) general.buffRounds[slot] = 0;
        return ends;
    }

    /// Nothing but healing takes the poison from a doomed general.
    bool curable(int code) const {
        return general.getStateS8(code) != 0 && (code != StateCode::Poison || general.states.doomCountdown == 0);
    }

    void recoverFromAilments() {
        for (const auto& [code, flag, slot, record] : kAilments) {
            // The order of the tests matters: an ailment that the general doesn't have neither
            // advances its counter nor uses up a draw.
            if (!curable(code) || !wearsOff(slot, record, recoveryChance, kNoMinimum, justCaught.contains(code), cured))
                continue;
            out.cure(general, flag);
            // So that it does no more harm in this round.
            if (code == StateCode::Poison) general.setStateS8(code, 0);
        }
    }

    void endHealingBan() {
        int16_t& rounds = general.buffRounds[kHealingBanSlot];
        // The ban ends without a draw, as soon as its count reaches the table's number of rounds.
        // Here slot and record share one number.
        if (general.states.buff22State == 0 || ++rounds < qvData->dicBuff[kHealingBanSlot].round) return;
        out.cure(general, StateChange::kNoHealing);
        general.setBuffSeidStack(ACTOR_BUFF::HealingBan, 0);
        general.buffRounds[kHealingBanSlot] = 0;
    }

    void recoverLoweredSteps() {
        for (int ability = 0; ability < kStepCount; ++ability) {
            const Step& step = kSteps[ability];
            const bool caught = justCaught.contains(AbilityCode::fromIndex(ability));
            // If the ability is still lowered afterwards, the next recovery must wait out the
            // minimum again, because `wearsOff` has set the counter back to 0.
            if (stepOf(general, ability) < 0 &&
                wearsOff(step.loweredSlot, kStepCount + step.place, recoveryChance, kStepMinimum, caught, cured))
                out.moveStep(general, ability, StateChange::kRaise);
        }
    }

    void expireRaisedSteps() {
        for (int ability = 0; ability < kStepCount; ++ability) {
            const Step& step = kSteps[ability];
            // Neither a cure nor a state caught in this round plays a part here, so a raised step
            // ends by minimum and draw alone.
            if (stepOf(general, ability) > 0 && wearsOff(step.raisedSlot, step.place, expiryChance, kStepMinimum))
                out.moveStep(general, ability, StateChange::kLower);
        }
    }

    void expireWeakness() {
        BattleStates& states = general.states;
        // Weakness has no entry in the list; both of its values are simply cleared in the state.
        if (states.extraAbnormalState > 0 && wearsOff(kWeaknessSlot, kWeaknessRecord, expiryChance, kStepMinimum))
            states.weaknessPercent = states.extraAbnormalState = 0;
    }

    void applyAbilityAuras() {
        const auto apply = [&](Side from, int mode) {
            std::vector<HistoryActor*> casters = history->sideList(from).items();
            out.runner.ChangeRangeRound(static_cast<unsigned char>(general.side), static_cast<int>(casters.size()),
                                        mode, &general, casters.data());
        };
        // Raise and lower are seen from the general: casters of its own camp raise it and those of
        // the other camp lower it, with own and friend counted as one camp.
        const bool enemy = general.side == Side::Enemy;
        apply(Side::Own, enemy ? StateChange::kLower : StateChange::kRaise);
        apply(Side::Friend, enemy ? StateChange::kLower : StateChange::kRaise);
        apply(Side::Enemy, enemy ? StateChange::kRaise : StateChange::kLower);
    }

    void applyStateAuras() {
        StateRangeEffects sums;
        // All sides add to the same totals, so curing and inflicting auras offset each other: sums
        // of 1 and -1 for a state leave it alone.
        for (Side side : {Side::Enemy, Side::Own, Side::Friend}) {
            const bool hostile = (side == Side::Enemy) != (general.side == Side::Enemy);
            for (HistoryActor* caster : history->sideList(side))
                caster->accumulateTotalStateRangeEffects(&sums, hostile, general.x, general.y);
        }
        for (int code = StateCode::Blind; code <= StateCode::Coma; ++code) {
            const int sum = sums.totals[code - StateCode::Blind];
            // Each code from Blind to Coma needs a row in `kAilments`, since the result of the
            // search is used directly.
            const int flag = std::ranges::find(kAilments, code, &Ailment::code)->flag;
            if (sum < 0 && curable(code)) out.cure(general, flag);
            if (sum > 0 && general.getStateS8(code) == 0 && !general.getIsImmunitied(code)) out.inflict(general, flag);
        }
    }

    ListWriter out;
    HistoryActor& general;
    int recoveryChance = 0, expiryChance = 0;
    bool cured = false;        ///< an effect or the land cures whatever the draws
    std::set<int> justCaught;  ///< state codes
};

}  // namespace

void writeRoundStates(ListWriter out, HistoryActor& general) {
    RoundStates(out, general).write();
}

}  // namespace lists

using namespace lists;

void EstimateBuff_RoundNum(HistoryActor* general) {
    auto& rounds = general->buffRounds;
    if (rounds.size() < kCounterSlots) rounds.resize(kCounterSlots);
    // Slot 0 marks the battle to which the counters belong; a different number there wipes them
    // all. The added 1 keeps scene 0 apart from a freshly sized vector, whose slot 0 is zero.
    if (const auto battle = static_cast<int16_t>(history->game_scene + 1); rounds[0] != battle) {
        std::ranges::fill(rounds, 0);
        rounds[0] = battle;
    }
    // A state may have ended by other means than its counter. Clearing the counter then makes the
    // next occurrence start from nothing.
    for (int ability = 0; ability < kStepCount; ++ability)
        if (stepOf(*general, ability) == 0)
            rounds[kSteps[ability].loweredSlot] = rounds[kSteps[ability].raisedSlot] = 0;
    for (const Ailment& ailment : kAilments)
        if (general->getStateS8(ailment.code) == 0) rounds[ailment.counterSlot] = 0;
    if (general->states.extraAbnormalState == 0) rounds[kWeaknessSlot] = 0;
    if (general->states.buff22State == 0 && rounds[kHealingBanSlot] != 0) {
        rounds[kHealingBanSlot] = 0;
        general->setBuffSeidStack(ACTOR_BUFF::HealingBan, 0);
    }
}

// `casters` must hold `count` pointers. Nothing happens unless `side` is the side that the general
// is on now.
void ScriptHandler::ChangeRangeRound(unsigned char side, int count, int mode, HistoryActor* general,
                                     HistoryActor** casters) {
    if (general->side != static_cast<Side>(side)) return;
    const int firstKind = mode == StateChange::kRaise ? RangeKind::RoundAreaOwn : RangeKind::RoundAreaOther;
    for (int i = 0; i < count; ++i) {
        for (int ability = 0; ability < kStepCount; ++ability) {
            // The strength of an aura doesn't matter as long as it is above zero. Each caster
            // moves the ability by a call of its own, so two casters with the same aura move it
            // twice. The range kinds follow `place`, not the ability index.
            if (casters[i]->getTotalRangeEffect(firstKind + kSteps[ability].place, true, general->x, general->y) > 0)
                ListWriter(*this).moveStep(*general, ability, mode);
        }
    }
}
