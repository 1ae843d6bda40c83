/*
 * Answers questions about a general's place on the map: which cells an attack reaches, who stands
 * around, whether a joint attack is possible, and what a way costs. The attack tests find their
 * area through getAttackAreaId and apply its offsets to the general's own cell. bEnableRoundAttack
 * looks for a partner by calling RangeOfEnemy on the opponent. GenerateDefaultMove searches for
 * the cheapest path and, besides returning the cost, leaves the path in the shared
 * BattleActor::moveList.
 */
#include <algorithm>
#include <cstdlib>
#include <map>

#include "battle/BattleActor.h"
#include "data/ChessData.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "state/general/RangeKind.h"

namespace {

constexpr int kEveryCell = -1;  ///< `count` of an area without bounds
constexpr int kNoPath = 65535;

enum Facing : int16_t { kUp, kRight, kDown, kLeft };

bool inPlayersCamp(const HistoryActor& general) {
    return general.side == Side::Own || general.side == Side::Friend;
}

// Own and Friend form one camp. A general on a side other than the three is neither comrade nor
// opponent to anybody.
bool areComrades(const HistoryActor& a, const HistoryActor& b) {
    return a.side == Side::Enemy ? b.side == Side::Enemy : inPlayersCamp(a) && inPlayersCamp(b);
}

bool areOpponents(const HistoryActor& a, const HistoryActor& b) {
    return a.side == Side::Enemy ? inPlayersCamp(b) : inPlayersCamp(a) && b.side == Side::Enemy;
}

/// How many of the generals on the eight cells around `center` pass the test.
template <class Test>
int countNeighbours(const HistoryActor& center, Test test) {
    int count = 0;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (dx == 0 && dy == 0) continue;
            const HistoryActor* neighbour = history->FindActorPosition(center.x + dx, center.y + dy);
            if (neighbour && test(*neighbour)) ++count;
        }
    }
    return count;
}

/// Still has its whole turn, and is of a class that fights hand to hand.
bool canJoinAttack(const HistoryActor& general) {
    constexpr int kCloseCombatTypes[] = {921, 924};
    const int jobType = qvData->dicJobClass[general.GetActorOccuType()].jobTypes[0];
    return general.GetCurHp() > 0 && general.turn.actionFinished == 0 && general.turn.moveStage == 0 &&
           std::ranges::count(kCloseCombatTypes, jobType) > 0;
}

struct SearchNode {
    DPoint cell;
    int parent;  ///< index of the node it was reached from; the start is node 0
};

MovePath pathTo(const std::vector<SearchNode>& nodes, int last, int cost) {
    MovePath path;
    path.cell = nodes[last].cell;
    path.cost = cost;
    // Follows the parents back from the last node, hence the reversal below. The start cell is
    // left out, so there is one entry per step.
    for (int node = last; node != 0; node = nodes[node].parent) path.steps.push_back(nodes[node].cell);
    std::ranges::reverse(path.steps);
    return path;
}

}  // namespace

// A forced area comes first, then the override, then the one of the job. The first two are stored
// plus one so that 0 can mean none: 4 stands for area 3.
int HistoryActor::getAttackAreaId() {
    if (const int forced = changeRealAbility(RangeKind::AttackArea)) return forced - 1;
    return effects.attackAreaOverride != 0 ? effects.attackAreaOverride - 1 : qvData->dicJob[jobId].atkid;
}

int HistoryActor::getViewAreaId() {
    const int area = qvData->dicJob[jobId].shiye;
    return area == kNoRow ? 0 : area;
}

bool HistoryActor::inAttackArea(int cellX, int cellY) {
    const HitType& area = qvData->hitType(getAttackAreaId());
    // Only -1 covers the whole map; another negative count reaches no cell.
    if (area.count < 0) return area.count == kEveryCell;
    return area.points.findIf([&](const auto& offset) { return x + offset.x == cellX && y + offset.y == cellY; });
}

bool HistoryActor::inAttackArea_PK(int cellX, int cellY) {
    const HitType& area = qvData->hitType(getAttackAreaId());
    if (area.count < 0) return area.count == kEveryCell;
    // The test uses the rectangle around the offsets, so cells between them count too: with (2, 0)
    // and (0, 1) in the area, (2, 1) is inside.
    DPoint least, most;
    for (const auto& offset : area.points) {
        least = {std::min(least.x, offset.x), std::min(least.y, offset.y)};
        most = {std::max(most.x, offset.x), std::max(most.y, offset.y)};
    }
    const int dx = cellX - x, dy = cellY - y;
    return dx >= least.x && dx <= most.x && dy >= least.y && dy <= most.y;
}

bool HistoryActor::inArea(int x1, int y1, int x2, int y2) const {
    return x >= std::min(x1, x2) && x <= std::max(x1, x2) && y >= std::min(y1, y2) && y <= std::max(y1, y2);
}

bool HistoryActor::inRangeUPDownArea(int cellX, int cellY) const {
    return std::abs(cellX - x) <= effects.upDownRange && std::abs(cellY - y) <= effects.upDownRange;
}

int HistoryActor::RangeOfNumbers() {
    return countNeighbours(*this, [](const HistoryActor&) { return true; });
}

bool HistoryActor::SeparateState() {
    return countNeighbours(*this, [&](const HistoryActor& other) { return areComrades(*this, other); }) == 0;
}

// Looks at the four cells beside the given one, which need not be the general's own. A neighbour
// hidden by fog is passed over, and the remaining cells are still examined.
bool HistoryActor::HasEnemyAside(int cellX, int cellY) {
    for (const DPoint cell : {DPoint{cellX - 1, cellY}, {cellX, cellY - 1}, {cellX + 1, cellY}, {cellX, cellY + 1}}) {
        const HistoryActor* other = history->FindActorPosition(cell.x, cell.y);
        if (!other || other->effects.seid378Value != 0 || other->getGroup() == getGroup()) continue;
        if (history->peekVar(Var::FogOfWar) != 1 || history->fog_map.get(cell.x, cell.y) != 1) return true;
    }
    return false;
}

HistoryActor* HistoryActor::RangeOfEnemy(uint16_t excludeId) {
    constexpr int kSurroundingCells = 1;
    for (const auto& offset : qvData->atkSe[kSurroundingCells].points) {
        HistoryActor* other = history->FindActorPosition(x + offset.x, y + offset.y);
        if (!other || other->actorId == excludeId || !canJoinAttack(*other) || !areOpponents(*this, *other)) continue;
        if (other->inAttackArea(x, y) && !other->states.has(StateCode::Confusion)) return other;
    }
    return nullptr;
}

bool HistoryActor::bEnableRoundAttack() {
    if (states.has(StateCode::Blind)) return false;
    const HitType& area = qvData->hitType(getAttackAreaId());
    return area.count > 0 && area.points.findIf([&](const auto& offset) {
        if (std::abs(offset.x) > 1 || std::abs(offset.y) > 1) return false;
        // Called on the opponent, RangeOfEnemy looks for somebody hostile to them, that is, a
        // comrade of this general. Passing actorId keeps this general from counting as their own
        // partner.
        HistoryActor* opponent = history->FindOppoActorPosition(this, x + offset.x, y + offset.y);
        return opponent && opponent->RangeOfEnemy(actorId);
    });
}

// Gives 0 for a cell that cannot be entered, and GenerateDefaultMove relies on that.
int HistoryActor::MapisMoveable(int cellX, int cellY) {
    const int cost = History::walkCost(jobId, history->getLandId(cellX, cellY));
    return cost == kImpassable || history->HasElem(cellX, cellY, jobId) ? 0 : cost;
}

int HistoryActor::GenerateDefaultMove(int fromX, int fromY, int toX, int toY, bool everyStepCostsOne) {
    const DPoint from{fromX, fromY}, to{toX, toY};
    if (from == to) return 0;
    BattleActor::clearMoveList();
    BattleActor::is_default_move = 1;

    ByteGrid visited(std::max(history->map_width, 0), std::max(history->map_height, 0));
    visited.set(fromX, fromY, 1);
    std::vector<SearchNode> nodes{{from, 0}};
    // By cost; equal costs keep their order of arrival.
    std::multimap<int, int> open{{0, 0}};
    // Entries are added during the walk, which leaves multimap iterators valid. Step costs above 0
    // place the new entries behind the current one, so none is missed.
    for (auto current = open.begin(); current != open.end(); ++current) {
        const auto [cost, node] = *current;
        for (const DPoint step : {DPoint{1, 0}, {-1, 0}, {0, -1}, {0, 1}}) {
            const DPoint cell{nodes[node].cell.x + step.x, nodes[node].cell.y + step.y};
            if (visited.get(cell.x, cell.y, 1) != 0) continue;
            // Marking a cell at first sight is enough: entering it costs the same from any
            // neighbour, and the cheapest neighbour is expanded first, so a later arrival could
            // not be cheaper. Blocked cells are marked as well.
            visited.set(cell.x, cell.y, 1);
            const int stepCost = everyStepCostsOne ? 1 : MapisMoveable(cell.x, cell.y);
            // Comes before the test for the goal, so a blocked goal ends in kNoPath. When every
            // step costs one, no cell is treated as blocked.
            if (stepCost == 0) continue;

            const int reached = static_cast<int>(nodes.size());
            nodes.push_back({cell, node});
            if (cell == to) {
                BattleActor::moveList.push_back(pathTo(nodes, reached, cost + stepCost));
                return cost + stepCost;
            }
            open.emplace(cost + stepCost, reached);
        }
    }
    return kNoPath;
}

void HistoryActor::setDirectionBasedOnPosition(int cellX, int cellY) {
    // The horizontal difference wins: a cell 1 to the right and 5 below gives kRight. y grows
    // downwards, and for the general's own cell the direction stays as it is.
    if (cellX != x) {
        direction = cellX > x ? kRight : kLeft;
    } else if (cellY != y) {
        direction = cellY > y ? kDown : kUp;
    }
}
