/*
 * Works out the victims of one weapon attack and the damage to each. buildAttack empties the gain
 * and lets Attack fill it in passes: the hit pattern, then either the comrades around the victims
 * or a line behind the target, then the extra splash. The order matters, because later passes read
 * the outcomes already in the gain to find neighbours and to avoid striking somebody twice. Damage
 * is a negative HP change throughout, and tally turns it into a positive total.
 */
#include <algorithm>
#include <cstdlib>

#include "battle/BattleActor.h"
#include "battle/BattleControler.h"
#include "battle/ai/Field.h"
#include "battle/ai/candidates/Builders.h"
#include "battle/ai/outcome/Calculators.h"
#include "data/ModConst.h"

using namespace field;

namespace candidates {
namespace {

constexpr int kAnnihilationShare = 60;

/// Cells struck, the aimed one included, by the special count of a hit pattern.
int lineLength(int count) {
    // A count without a row gives 0, and hitLine then does nothing. The row of 100 cells is cut
    // short by the map edge.
    constexpr std::pair<int, int> kLines[] = {{-4, 3},  {-3, 6},  {-6, 2},  {-8, 4},
                                              {-17, 7}, {-18, 8}, {-19, 9}, {-100, 100}};
    const auto line = std::ranges::find(kLines, count, &std::pair<int, int>::first);
    return line == std::end(kLines) ? 0 : line->second;
}

// Multiplies before dividing, and the division drops the fraction: a change of -7 at 60 percent is
// -420 / 100, so -4.
void scale(ActionSingleGain& outcome, int percent) {
    outcome.hpChange = outcome.hpChange * percent / 100;
    outcome.mpChange = outcome.mpChange * percent / 100;
}

// Needed after scaling, because share can fall below zero when the guard is large: -50 at -20
// percent becomes +10, which is cut to 0 here. The MP change is left alone.
void forbidHealing(ActionSingleGain& outcome) {
    outcome.hpChange = std::min<int64_t>(outcome.hpChange, 0);
}

struct Attack {
    void hitPattern(const HitType& pattern) {
        // Stays set until a victim is found, so an empty first cell hands the full blow to the
        // next one in the pattern.
        bool main = true;
        for (const HitType::Offset& offset : offsets(pattern)) {
            const DPoint cell = moved(gain.targetCell, offset);
            HistoryActor* victim = onMap(cell) ? opponentAt(attacker, cell) : nullptr;
            if (!victim) continue;
            ActionSingleGain outcome = strike(victim);
            countKill(gain, outcome);
            if (!main) glance(outcome, modConst->EDITION_WEAK_SPLASH ? 60 : 80, victim);
            addHit(outcome, std::exchange(main, false));
        }
    }

    // Steps away from the attacker, starting on the aimed cell itself. Empty cells are passed
    // over, so the first victim met takes the blow unscaled even if it stands further back, but
    // only one on the aimed cell sets mainDamage.
    void hitLine(int length) {
        const DPoint away = direction(gain.actCell, gain.targetCell);
        bool first = true;
        for (int step = 0; step < length; ++step) {
            const DPoint cell = moved(gain.targetCell, away, step);
            if (!onMap(cell)) return;
            HistoryActor* victim = opponentAt(attacker, cell);
            if (!victim) continue;
            ActionSingleGain outcome = strike(victim);
            if (!std::exchange(first, false)) scale(outcome, share(100, victim));
            forbidHealing(outcome);
            countKill(gain, outcome);
            addHit(outcome, step == 0);
        }
    }

    /// The comrades beside each victim, where they also stand beside the attacker.
    void TotalAnnihilation() {
        constexpr DPoint kBeside[] = {{1, 0}, {-1, 0}, {0, -1}, {0, 1}};
        // The count is taken before the loop because tally appends to the same list. Comrades
        // added here therefore don't spread the attack to their own neighbours.
        for (int i = 0, victims = gain.gains.size(); i < victims; ++i) {
            const HistoryActor* victim = gain.gains[i].general;
            for (const DPoint step : kBeside) {
                const DPoint cell = moved(cellOf(victim), step);
                HistoryActor* comrade = onMap(cell) ? comradeAt(victim, cell) : nullptr;
                // Diagonals count as near. With the attacker on (3,3) and a victim on (4,3),
                // comrades on (4,2) and (4,4) qualify, but one on (5,3) does not.
                const bool near = std::abs(cell.x - attacker->x) <= 1 && std::abs(cell.y - attacker->y) <= 1;
                // Two victims can share a neighbour; affects keeps that comrade from being struck
                // twice.
                if (!comrade || !near || gain.affects(comrade)) continue;
                ActionSingleGain outcome = strike(comrade);
                countKill(gain, outcome);
                glance(outcome, kAnnihilationShare, victim);
                tally(gain, outcome);
            }
        }
    }

    // Searches the attacker's own attack area around the cell it acts from. The percentage is
    // applied as given, without SplashBoost or SplashGuard.
    void splash(int count, int percent) {
        int added = 0;
        for (const HitType::Offset& offset : offsets(attackArea(attacker))) {
            HistoryActor* victim = opponentAt(attacker, moved(gain.actCell, offset));
            if (!victim || victim->GetCurHp() <= 0 || gain.affects(victim)) continue;
            ActionSingleGain outcome = strike(victim);
            scale(outcome, percent);
            // The preview must show the scaled values. showHpChange corrects only the HP, so the
            // MP is set here.
            if (BattleActor* view = show ? showHpChange(outcome) : nullptr) view->previewMp = outcome.mpChange;
            tally(gain, outcome);
            // Tested after adding, so a count of 0 would still let one victim in; buildAttack
            // calls this only with a count other than 0.
            if (++added >= count) return;
        }
    }

    ActionSingleGain strike(HistoryActor* victim) { return CalcAttackSingleGain(attacker, victim, &gain, show); }

    // Negative flags count as 0. A base of 80 with a boost of 30 and a guard of 20 gives 90
    // percent. The result has no lower bound.
    int share(int base, const HistoryActor* guarded) const {
        return base + std::max(attacker->effects.flag(SEID_EFFECT_FLAG::SplashBoost), 0) -
               std::max(guarded->effects.flag(SEID_EFFECT_FLAG::SplashGuard), 0);
    }

    /// A hit of a single point stays whole.
    void glance(ActionSingleGain& outcome, int base, const HistoryActor* guarded) const {
        // Without this test a change of -1 at 80 percent would round to 0.
        if (std::abs(outcome.hpChange) != 1) scale(outcome, share(base, guarded));
        forbidHealing(outcome);
    }

    void addHit(const ActionSingleGain& outcome, bool main) {
        const int multiHit = attacker->effects.seid518Id;
        const int64_t hpChange = multiHit > 0 ? addPieces(outcome, qvData->dicSeid.rowOrEmpty(multiHit).special_effe)
                                              : tally(gain, outcome).hpChange;
        // For a multi-hit attack this is the sum of the pieces, not the whole blow they were cut
        // from.
        if (main) gain.mainDamage = static_cast<int32_t>(-hpChange);
    }

    /// After their first, the values are pairs of a share and the parameter of that piece. Gives the pieces' sum.
    int64_t addPieces(const ActionSingleGain& whole, const NumberList& values) {
        int64_t sum = 0;
        // Skips the first value and ignores a last one without a partner. For a whole of -100 and
        // the values 9, 50, 3, 30, 4 the pieces are -50 and -30, and the sum is -80. Fewer than
        // three values add nothing.
        for (int i = 1; i + 1 < values.size(); i += 2) {
            // Set before strike, so that the piece is worked out under its own parameter.
            attacker->action.attackGainValue = values[i + 1];
            ActionSingleGain piece = strike(whole.general);
            // The HP and MP come from the whole blow, which may already be reduced; the new strike
            // supplies the rest of the outcome.
            piece.hpChange = whole.hpChange;
            piece.mpChange = whole.mpChange;
            piece.extraHit = 1;
            scale(piece, values[i]);
            sum += tally(gain, piece).hpChange;
        }
        return sum;
    }

    ActionGain& gain;
    HistoryActor* attacker;
    bool show;
};

}  // namespace

void buildAttack(ActionGain& gain, HistoryActor* attacker, DPoint from, DPoint at, bool show) {
    gain.reset();
    gain.actCell = from;
    gain.targetCell = at;

    const ActorEffects& effects = attacker->effects;
    const HitType& pattern = qvData->mpSe[effects.seid26Value];
    // Kept because addPieces overwrites it on the attacker, which outlives this preview.
    const int pieceParameter = attacker->action.attackGainValue;
    Attack attack{gain, attacker, show};
    attack.hitPattern(pattern);
    if (effects.seid417Value != 0 && effects.seid26Value == 0)
        attack.TotalAnnihilation();
    else
        attack.hitLine(lineLength(pattern.count));
    if (effects.seid551Value0 != 0 && effects.seid551Value1 != 0)
        attack.splash(effects.seid551Value0, effects.seid551Value1);
    attacker->action.attackGainValue = pieceParameter;
}

bool mayCounter(const HistoryActor* attacker, const HistoryActor* target) {
    const BattleStates& states = target->states;
    return !states.has(StateCode::Confusion) && !states.has(StateCode::Blind) && !states.has(StateCode::Coma) &&
           attacker->effects.seid27Value != 100 && target->GetCurHp() > 0;
}

// Reach is measured to the cell the action is made from, not to where the attacker stands now.
// Nothing is written when the target can't answer, so the gain keeps its earlier value.
void markCounter(ActionGain& gain, const HistoryActor* attacker, HistoryActor* target) {
    if (mayCounter(attacker, target)) gain.counterPossible = target->inAttackArea(gain.actCell.x, gain.actCell.y);
}

// A change of -30 raises the total by 30, and healing lowers it. The returned reference is the
// stored outcome, which addSkillHit goes on to edit.
ActionSingleGain& tally(ActionGain& gain, const ActionSingleGain& outcome) {
    gain.totalDamage = static_cast<int32_t>(gain.totalDamage - outcome.hpChange);
    return gain.gains.add(outcome);
}

void countKill(ActionGain& gain, const ActionSingleGain& outcome) {
    // Damage equal to the remaining HP is a kill: 40 against 40 counts, 39 does not.
    if (-outcome.hpChange >= outcome.general->GetCurHp()) ++gain.killCount;
}

BattleActor* showHpChange(const ActionSingleGain& outcome) {
    BattleActor* view = BattleControler::getBattleActor(outcome.general->actorId);
    if (view) {
        view->previewHp = outcome.hpChange;
        view->previewVaries = true;
    }
    return view;
}

}  // namespace candidates
