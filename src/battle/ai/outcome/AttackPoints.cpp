/*
 * Gathers the cells that a general could strike from the places it may stand on, and gives them
 * out for display without the cells it can move to. The sets `movePoints` and `attackPoints` stay
 * filled until they are cleared together. The rest works on `curGain`: one method moves its first
 * target, the other rebuilds it to preview an exchange of blows.
 */
#include <algorithm>
#include <iterator>

#include "battle/ai/BattleAI.h"
#include "battle/ai/outcome/Rules.h"

using namespace outcome;

void BattleAI::addToAttackPoints(DPoint cell, HistoryActor* general) {
    // A general cannot strike from a cell that somebody occupies, so such a cell adds nothing.
    if (history->FindActorPosition(cell.x, cell.y)) return;
    const HitType& area = qvData->hitType(general->getAttackAreaId());
    forEachCell(area, cell, [&](int x, int y) {
        // The cell where the general stands now is left out, except when its area is the whole
        // map.
        if (area.count == kWholeMap || DPoint(x, y) != cellOf(*general)) attackPoints.insert({x, y});
    });
}

void BattleAI::clearMoveAndAttackPoints() {
    movePoints.clear();
    attackPoints.clear();
}

CellSet BattleAI::getAttackAreaToShow() const {
    CellSet cells;
    // `set_difference` needs both sets sorted by the same `CellOrder` that is passed here.
    std::ranges::set_difference(attackPoints, movePoints, std::inserter(cells, cells.end()), CellOrder{});
    return cells;
}

bool BattleAI::checkpoint(unsigned short x, unsigned short y) {
    // The coordinates are unsigned, so a -1 arrives as 65535 and fails the upper bound. Nothing
    // has been changed when this returns false.
    if (x >= history->map_width || y >= history->map_height || history->FindActorPositionWithHide(x, y)) return false;
    HistoryActor* moved = curGain ? curGain->firstTarget() : nullptr;
    if (!moved) return false;
    moved->x = x;
    moved->y = y;
    return true;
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
        // Each prediction replaces `curGain`; without a gain, or with negative damage, the figure
        // is 0.
        curGain = GetAttackGain(from->x, from->y, at->x, at->y, from, true);
        return curGain ? std::max(curGain->mainDamage, 0) : 0;
    };
    const bool countered = attacker->effects.seid27Value != 100 && defender->inAttackArea(attacker->x, attacker->y);

    previewMode = true;
    if (countered) previewCounterDamage = predict(defender, attacker);
    previewDamage = predict(attacker, defender);
    previewMode = false;
    if (curGain && countered) curGain->counterPossible = 1;
}
