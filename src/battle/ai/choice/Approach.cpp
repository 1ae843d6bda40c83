// Where to go when there is nothing to do.

#include <queue>
#include <tuple>
#include <vector>

#include "battle/BattleActor.h"
#include "battle/ai/BattleAI.h"
#include "battle/ai/Field.h"

using namespace field;

namespace {

constexpr int kUnreachable = 65535;

/// What `GenerateDefaultMove` would answer for the way from any cell to one goal. A step costs what the cell entered
/// costs, so one search outwards from the goal serves all of them; it goes only as far as it is asked.
class WaysTo {
public:
    WaysTo(HistoryActor* walker, DPoint to)
        : general(walker),
          goal(to),
          costs(static_cast<size_t>(history->map_width) * history->map_height, kUnreachable) {
        if (onMap(goal)) reach(goal, 0);
    }

    int from(DPoint cell) {
        if (cell == goal) return 0;
        // As after any path search.
        BattleActor::is_default_move = 1;
        BattleActor::move_index = 0;
        if (!onMap(cell)) return kUnreachable;
        while (costAt(cell) == kUnreachable && !open.empty()) expand();
        return costAt(cell);
    }

private:
    /// The cost of the way through a cell, entering it included.
    using Gateway = std::tuple<int, int, int>;

    int& costAt(DPoint cell) { return costs[cell.y * history->map_width + cell.x]; }

    void reach(DPoint cell, int cost) {
        costAt(cell) = cost;
        if (const int entry = general->MapisMoveable(cell.x, cell.y); entry != 0 && cost + entry < kUnreachable)
            open.emplace(cost + entry, cell.x, cell.y);
    }

    void expand() {
        const auto [cost, x, y] = open.top();
        open.pop();
        for (const DPoint cell : {DPoint(x + 1, y), DPoint(x - 1, y), DPoint(x, y - 1), DPoint(x, y + 1)})
            if (onMap(cell) && costAt(cell) == kUnreachable) reach(cell, cost);
    }

    HistoryActor* general;
    DPoint goal;
    std::vector<int> costs;
    std::priority_queue<Gateway, std::vector<Gateway>, std::greater<>> open;
};

/// The nearest opponent on land that the general could enter, or else the last of the opposing main army.
const HistoryActor* approachTarget(HistoryActor* general) {
    const auto distanceTo = [general](const HistoryActor* other) {
        return walkingDistance(cellOf(general), cellOf(other));
    };
    const HistoryActor* target = nullptr;
    for (const HistoryActor* other : isEnemy(general) ? history->battle_own : history->battle_enemy)
        if (!isHidden(other) && !isUntargetable(other)) target = other;
    forEachOfCamp(!isEnemy(general), [&](const HistoryActor* other) {
        if (!isUntargetable(other) && (!target || distanceTo(other) < distanceTo(target)) &&
            general->MapisMoveable(other->x, other->y) != 0)
            target = other;
    });
    return target;
}

}  // namespace

int BattleAI::GenerateMostNearPos(int x, int y) {
    WaysTo ways(actor, {x, y});
    int cheapest = kUnreachable, result = 0;
    for (int i = 0; i < std::ssize(BattleActor::moveList); ++i) {
        const DPoint cell = BattleActor::moveList[i].cell;
        if (takenByOther(actor, cell)) continue;
        if (const int cost = ways.from(cell); cost < cheapest) {
            cheapest = cost;
            result = i;
        }
    }
    return result;
}

void BattleAI::GenerateMostNearPos() {
    const HistoryActor* target = approachTarget(actor);
    if (!target || curGain->holdPosition) return;

    WaysTo ways(actor, cellOf(target));
    int cheapest = kUnreachable, latest = kUnreachable;
    for (int i = 0; i < std::ssize(BattleActor::moveList); ++i) {
        const DPoint cell = BattleActor::moveList[i].cell;
        if (takenByOther(actor, cell) || walkingDistance(cell, cellOf(target)) > latest) continue;
        latest = ways.from(cell);
        if (latest >= cheapest) continue;
        cheapest = latest;
        curGain->moveIndex = i;
        curGain->actCell = cell;
        if (!curGain->selfBuff) curGain->gains.clear();
    }
}
