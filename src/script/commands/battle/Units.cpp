/*
 * Picks generals for the battle commands and then turns, places or fills them. `generalsIn`
 * filters the battle's list by an area and by the group that `inSideGroup` decides, while
 * `selected` finds one general by list place or by reference. The helpers that change a general
 * take a reference, so the null that `selected` can give has to be caught before them. Lookups go
 * through the global `history`, whose game state `fillForTheBattle` switches for a moment.
 */
#include "script/commands/battle/Units.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace script {

bool inSideGroup(const HistoryActor& actor, Side side, int group) {
    switch (static_cast<SideGroup>(group)) {
        case SideGroup::Own: return side == Side::Own;
        case SideGroup::Friend: return side == Side::Friend;
        // An enemy with `enemyClass` 1 fails here, but passes as Assist and as EnemyAndAssist.
        case SideGroup::Enemy: return side == Side::Enemy && actor.enemyClass == 0;
        case SideGroup::Assist: return actor.enemyClass == 1;
        case SideGroup::OwnAndFriend: return side == Side::Own || side == Side::Friend;
        case SideGroup::EnemyAndAssist: return side == Side::Enemy;
        case SideGroup::All: return true;
    }
    return false;
}

std::vector<HistoryActor*> generalsIn(const CellArea& area, int group, bool withHidden) {
    std::vector<HistoryActor*> found = history->battleActors();
    std::erase_if(found, [&](const HistoryActor* actor) {
        if (!area.contains(actor->x, actor->y) || !inSideGroup(*actor, actor->side, group)) return true;
        // The lookup names one general for a cell, so of two on the same cell the other is
        // dropped.
        return actor != (withHidden ? history->FindActorPositionWithHide(actor->x, actor->y)
                                    : history->FindActorPosition(actor->x, actor->y));
    });
    std::ranges::sort(found, {}, [](const HistoryActor* actor) { return std::pair(actor->y, actor->x); });
    // By now a cell has one general at most, so equal pointers stand side by side after the sort
    // and a general listed twice is kept once.
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

HistoryActor* selected(int mode, int reference, int place) {
    HistoryActor* named = general(reference);
    return mode >= kByPlace ? history->battle_own.get(place) : named;
}

void faceTowards(HistoryActor& actor, int x, int y) {
    // From (5, 5) to (7, 7) both distances are 2, so the test fails and the general faces right.
    // His own cell as target turns him left.
    if (std::abs(x - actor.x) < std::abs(y - actor.y))
        actor.direction = y > actor.y ? kFaceDown : kFaceUp;
    else
        actor.direction = x > actor.x ? kFaceRight : kFaceLeft;
}

void settle(HistoryActor& actor, int x, int y) {
    actor.x = static_cast<uint16_t>(x);
    actor.y = static_cast<uint16_t>(y);
    history->FindNearestBlackPos(&actor, actor.x, actor.y);
}

void refill(HistoryActor& actor) {
    actor.SetCurHp(actor.getTotalHP());
    actor.SetCurMp(actor.getTotalMP());
}

void fillForTheBattle(HistoryActor& actor) {
    // The goods' effects count as in a battle, and the game's state is given back however the update ends.
    struct InBattle {
        const GameState before = std::exchange(history->game_state, GameState::Battle);
        ~InBattle() { history->game_state = before; }
    };
    {
        // The inner braces end this guard before `refill`, so the old state is back when the
        // maxima are read.
        const InBattle inBattle;
        actor.UpdataGoodEffect(1);
    }
    refill(actor);
}

}  // namespace script
