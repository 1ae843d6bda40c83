/*
 * Finds the cells a general can walk to and those it can strike from there. GenerateMoveList
 * spreads out from the general's cell, cheapest path first; stepCost prices a step and entryRule
 * decides whether the cell may be entered and left again. Results go to the shared
 * BattleActor::moveList and to movePoints and attackPoints, which are emptied at the start of a
 * run. getAttackAreaToShow later reads the two point sets.
 */
#include <algorithm>
#include <iterator>
#include <optional>

#include "battle/BattleActor.h"
#include "battle/ai/BattleAI.h"
#include "battle/ai/Field.h"
#include "state/general/RangeKind.h"

using namespace field;

namespace {

// The order settles ties: of two equally cheap ways to a cell, the one found first is kept.
constexpr DPoint kDirections[] = {{0, -1}, {0, 1}, {1, 0}, {-1, 0}};
constexpr int kEveryLand = 979, kFirstLandGroup = 971, kLastLandGroup = 976;
constexpr int kCellsPerMovementLevel = 2;

bool cannotMove(const HistoryActor& general) {
    return general.states.has(StateCode::Paralysis) || general.aiMode == AiMode::Hold ||
           general.effects.seid514Value != 0;
}

// With 5 from the job, 1 from items, a speed state of 1 and 3 cells already moved, 5 + 1 + 2 - 3 =
// 5 remain.
int movementLeft(const HistoryActor& general) {
    return general.jobMovement() + general.GetGoodsAddSpeed() + kCellsPerMovementLevel * general.states.speedState -
           general.turn.movedDistance;
}

/// A limit left over from another scene is dropped.
bool withinMoveLimit(HistoryActor& general, DPoint cell) {
    MoveLimit& limit = general.moveLimit;
    if (limit.round == 0) return true;
    // The round is stored as scene plus one, which leaves 0 free to mean no limit.
    if (limit.round != history->game_scene + 1) {
        limit = {};
        return true;
    }
    return cell.x >= limit.minX && cell.x <= limit.maxX && cell.y >= limit.minY && cell.y <= limit.maxY;
}

// Takes the cheapest entry that names every land or the cell's land group: with 2 for every land
// and 1 for the group, the group's 1 is used. An empty result leaves the price to the ordinary
// rules.
std::optional<int> specialStepCost(const HistoryActor& general, DPoint cell) {
    if (general.lasting.seid321Map.empty()) return {};
    const int group = history->getLandAttr(cell.x, cell.y)->type;
    int key = -1, cost = 999;
    for (const auto& [land, landCost] : general.lasting.seid321Map) {
        if ((land == kEveryLand || land == group) && landCost < cost) {
            key = land;
            cost = landCost;
        }
    }
    if (key < 0) return {};
    const bool applies = key == kEveryLand || (key >= kFirstLandGroup && key <= kLastLandGroup) ||
                         key == history->getLandId(cell.x, cell.y) + 1;
    return applies ? std::optional(cost) : std::nullopt;
}

// The first rule that fits sets the price: flat step, special land cost, free crossing, land cost.
// Land that is impassable for the job can still be entered where an element on it supplies a cost
// other than 0.
int stepCost(BattleAI& ai, DPoint cell) {
    const HistoryActor& general = *ai.actor;
    const int landCost = History::walkCost(general.jobId, history->getLandId(cell.x, cell.y));
    const bool flatStep = general.effects.seid17Value != 0;
    if (flatStep && landCost != kImpassable && ai.GetMoveAttr(cell.x, cell.y, general.jobId) != MoveAttr::Blocked)
        return 1;
    if (const auto special = specialStepCost(general, cell)) return *special;
    if (ai.freeCrossing) return 1;
    if (landCost != kImpassable) return landCost;
    const int elementCost = history->getBarrierMoveSpend(general.jobId, cell.x, cell.y);
    return elementCost != 0 ? elementCost : landCost;
}

// From loosest to strictest: free crossing heeds only elements, the seid16 rule also blocks on
// opponents, and the ordinary rule adds the stop beside an enemy.
MoveAttr entryRule(BattleAI& ai, DPoint cell) {
    const HistoryActor& general = *ai.actor;
    if (general.effects.seid379Value != 0 || ai.freeCrossing)
        return history->HasElem(cell.x, cell.y, general.jobId) ? MoveAttr::Blocked : MoveAttr::Passable;
    if (general.effects.seid16Value != 0)
        return GetShockMoveAttr(cell.x, cell.y, static_cast<int>(general.side), general.jobId);
    return ai.GetMoveAttr(cell.x, cell.y, general.jobId);
}

MovePath extended(const MovePath& path, DPoint cell, int cost) {
    MovePath longer;
    longer.cell = cell;
    longer.cost = cost;
    longer.steps.reserve(path.steps.size() + 1);
    longer.steps.assign(path.steps.begin(), path.steps.end());
    longer.steps.push_back(cell);
    return longer;
}

}  // namespace

MoveAttr GetShockMoveAttr(int x, int y, int side, short job) {
    if (history->HasElem(x, y, job)) return MoveAttr::Blocked;
    const HistoryActor* occupant = generalAt({x, y});
    // A negative side skips the test of the occupant, so then only elements block.
    const bool opposed = occupant && side >= 0 && isEnemy(occupant) != (side == static_cast<int>(Side::Enemy));
    return opposed ? MoveAttr::Blocked : MoveAttr::Passable;
}

MoveAttr BattleAI::GetMoveAttr(int x, int y, short job) {
    if (const HistoryActor* occupant = generalAt({x, y}); occupant && !isUntargetable(occupant)) {
        // An opponent hidden by fog does not block here, so the result does not give its position
        // away.
        const bool unseen = history->peekVar(Var::FogOfWar) == 1 && underFog({x, y});
        if (!unseen && isEnemy(occupant) != isEnemy(actor)) return MoveAttr::Blocked;
    }
    if (history->HasElem(x, y, job)) return MoveAttr::Blocked;
    // A shortcut: with all four neighbours known to be empty, the search for an adjacent enemy is
    // skipped. Without a Standstill nothing is known to be empty and the search runs.
    const bool alone = std::ranges::all_of(kDirections, [=](DPoint d) {
        return Standstill::knownEmpty(moved({x, y}, d));
    });
    return !alone && actor->HasEnemyAside(x, y) ? MoveAttr::Stops : MoveAttr::Passable;
}

void BattleAI::GenerateMoveList(HistoryActor* general) {
    std::vector<MovePath>& paths = BattleActor::moveList;
    clearMoveAndAttackPoints();
    BattleActor::clearMoveList();
    BattleActor::is_default_move = 0;
    actor = general;

    const int extraStepCost = general->getEnemyRangeEffect(RangeKind::StepCost, true);
    // The starting cell is entry 0 even for a general who cannot move, so the list is never empty
    // after this call.
    paths.emplace_back().cell = cellOf(general);
    if (cannotMove(*general)) return;

    const Standstill standstill;
    const int allowance = movementLeft(*general);
    ByteGrid reached(history->map_width, history->map_height);
    reached.set(general->x, general->y, 1);

    // Entries of the move list to go on from: cheapest first, equals in order of arrival.
    std::vector<int> open{0};
    const auto costOf = [&](int index) { return paths[index].cost; };
    for (size_t next = 0; next < open.size(); ++next) {
        const int from = open[next];
        for (const DPoint step : kDirections) {
            const DPoint cell = moved(paths[from].cell, step);
            if (reached.get(cell.x, cell.y, 1) != 0 || !withinMoveLimit(*general, cell)) continue;
            const int cost = costOf(from) + stepCost(*this, cell) + extraStepCost;
            // The budget is checked first, which spares the entry rule for cells that are too
            // expensive.
            const MoveAttr rule = cost > allowance ? MoveAttr::Blocked : entryRule(*this, cell);
            if (rule == MoveAttr::Blocked) continue;

            // extended returns a copy of its own, so the list may reallocate while it grows
            // without harming the path read from it.
            paths.push_back(extended(paths[from], cell, cost));
            reached.set(cell.x, cell.y, 1);
            movePoints.insert(cell);
            addToAttackPoints(cell, general);
            // A cell with Stops is a valid destination, but no path leads on from it.
            if (rule == MoveAttr::Passable) {
                // The search starts behind the entry in hand, as earlier ones are done. With costs
                // 2, 3, 5 still waiting, a new 3 goes just before the 5.
                const auto place = std::ranges::upper_bound(open.begin() + next + 1, open.end(), cost, {}, costOf);
                open.insert(place, static_cast<int>(paths.size()) - 1);
            }
        }
    }
}

void BattleAI::addToAttackPoints(DPoint cell, HistoryActor* general) {
    // A general cannot stop on an occupied cell, so no attack starts there.
    if (generalAt(cell)) return;
    const HitType& range = attackArea(general);
    const bool anywhere = range.count == kAnywhere;
    if (anywhere && attackPoints.contains(cellOf(general))) return;  // the whole map is in
    forEachCellInRange(range, cell, [&](DPoint target) {
        // A listed range leaves out the general's own cell. Its presence therefore shows that an
        // unlimited range has already filled the set, which is what the early return above tests.
        if (anywhere || target != cellOf(general)) attackPoints.insert(target);
    });
}

void BattleAI::clearMoveAndAttackPoints() {
    movePoints.clear();
    attackPoints.clear();
}

CellSet BattleAI::getAttackAreaToShow() const {
    CellSet beyond;
    // Both sets must be sorted by CellOrder, or set_difference gives wrong results.
    std::ranges::set_difference(attackPoints, movePoints, std::inserter(beyond, beyond.end()), CellOrder());
    return beyond;
}
