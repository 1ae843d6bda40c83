/*
 * Previews an exchange of blows and moves a general that is pushed to another cell. `getRealGain`
 * predicts the blow and the counter through `GetAttackGain` and leaves the attacker's gain in
 * `curGain`. `checkpoint` then works on the first target of that gain, and `previewCounter` writes
 * the chance and the damage of an answer to the counterer's view.
 */
#include <algorithm>

#include "battle/BattleActor.h"
#include "battle/BattleControler.h"
#include "battle/ai/BattleAI.h"
#include "battle/ai/candidates/Builders.h"
#include "battle/ai/outcome/Rules.h"
#include "battle/replay/Displacement.h"
#include "state/History.h"
#include "state/HistoryActor.h"

bool BattleAI::checkpoint(unsigned short x, unsigned short y) {
    if (x >= history->map_width || y >= history->map_height || history->FindActorPositionWithHide(x, y)) return false;
    HistoryActor* moved = curGain ? curGain->firstTarget() : nullptr;
    if (!moved) return false;
    displace(*moved, {x, y});
    return true;
}

void BattleAI::previewCounter(HistoryActor& counterer) {
    BattleActor* view = BattleControler::getBattleActor(counterer.actorId);
    // `actor` is the one who would suffer the counter, so it has to be set before this call.
    if (!view || !actor) return;
    // The answer is built in a local gain, which leaves `curGain` as it was.
    ActionGain answer;
    candidates::buildAttack(answer, &counterer, {counterer.x, counterer.y}, {actor->x, actor->y}, false);
    const ActionSingleGain* blow = answer.firstGain();
    // Only a blow that hits `actor` first and costs it HP is shown; otherwise the view keeps its
    // earlier figures.
    if (!blow || blow->general != actor || blow->hpChange >= 0) return;
    view->counterPercent = blow->hitChance;
    // As the counter strikes, with the bonus that it takes for a follow-up.
    view->previewCounterHp = outcome::counterBlow(blow->hpChange, actor, counterer.effects.seid110Value);
}

/// Nothing is resolved here: the player may still cancel, and a confirmed attack is resolved when it is carried out.
void BattleAI::getRealGain() {
    HistoryActor* attacker = history->cur_actor;
    HistoryActor* defender = history->target_actor;
    previewDamage = previewCounterDamage = 0;
    if (!attacker || !defender) return;

    const auto predict = [this](HistoryActor* from, const HistoryActor* at) {
        actor = from;
        attackType = AttackType::Normal;
        curGain = GetAttackGain(from->x, from->y, at->x, at->y, from, true);
        return curGain ? std::max(curGain->mainDamage, 0) : 0;
    };
    // A value of 100 rules out any counter, as does an attacker standing outside the defender's
    // attack area.
    const bool countered = attacker->effects.seid27Value != 100 && defender->inAttackArea(attacker->x, attacker->y);

    previewMode = true;
    if (countered) previewCounterDamage = predict(defender, attacker);
    // The attacker comes second on purpose: `predict` overwrites `actor` and `curGain`, and both
    // must end up as the attacker's, since `counterPossible` is set on that gain below.
    previewDamage = predict(attacker, defender);
    previewMode = false;
    if (curGain && countered) curGain->counterPossible = 1;
}
