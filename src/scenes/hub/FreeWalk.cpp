#include <algorithm>
#include <optional>
#include <utility>

#include "battle/BattleActor.h"
#include "data/ModConst.h"
#include "scenes/RedeScreen.h"
#include "state/Direction.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace {

constexpr int kGridSide = 100;
/// Figures of this job are scenery that can be walked through.
constexpr int kPassableJob = 99;

/// The cells of the grid where figures may walk; the border around them is the stage's frame.
constexpr int kFirstWalkColumn = 7, kLastWalkColumn = 97, kFirstWalkRow = 6, kLastWalkRow = 96;

bool isInWalkArea(DPoint cell) {
    return cell.x >= kFirstWalkColumn && cell.x <= kLastWalkColumn && cell.y >= kFirstWalkRow && cell.y <= kLastWalkRow;
}

/// Breadth first, over the floor cells that are not yet `visited`.
std::optional<MovePath> findPath(DPoint start, DPoint target, ByteGrid visited) {
    struct Step {
        DPoint cell;
        int parent;
    };
    std::vector<Step> steps{{start, -1}};
    for (int current = 0; current < std::ssize(steps); ++current) {
        for (const DPoint way : {DPoint(1, 0), DPoint(-1, 0), DPoint(0, -1), DPoint(0, 1)}) {
            const DPoint cell(steps[current].cell.x + way.x, steps[current].cell.y + way.y);
            if (!isInWalkArea(cell) || visited.get(cell.x, cell.y)) continue;
            visited.set(cell.x, cell.y, 1);
            if (history->rmap.get(cell.x, cell.y) != History::kRMapFloor) continue;
            steps.push_back({cell, current});
            if (cell != target) continue;

            MovePath path;
            path.cell = target;
            for (int at = std::ssize(steps) - 1; at > 0; at = steps[at].parent) path.steps.push_back(steps[at].cell);
            std::ranges::reverse(path.steps);
            return path;
        }
    }
    return std::nullopt;
}

void placeOn(HistoryActor& general, DPoint cell) {
    general.x = static_cast<uint16_t>(cell.x);
    general.y = static_cast<uint16_t>(cell.y);
}

void turnTowards(HistoryActor& general, DPoint cell) {
    if (cell.x != general.x)
        general.direction = cell.x < general.x ? Direction::Left : Direction::Right;
    else if (cell.y != general.y)
        general.direction = cell.y < general.y ? Direction::Up : Direction::Down;
}

}  // namespace

void RedeScreen::startFreeWalk(DPoint cell) {
    if (cell.x < 0 || cell.y < 0 || cell.x >= kGridSide || cell.y >= kGridSide) return;
    if (history->rmap.get(cell.x, cell.y) == History::kRMapObstacle) return;

    const auto found = std::ranges::find(actorQueue, history->free_move - 1, &HistoryActor::actorId);
    if (found == actorQueue.end()) {
        if (history->show_menu_bar) showMenuBar();
        return;
    }
    HistoryActor& walker = **found;
    walker.aiTargetX = static_cast<uint16_t>(cell.x);
    walker.aiTargetY = static_cast<uint16_t>(cell.y);
    walker.aiMode = walker.direction = static_cast<int16_t>(firstDirection(walker));
    if (walker.actionPose == 0) walker.actionPose = 1;
    freeMovingActors.push_back(&walker);
}

void RedeScreen::GenerateFreeMoveList(HistoryActor* walker) {
    const DPoint start(walker->x, walker->y), target(walker->aiTargetX, walker->aiTargetY);
    if (start == target) return;
    BattleActor::clearMoveList();
    BattleActor::is_default_move = 1;

    ByteGrid taken(kGridSide, kGridSide);
    for (const HistoryActor* other : actorQueue) {
        if (other->actorId == walker->actorId || other->jobId == kPassableJob) continue;
        for (int dy = -1; dy <= 3; ++dy)
            for (int dx = -1; dx <= 3; ++dx) taken.set(other->x + dx, other->y + dy, 1);
    }
    auto path = taken.get(target.x, target.y) ? std::nullopt : findPath(start, target, std::move(taken));
    freePathStale = !path;
    if (path) BattleActor::moveList.push_back(std::move(*path));
}

bool RedeScreen::stepFreeWalker(HistoryActor* walker) {
    if (freePathStale || (walker->x != lastStepX && walker->y != lastStepY)) GenerateFreeMoveList(walker);
    if (history->setting(Setting::MoveSpeed) == Speed::Fast) {
        placeOn(*walker, {walker->aiTargetX, walker->aiTargetY});
        return false;
    }
    if (BattleActor::moveList.empty()) return false;

    const std::vector<DPoint>& path = BattleActor::moveList.front().steps;
    if (freePathStep != 0 && freePathStep <= std::ssize(path)) {
        placeOn(*walker, path[freePathStep - 1]);
        lastStepX = walker->x;
        lastStepY = walker->y;
    }
    if (freePathStep < std::ssize(path)) {
        turnTowards(*walker, path[freePathStep++]);
        return true;
    }

    halt(*walker);
    freePathStale = true;
    freePathStep = 0;
    if (BattleActor::is_default_move) BattleActor::clearMoveList();
    return false;
}

void RedeScreen::leaveFreeWalk() {
    history->free_move = 0;
    for (HistoryActor* walker : std::exchange(freeMovingActors, {})) halt(*walker);
    freePathStale = true;
    freePathStep = 0;
    if (BattleActor::is_default_move) BattleActor::clearMoveList();
    releaseClickedActor();
}

void RedeScreen::endFreeWalk() {
    leaveFreeWalk();
    // Free, the end of the list would run it again at the next tap, as the walk's list or the menu's: a second walk
    // in a later list would never begin, and what leads to it would show at every tap.
    state = State::Script;
    // A save from here resumes the story at the walk's list, which runs on to the next instead of resting for taps.
    history->r_script_goes_on = 1;
}

void RedeScreen::stepFreeWalk() {
    if (!history->free_move || modConst->IS_FORBID_FREEMOVE) return;
    std::erase_if(freeMovingActors, [this](HistoryActor* walker) { return !stepFreeWalker(walker); });
}
