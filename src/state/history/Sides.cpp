/*
 * Finds, counts and steps through the generals of the three battle lists, the story list and the
 * army. Nearly all queries combine a small test, such as being present or standing on a cell, with
 * a helper that walks lists in a given order, so the order of lists decides who is found first.
 * Searches by cell can use a shared index that StandingIndex opens and closes. It is a snapshot,
 * so generals must not move, join or leave while it is open. Changing the acting side also ages
 * stolen abilities and charms when the player's turn begins.
 */
#include <algorithm>
#include <cstdlib>
#include <set>
#include <vector>

#include "data/ChessData.h"
#include "data/codes/AbilityCode.h"
#include "platform/engine/base/Geometry.h"
#include "platform/engine/system/Log.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "state/history/StandingIndex.h"

namespace {

using Lists = std::initializer_list<const ActorList*>;

// Wider than isOnField: any state but OffField counts, so a general can be present without being
// on the field.
bool isPresent(const HistoryActor* general) {
    return general->battleState != Presence::OffField;
}
bool isOnField(const HistoryActor* general) {
    return general->battleState == Presence::OnField;
}
bool isAssist(const HistoryActor* general) {
    return general->enemyClass != 0;
}

bool canStillAct(const HistoryActor* general) {
    return isPresent(general) && !general->turn.actionFinished && !general->states.has(StateCode::Confusion) &&
           !general->states.has(StateCode::Coma);
}

// Tests the id alone, so generals off the field are found as well.
auto hasId(int id) {
    return [id](const HistoryActor* general) { return general->actorId == id; };
}

// The coordinates are captured by value because the test outlives this call.
auto standsOn(int x, int y) {
    return [x, y](const HistoryActor* general) { return isPresent(general) && general->x == x && general->y == y; };
}

// Lists are searched in the order given and the first hit wins, so that order is a priority.
template <class Test>
HistoryActor* firstOf(Lists lists, Test test) {
    for (const ActorList* list : lists)
        for (HistoryActor* general : *list)
            if (test(general)) return general;
    return nullptr;
}

/// The first present general of each army on each cell of the map, while the index is open.
struct Standing {
    struct Cell {
        HistoryActor* own = nullptr;
        HistoryActor* friendly = nullptr;
        HistoryActor* enemy = nullptr;
    };

    // Counts nested openings. The cells are meaningful only while it is above 0.
    int depth = 0;
    int width = 0, height = 0;
    // Stored row by row: on a map 20 wide, cell (3, 2) is entry 2 * 20 + 3 = 43.
    std::vector<Cell> cells;

    // Null means that the index cannot answer, not that the cell is empty. Callers then search the
    // lists.
    const Cell* at(int x, int y) const {
        if (depth == 0 || x < 0 || y < 0 || x >= width || y >= height) return nullptr;
        return &cells[static_cast<size_t>(y) * width + x];
    }
} standing;

/// The first general of the list who stands on the cell, as a search of the list finds it.
HistoryActor* firstOn(const ActorList& list, int x, int y) {
    // Lists are told apart by address, so a copy of a battle list is searched the slow way. A null
    // from an open index is final: nobody of that army stands there.
    if (const Standing::Cell* cell = standing.at(x, y)) {
        if (&list == &history->battle_own) return cell->own;
        if (&list == &history->battle_friend) return cell->friendly;
        if (&list == &history->battle_enemy) return cell->enemy;
    }
    return firstOf({&list}, standsOn(x, y));
}

HistoryActor* firstOn(Lists lists, int x, int y) {
    for (const ActorList* list : lists)
        if (HistoryActor* general = firstOn(*list, x, y)) return general;
    return nullptr;
}

// A general who is off the field gives -1 even though he is in the list.
int presentIndex(const ActorList& list, int id) {
    for (int i = 0; i < list.size(); ++i)
        if (list[i]->actorId == id && isPresent(list[i])) return i;
    return -1;
}

int presentIndex(const ActorList& list, const HistoryActor* general) {
    return general ? presentIndex(list, general->actorId) : -1;
}

// With `used` at 0 the whole field counts. Otherwise both corners belong to the area, so x1 = x2
// and y1 = y2 covers one cell.
struct Area {
    int used, x1, y1, x2, y2;
    bool holds(const HistoryActor* general) const {
        return isPresent(general) &&
               (!used || (general->x >= x1 && general->x <= x2 && general->y >= y1 && general->y <= y2));
    }
};

template <class Test>
int countOf(const ActorList& list, Test test) {
    return static_cast<int>(std::ranges::count_if(list, test));
}

/// Wraps round, and ends with the general itself.
template <class Test>
HistoryActor* nextAfter(const ActorList& list, const HistoryActor* general, Test test) {
    // An absent or null general gives -1, so the walk starts at entry 0. In a list of three, index
    // 2 is followed by 0, 1 and 2. An empty list never reaches the division.
    const int index = presentIndex(list, general);
    for (int step = 1; step <= list.size(); ++step)
        if (HistoryActor* next = list[(index + step) % list.size()]; test(next)) return next;
    return nullptr;
}

/// Wraps round, but never gives the general itself.
HistoryActor* previousBefore(const ActorList& list, const HistoryActor* general) {
    const int index = presentIndex(list, general);
    // Without a starting place the first present general is given, not the last.
    if (index < 0) return firstOf({&list}, isPresent);
    // Adding the size keeps the index from going negative: in a list of three, index 0 steps back
    // to (0 - 1 + 3) % 3 = 2.
    for (int step = 1; step < list.size(); ++step)
        if (HistoryActor* previous = list[(index - step + list.size()) % list.size()]; isPresent(previous))
            return previous;
    return nullptr;
}

// Distance is counted in straight steps, columns plus rows. On a tie the earlier general in the
// list stays, and with nobody present the result is null.
HistoryActor* nearestIn(const ActorList& list, const HistoryActor& from) {
    HistoryActor* nearest = nullptr;
    int best = UINT16_MAX;
    for (HistoryActor* general : list) {
        const int distance = std::abs(general->x - from.x) + std::abs(general->y - from.y);
        if (isPresent(general) && distance < best) {
            nearest = general;
            best = distance;
        }
    }
    return nearest;
}

}  // namespace

std::vector<HistoryActor*> History::battleActors() const {
    std::vector<HistoryActor*> all;
    for (const ActorList* list : {&battle_own, &battle_friend, &battle_enemy})
        all.insert(all.end(), list->begin(), list->end());
    return all;
}

// Rebuilds the shared actor_list, so earlier contents are lost. `sides` is a set of bits, and the
// armies are added in the order own, friend, enemy.
void History::UpdateActorList(int sides, bool onlyOnField) {
    actor_list.clear();
    for (const auto& [bit, list] :
         {std::pair{kOwnBit, &battle_own}, {kFriendBit, &battle_friend}, {kEnemyBit, &battle_enemy}})
        if (sides & bit) actor_list.insert(actor_list.end(), list->begin(), list->end());
    if (onlyOnField) std::erase_if(actor_list, std::not_fn(isOnField));
}

// The mode decides where to look: the battle lists, the story list, or all actors when neither is
// running.
HistoryActor* History::FindActor(int actorId) const {
    if (inBattle()) return FindBattleActor(actorId);
    return inStory() ? FindRedeActor(actorId) : actor(actorId);
}

HistoryActor* History::FindRedeActor(int actorId) const {
    return inStory() ? firstOf({&rede_actors}, hasId(actorId)) : nullptr;
}

HistoryActor* History::FindBattleActor(int actorId) const {
    return firstOf({&battle_own, &battle_friend, &battle_enemy}, hasId(actorId));
}

// In battle this is a place in battle_own, in a story a place in the army. The two must not be
// mixed.
int History::getActorOwnIndex(int actorId) const {
    if (!inStory()) return presentIndex(battle_own, actorId);
    return actor(actorId) ? army.indexOf(actorId) : -1;
}

int History::getActorFriendIndex(int actorId) const {
    return presentIndex(battle_friend, actorId);
}

int History::getActorEnemyIndex(int actorId) const {
    return presentIndex(battle_enemy, actorId);
}

void StandingIndex::open() {
    // Only the outermost opening builds the index. Inner ones reuse it, even if a general has
    // moved since.
    if (standing.depth++ > 0) return;
    // A negative size would turn into a huge number in the cast below.
    standing.width = std::max(history->map_width, 0);
    standing.height = std::max(history->map_height, 0);
    standing.cells.assign(static_cast<size_t>(standing.width) * standing.height, {});
    // The member pointer says which army's slot to fill, so one loop serves all three lists.
    const auto note = [](const ActorList& list, HistoryActor* Standing::Cell::*first) {
        for (HistoryActor* general : list) {
            // The coordinates are unsigned, so only the upper edges need a check.
            if (!isPresent(general) || general->x >= standing.width || general->y >= standing.height) continue;
            HistoryActor*& slot = standing.cells[static_cast<size_t>(general->y) * standing.width + general->x].*first;
            // The first general keeps the cell, which gives the same answer as a search of the
            // list.
            if (!slot) slot = general;
        }
    };
    note(history->battle_own, &Standing::Cell::own);
    note(history->battle_friend, &Standing::Cell::friendly);
    note(history->battle_enemy, &Standing::Cell::enemy);
}

// The cells stay in memory but are no longer consulted at depth 0. A surplus call has no effect.
void StandingIndex::close() {
    if (standing.depth > 0) --standing.depth;
}

HistoryActor* History::FindActorPosition(int x, int y) const {
    return firstOn({&battle_own, &battle_friend, &battle_enemy}, x, y);
}

// Also finds generals who are off the field. It goes straight to the lists because the index holds
// only present ones.
HistoryActor* History::FindActorPositionWithHide(int x, int y) const {
    return firstOf({&battle_own, &battle_friend, &battle_enemy},
                   [=](const HistoryActor* general) { return general->x == x && general->y == y; });
}

// For the player's side and its friends both lists count as their own.
HistoryActor* History::FindOwnActorPosition(const HistoryActor* actor, int x, int y) const {
    if (actor->side == Side::Enemy) return firstOn(battle_enemy, x, y);
    return firstOn({&battle_own, &battle_friend}, x, y);
}

HistoryActor* History::FindOppoActorPosition(const HistoryActor* actor, int x, int y) {
    const auto onCell = standsOn(x, y);
    const bool confused = actor->action.controlledFlag != 0;
    // Confusion swaps the sides. An unconfused enemy and a confused general of the player look
    // among own and friends, while the other two cases look among the enemies.
    if ((actor->side == Side::Enemy) == confused) return firstOn(battle_enemy, x, y);

    if (HistoryActor* opponent = firstOn({&battle_own, &battle_friend}, x, y)) return opponent;
    if (var(Var::AssistStrength) == 0) return nullptr;
    // Enemies can also oppose each other here when exactly one of the two is an assist. The list
    // is searched again because the index knows only the first enemy on a cell, who may fail this
    // test.
    return firstOf({&battle_enemy}, [&](const HistoryActor* general) {
        return onCell(general) && isAssist(general) != isAssist(actor);
    });
}

// For an enemy, friends are a fallback only: an own general 9 steps away is chosen over a friend 2
// steps away.
HistoryActor* History::FindNearestOppoActor(const HistoryActor* actor) const {
    if (actor->side != Side::Enemy) return nearestIn(battle_enemy, *actor);
    HistoryActor* own = nearestIn(battle_own, *actor);
    return own ? own : nearestIn(battle_friend, *actor);
}

bool History::FindOwnArmyAround(const HistoryActor* actor, int x, int y, int actorIdPlusOne) const {
    if (actor->side != Side::Own && actor->side != Side::Enemy) return false;
    return firstOf({actor->side == Side::Enemy ? &battle_enemy : &battle_own}, [=](const HistoryActor* general) {
        // A distance of exactly 1 means the four straight neighbours, since a diagonal one is 2
        // away. An actorIdPlusOne of 0 accepts anyone, and 8 looks for actor 7.
        return isOnField(general) && std::abs(general->x - x) + std::abs(general->y - y) == 1 &&
               (actorIdPlusOne == 0 || general->actorId + 1 == actorIdPlusOne);
    });
}

// Area ids count from 1 here and from 0 in qvData, except kWholeField, which takes the whole
// field. Enemies come first in the result, and the filter is asked only about present generals
// inside the area.
std::vector<HistoryActor*> History::getActorsWithAttackID(int areaId, const engine::Vec2& center,
                                                          const std::function<bool(HistoryActor*)>& filter) const {
    const auto inArea = [&](const HistoryActor* general) {
        return areaId == kWholeField || qvData->canRangeEffect(areaId - 1, general->x, general->y,
                                                               static_cast<int>(center.x), static_cast<int>(center.y));
    };
    std::vector<HistoryActor*> found;
    for (const ActorList* list : {&battle_enemy, &battle_own, &battle_friend})
        for (HistoryActor* general : *list)
            if (isPresent(general) && inArea(general) && (!filter || filter(general))) found.push_back(general);
    return found;
}

int History::getActiveOwnNum() const {
    return countOf(battle_own, canStillAct);
}

int History::getBattleOwnNum(int useArea, int x1, int y1, int x2, int y2) const {
    return countOf(battle_own, [area = Area{useArea, x1, y1, x2, y2}](auto* general) { return area.holds(general); });
}

int History::getBattleFriendNum(int useArea, int x1, int y1, int x2, int y2) const {
    return countOf(battle_friend,
                   [area = Area{useArea, x1, y1, x2, y2}](auto* general) { return area.holds(general); });
}

// Assists share the enemy list but are left out here. getBattleAssistNum counts them.
int History::getBattleEnemyNum(int useArea, int x1, int y1, int x2, int y2) const {
    const Area area{useArea, x1, y1, x2, y2};
    return countOf(battle_enemy, [&](auto* general) { return area.holds(general) && !isAssist(general); });
}

int History::getBattleAssistNum() const {
    return countOf(battle_enemy, [](auto* general) { return isPresent(general) && isAssist(general); });
}

// Takes enemyClass 1 alone, while the version without an area takes any class but 0.
int History::getBattleAssistNum(int useArea, int x1, int y1, int x2, int y2) const {
    const Area area{useArea, x1, y1, x2, y2};
    return countOf(battle_enemy, [&](auto* general) { return area.holds(general) && general->enemyClass == 1; });
}

HistoryActor* History::getNextOwn(const HistoryActor* general) const {
    if (!inStory()) return nextAfter(battle_own, general, isPresent);
    if (army.empty()) return nullptr;
    // Someone outside the army gives -1, so the walk begins with the first member. The last member
    // is followed by the first.
    const int index = general ? army.indexOf(general->actorId) : -1;
    return actor(army[(index + 1) % army.size()]);
}

HistoryActor* History::getPreOwn(const HistoryActor* general) const {
    if (!inStory()) return previousBefore(battle_own, general);
    if (army.empty()) return nullptr;
    const int index = general ? army.indexOf(general->actorId) : -1;
    // Both index 0 and -1 lead to the last member: with four in the army, 4 - 1 = 3.
    return actor(army[(index > 0 ? index : army.size()) - 1]);
}

HistoryActor* History::getNextFriend(const HistoryActor* actor) const {
    return nextAfter(battle_friend, actor, isPresent);
}
HistoryActor* History::getNextEnemy(const HistoryActor* actor) const {
    return nextAfter(battle_enemy, actor, isPresent);
}
HistoryActor* History::getPreFriend(const HistoryActor* actor) const {
    return previousBefore(battle_friend, actor);
}
HistoryActor* History::getPreEnemy(const HistoryActor* actor) const {
    return previousBefore(battle_enemy, actor);
}
// The current general is tried last, so he is given only when he can still act and nobody else
// can.
HistoryActor* History::getNextActiveOwn() const {
    return nextAfter(battle_own, cur_actor, canStillAct);
}
HistoryActor* History::getNextActiveFriend() const {
    return nextAfter(battle_friend, cur_actor, canStillAct);
}
HistoryActor* History::getNextActiveEnemy() const {
    return nextAfter(battle_enemy, cur_actor, canStillAct);
}

// Finds generals whose hit points are gone but who have not yet left the field. Once one is taken
// off, the next call moves on to another.
HistoryActor* History::getNextDeadActor() const {
    return firstOf({&battle_own, &battle_friend, &battle_enemy},
                   [](const HistoryActor* general) { return isPresent(general) && general->GetCurHp() <= 0; });
}

// The former side is kept before it is overwritten. The ageing below runs only when the player's
// side begins to act.
void History::setCurActionSide(Side side) {
    prev_action_side = cur_action_side;
    cur_action_side = side;
    if (side != Side::Own) return;

    // Losing the charm can move a general to another list.
    for (HistoryActor* enemy : std::vector(battle_enemy.items())) {
        ageStolenAbilities(*enemy);
        const int charmSeid = enemy->states.buff23State;
        // Takes the charm's strength off the Control stack. Values of 0 and 1 name no charm to
        // age.
        if (charmSeid > 1)
            enemy->addBuffSeidStack(ACTOR_BUFF::Control, -qvData->dicSeid.rowOrEmpty(charmSeid).special_effe[1]);
    }
}

void History::ageStolenAbilities(HistoryActor& thief) {
    // Looks for the victim among the player's present generals, then among the friends. When he is
    // in neither, nothing is given back.
    const auto findVictim = [this](int id) -> HistoryActor* {
        if (getActorOwnIndex(id) >= 0) return actor(id);
        engine::log::debug("3被偷对象不在了？{}", id);
        if (getActorFriendIndex(id) >= 0) return actor(id);
        engine::log::debug("4被偷对象不在了？{}", id);
        return nullptr;
    };

    std::set<int> aged;
    thief.dropExpiredLoot(aged, [&](const ActorIDValueMap& loot, const StolenSeidParam& effect) {
        // Turns the property code into an index into battleAdd. The range check must come before
        // the access, since a property may be something other than an ability.
        const int ability = effect.property - AbilityCode::Power;
        if (effect.giveBack == 1 && ability >= 0 && ability < AbilityValues::kCount)
            if (HistoryActor* victim = findVictim(loot.actorId)) victim->adjustments.battleAdd[ability] -= loot.value;
    });
}
