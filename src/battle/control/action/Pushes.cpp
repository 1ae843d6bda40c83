/*
 * Works out where attacker and target end up when a blow pushes, drags or breaks through. Nothing
 * is moved here: the cells go out through the reference parameters and the success marks into the
 * AI. Except in needAssaultToMap, the outputs are first set to the present cells, so an early
 * return means that everybody stays put. Directions run from attacker to target, and a drag
 * reverses them.
 */
#include "battle/control/action/ActionRules.h"
#include "data/ModConst.h"

using field::cellOf;
using field::moved;

namespace {

constexpr int kNotPushed = -1;
/// A break-through lands this many cells from the attacker.
constexpr int kNearestLanding = 2, kFarthestLanding = 41;

/// A push effect lists its exceptions from its second value on.
bool isExcepted(int seid, int value) {
    // The first value has another use and is skipped: with 5, 3, 8 the exceptions are 3 and 8, but
    // not 5. A list of one value has none.
    const NumberList& values = action::effectValues(seid);
    return values.size() > 1 && std::find(values.begin() + 1, values.end(), value) != values.end();
}

bool isImmuneByJob(int seid, const HistoryActor* target) {
    // The effect counts jobs from 1 while jobId starts at 0, so a target with jobId 2 is immune if
    // the list holds 3.
    return isExcepted(seid, target->jobId + 1);
}

/// It is the attacker's job that must suit the land, also where the target goes.
bool isFree(const HistoryActor* attacker, DPoint cell) {
    // The test for the map's edge comes first, as the later ones look the cell up.
    return field::onMap(cell) && !field::generalAt(cell) && !history->HasElem(cell.x, cell.y, attacker->jobId) &&
           History::walkCost(attacker->jobId, history->getLandId(cell.x, cell.y)) != kImpassable;
}

DPoint heading(const HistoryActor* from, const HistoryActor* to) {
    return field::direction(cellOf(from), cellOf(to));
}

/// The cell behind `to`, seen from `from`.
DPoint behind(const HistoryActor* from, const HistoryActor* to) {
    // With from at (2,3) and to at (3,3) this gives (4,3). Swapping the arguments gives the cell
    // at the other one's back.
    return moved(cellOf(to), heading(from, to));
}

void put(DPoint cell, int& x, int& y) {
    x = cell.x;
    y = cell.y;
}

}  // namespace

void BattleControler::needAssault(HistoryActor* attacker, HistoryActor* target, int& x, int& y) {
    put(cellOf(target), x, y);
    const int charge = attacker->effects.seid116Id;
    if (isImmuneByJob(charge, target)) return;
    ai.chargePushState = ai.chargePushPlain = kNotPushed;

    const DPoint landing = behind(attacker, target);
    if (!isFree(attacker, landing)) return;
    // The two rule sets part here: the plain one sets a second mark, the alternative one lets the
    // land under the target forbid the push.
    if (!modConst->EDITION_ALTERNATIVE_RULES)
        ai.chargePushPlain = 1;
    else if (isExcepted(charge, history->getLandAttr(target->x, target->y)->mapid))
        return;
    ai.chargePushState = 1;
    put(landing, x, y);
}

// For callers that need only the marks in the AI and not the landing cell.
void BattleControler::needAssault(HistoryActor* attacker, HistoryActor* target) {
    DPoint unused;
    needAssault(attacker, target, unused.x, unused.y);
}

void BattleControler::needAssaultTotal(HistoryActor* attacker, HistoryActor* target, int& x, int& y) {
    put(cellOf(target), x, y);
    ai.assaultDone = kNotPushed;
    ai.assaultCells = 0;
    if (!isFree(attacker, behind(attacker, target))) return;

    const auto landing = [&](int cells) { return moved(cellOf(target), heading(attacker, target), cells); };
    // Goes on cell by cell up to the effect's limit and stops before the first cell that isn't
    // free. With a limit of 3 and a block on the third cell, a target at (3,3) pushed to the right
    // lands on (5,3).
    while (ai.assaultCells < attacker->effects.seid552Value2 && isFree(attacker, landing(ai.assaultCells + 1)))
        ++ai.assaultCells;
    ai.assaultDone = 1;
    put(landing(ai.assaultCells), x, y);
}

void BattleControler::needBurstAttack(HistoryActor* attacker, HistoryActor* target, int& ax, int& ay, int& tx,
                                      int& ty) {
    put(cellOf(attacker), ax, ay);
    put(cellOf(target), tx, ty);
    if (isImmuneByJob(attacker->effects.seid462Id, target)) return;

    const DPoint landing = behind(attacker, target);
    // Both must be able to go: the attacker onto the target's cell and the target onto the one
    // behind. From (2,3) and (3,3) they end at (3,3) and (4,3).
    ai.burstDone = attacker->MapisMoveable(target->x, target->y) != 0 && isFree(attacker, landing);
    if (!ai.burstDone) return;
    put(cellOf(target), ax, ay);
    put(landing, tx, ty);
}

void BattleControler::needDragAttack(HistoryActor* attacker, HistoryActor* target, int& ax, int& ay, int& tx, int& ty) {
    put(cellOf(attacker), ax, ay);
    put(cellOf(target), tx, ty);
    if (isImmuneByJob(attacker->effects.seid463Id, target)) return;

    // The arguments are swapped to get the cell at the attacker's back. An attacker at (3,3)
    // facing (4,3) steps back to (2,3), and the target is drawn to (3,3).
    const DPoint retreat = behind(target, attacker);
    ai.dragDone = target->MapisMoveable(attacker->x, attacker->y) != 0 && isFree(attacker, retreat);
    if (!ai.dragDone) return;
    put(retreat, ax, ay);
    put(cellOf(attacker), tx, ty);
}

void BattleControler::needAssaultArray(HistoryActor* attacker, HistoryActor* target, int& ax, int& ay) {
    put(cellOf(attacker), ax, ay);
    if (isImmuneByJob(attacker->effects.seid464Id, target)) return;
    ai.breakThroughDone = 0;

    // Starts at 2 because the target is next to the attacker. With (2,3) attacking (3,3) and
    // another general on (4,3), the landing is (5,3).
    for (int distance = kNearestLanding; distance <= kFarthestLanding; ++distance) {
        const DPoint cell = moved(cellOf(attacker), heading(attacker, target), distance);
        if (!field::onMap(cell) || field::generalAt(cell)) continue;
        // The first cell without a general decides alone: if the attacker can't enter it, the
        // search ends and nobody moves.
        ai.breakThroughDone = attacker->MapisMoveable(cell.x, cell.y) != 0;
        if (ai.breakThroughDone) put(cell, ax, ay);
        return;
    }
}

void BattleControler::needAssaultToMap(HistoryActor* attacker, HistoryActor* target, bool toEdge, int& x, int& y) {
    const DPoint step = heading(attacker, target);
    DPoint cell = cellOf(target);
    // Runs until the cell is just outside the map, whoever stands in between. A zero step would
    // never leave it, so that case is excluded.
    if (toEdge) {
        while (step != DPoint() && field::onMap(cell)) cell = moved(cell, step);
    } else {
        for (int left = attacker->effects.seid552Value2; left > 0 && isFree(attacker, moved(cell, step)); --left)
            cell = moved(cell, step);
    }
    // Brings a cell beyond the edge back onto the map: on a map 20 wide, x = 20 becomes 19 and x =
    // -1 becomes 0.
    x = std::max(std::min(cell.x, history->map_width - 1), 0);
    y = std::max(std::min(cell.y, history->map_height - 1), 0);
}
