/*
 * Answers where a general can strike or stand, and opens the battle shops when one stands on their
 * cells. Placement searches the map outwards for a cell that is empty and passable, and writes the
 * result through references that may be an occupant's own coordinates. The shop check walks the
 * player's generals and appends screens that are not open yet.
 */
#include <algorithm>
#include <cmath>
#include <queue>

#include "app/Chess.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "platform/engine/base/Geometry.h"
#include "screens/classic/equipment/ArmorScreen.h"
#include "screens/classic/shop/BuyScreen.h"
#include "screens/classic/shop/SellScreen.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace {

struct Cell {
    int x, y;
};

// Straight steps come before diagonal ones, so among equally early cells a direct neighbour is
// preferred.
constexpr Cell kSearchOrder[] = {{1, 0}, {-1, 0}, {0, -1}, {0, 1}, {1, 1}, {-1, -1}, {1, -1}, {-1, 1}};
constexpr int kWholeMapPattern = -1;
constexpr int kFullShop = 2;

// A cell held by a general who is off the field counts as empty, because FindActorPosition skips
// such generals.
bool canStandOn(const History& state, HistoryActor& general, Cell cell) {
    return !state.FindActorPosition(cell.x, cell.y) && general.MapisMoveable(cell.x, cell.y) != 0;
}

/// Searches outwards from `start`; (x, y) stays when the map has no room.
void moveToNearestFreeCell(const History& state, HistoryActor& general, Cell start, uint16_t& x, uint16_t& y) {
    ByteGrid visited(state.map_width, state.map_height);
    visited.set(start.x, start.y, true);
    // Breadth first: the front cell is popped only after its eight neighbours were looked at, so
    // nearer rings are finished before farther ones.
    for (std::queue<Cell> open({start}); !open.empty(); open.pop()) {
        for (const Cell step : kSearchOrder) {
            const Cell next{open.front().x + step.x, open.front().y + step.y};
            if (visited.get(next.x, next.y, true)) continue;
            if (canStandOn(state, general, next)) {
                x = next.x;
                y = next.y;
                return;
            }
            // Cells are marked when queued, so none is queued twice. Blocked cells are queued too,
            // which lets the search pass over walls and crowds.
            visited.set(next.x, next.y, true);
            open.push(next);
        }
    }
}

}  // namespace

bool History::inAttackArea(HistoryActor* attacker, const HistoryActor* target) const {
    return inAttackArea(attacker, target, attacker->x, attacker->y);
}

// Asks as if the attacker stood on (x, y), so a move can be judged before it is made. From (5, 5)
// the offset (1, 0) reaches a target on (6, 5).
bool History::inAttackArea(HistoryActor* attacker, const HistoryActor* target, int x, int y) const {
    const HitType& pattern = qvData->hitType(attacker->getAttackAreaId());
    // Of the negative counts only -1 reaches everyone. The others reach no one.
    if (pattern.count < 0) return pattern.count == kWholeMapPattern;
    return std::ranges::any_of(pattern.points, [=](const HitType::Offset& offset) {
        return x + offset.x == target->x && y + offset.y == target->y;
    });
}

// Does nothing outside battle or on an empty cell. The edition option decides who gives way: the
// occupant, or the position being asked for.
void History::FindNearestBlackPos(HistoryActor* actor, uint16_t& x, uint16_t& y) {
    HistoryActor* occupant = FindActorPosition(x, y);
    if (!occupant || !inBattle()) return;
    if (modConst->EDITION_DISPLACE_OCCUPANT)
        moveToNearestFreeCell(*this, *actor, {x, y}, occupant->x, occupant->y);
    else
        moveToNearestFreeCell(*this, *actor, {x, y}, x, y);
}

// Here the general may already stand on the cell himself, which is no conflict.
void History::FindNearestBlackPosInit(HistoryActor* actor, uint16_t& x, uint16_t& y) {
    if (modConst->EDITION_DISPLACE_OCCUPANT || modConst->EDITION_VARIANT_RULES) return;
    const HistoryActor* occupant = FindActorPosition(x, y);
    if (occupant && occupant != actor) moveToNearestFreeCell(*this, *actor, {x, y}, x, y);
}

double History::euclideanDistance(const engine::Vec2& a, const engine::Vec2& b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

void History::generateMostFarPos(HistoryActor* actor, const engine::Vec2& from, engine::Vec2& out) const {
    engine::Vec2 farthest = from;
    // Starting at 0 rules out the cell of `from` itself. When no cell can be stood on, `from`
    // comes back unchanged.
    double best = 0;
    for (int x = 0; x < map_width; ++x) {
        for (int y = 0; y < map_height; ++y) {
            const engine::Vec2 cell(x, y);
            const double distance = euclideanDistance(from, cell);
            if (distance > best && canStandOn(*this, *actor, {x, y})) {
                farthest = cell;
                best = distance;
            }
        }
    }
    out = farthest;
}

void History::OpenBattleFacelift() {
    if (getCurActionSide() != Side::Own) return;
    const auto [armouryX, armouryY, shopX, shopY] = facelift_values;

    for (const HistoryActor* general : battle_own) {
        if (general->x != shopX || general->y != shopY) continue;
        // Looking the screen up first keeps a second general on the cell from opening it twice.
        if (var(Var::BattleShopMode) == kFullShop && !chess->getScreenByID(ScreenId::Sell))
            chess->appendScreen(std::make_unique<SellScreen>());
        if (!chess->getScreenByID(ScreenId::Buy)) chess->appendScreen(std::make_unique<BuyScreen>());
    }
    for (const HistoryActor* general : battle_own) {
        if (general->x != armouryX || general->y != armouryY || chess->getScreenByID(ScreenId::Armor)) continue;
        auto armoury = std::make_unique<ArmorScreen>();
        if (var(Var::BattleShopMode) != kFullShop) armoury->BattleSetArmor(general->actorId);
        chess->appendScreen(std::move(armoury));
    }
}
