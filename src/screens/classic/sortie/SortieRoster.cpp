/*
 * Works out who is offered for a battle, who is forced into it and how many may go, then tracks
 * the player's choice and measures its strength. A roster is built from the army and scene or from
 * an explicit list; both ways fill the offered generals first, because forcing and choosing accept
 * only those. Forced and chosen generals are kept apart and joined into the party on demand.
 * Generals are compared by pointer and not owned, so they must outlive the roster. Committing
 * writes the party into the shared history as the battle's own side.
 */
#include "screens/classic/sortie/SortieRoster.h"

#include <algorithm>

#include "app/Chess.h"
#include "app/Sounds.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "net/StatConfig.h"
#include "scenes/RedeScreen.h"
#include "script/ScriptConfigOwnForce.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace {

constexpr int kLeadGeneral = 0;
constexpr int kAttackAbility = 0, kDefenceAbility = 2;
constexpr int kChosenSound = 15, kRemovedSound = 1;

template <class Range, class Value>
bool holds(const Range& range, const Value& value) {
    return std::ranges::find(range, value) != range.end();
}

bool inTower() {
    return history->battle_mode == BattleKind::Tower;
}

int keyOf(HistoryActor& general, SortieRoster::Order order) {
    switch (order) {
        case SortieRoster::Order::Attack: return general.getRealAbility(kAttackAbility, false, nullptr);
        case SortieRoster::Order::Defence: return general.getRealAbility(kDefenceAbility, false, nullptr);
        case SortieRoster::Order::Level: return general.GetActorLv();
        case SortieRoster::Order::BattleValue: return general.getBattleValue();
    }
    return 0;
}

}  // namespace

SortieRoster SortieRoster::fromGame(bool heedTower) {
    const bool tower = heedTower && inTower();
    SortieRoster roster;
    for (const int16_t actorId : history->army) {
        HistoryActor* general = history->actor(actorId);
        // A tower has its own list of excluded generals, and below its own list of forced ones;
        // the scene's lists are then not consulted.
        if (!general || holds(tower ? history->force_list_d : history->force_forbid, actorId)) continue;
        general->UpdateSkills();
        roster.offered_.push_back(general);
    }
    // Copied once the offer is complete and before any sorting, so that restoreArmyOrder can bring
    // this order back.
    roster.armyOrder_ = roster.offered_;

    // Forced first, so the lead general heads the party. If he is not offered, nothing happens.
    roster.force(kLeadGeneral);
    for (const int16_t actorId : tower ? history->force_list_c : history->force_must) roster.force(actorId);

    const int offeredCount = static_cast<int>(roster.offered_.size());
    roster.maxCount = std::min(history->force_limit_value, offeredCount);
    // Half of those offered, rounded down, but never above the seats: 9 offered with a limit of 6
    // gives 4 to 6, with a limit of 3 exactly 3.
    roster.minCount = std::min(offeredCount / 2, roster.maxCount);
    if (const TowerStageData* floor = tower ? towerFloor() : nullptr) {
        // A floor's numbers replace both limits as they stand, without being capped by how many
        // are offered.
        roster.maxCount = floor->fight_limit;
        roster.minCount = floor->num_limit;
    }
    if (modConst->EDITION_BUST_PORTRAITS) roster.applyDispatchLimits();
    return roster;
}

bool SortieRoster::sceneHasSeats() {
    const TowerStageData* floor = towerFloor();
    return (floor ? floor->fight_limit : history->force_limit_value) > 0;
}

// armyOrder_ is copied before offered_ takes the vector by move. This relies on armyOrder_ being
// declared first in the class, since members are initialised in declaration order. Forced generals
// that are repeated or not offered are dropped.
SortieRoster::SortieRoster(Generals offered, const Generals& forced, int maxCount, int minCount)
    : minCount(minCount), maxCount(maxCount), armyOrder_(offered), offered_(std::move(offered)) {
    for (HistoryActor* general : forced)
        if (holds(offered_, general) && !isForced(general)) forced_.push_back(general);
    if (modConst->EDITION_BUST_PORTRAITS) applyDispatchLimits();
}

// An id without a general, or one that is excluded, is passed over, because only offered generals
// can be forced; a second call for the same one adds nothing.
void SortieRoster::force(int actorId) {
    HistoryActor* general = history->actor(actorId);
    if (holds(offered_, general) && !isForced(general)) forced_.push_back(general);
}

void SortieRoster::applyDispatchLimits() {
    const int stage = history->game_scene + 1;
    // Before CHALLENGE_BATTLE_START_NUM each general in the table is barred, afterwards only until
    // the stage reaches his dekaron. With a start of 100 and a dekaron of 120, stages 50 and 110
    // bar him and stage 120 does not.
    for (const ActorDispatchLimit& limit : qvData->dicDispatchLimit)
        if (stage < modConst->CHALLENGE_BATTLE_START_NUM || stage < limit.dekaron) dispatchLimited_.insert(limit.hid);
}

SortieRoster::Generals SortieRoster::party() const {
    Generals party = forced_;
    party.insert(party.end(), chosen_.begin(), chosen_.end());
    return party;
}

SortieRoster::Generals SortieRoster::seated() const {
    Generals party = this->party();
    // Cuts from the end, so the latest chosen lose their place first. A negative maxCount counts
    // as no seats.
    party.resize(std::min<size_t>(party.size(), std::max(maxCount, 0)));
    return party;
}

bool SortieRoster::isForced(const HistoryActor* general) const {
    return holds(forced_, general);
}

bool SortieRoster::isChosen(const HistoryActor* general) const {
    return holds(chosen_, general);
}

bool SortieRoster::isBarred(const HistoryActor* general) const {
    return dispatchLimited_.contains(general->actorId);
}

bool SortieRoster::toggle(HistoryActor* general) {
    if (isLocked(general)) return false;
    // Letting off comes before the seat check, so that a full party can still be changed.
    if (std::erase(chosen_, general) > 0) {
        playSound(kRemovedSound);
        return true;
    }
    if (partySize() >= maxCount) return false;
    chosen_.push_back(general);
    playSound(kChosenSound);
    return true;
}

// Earlier generals are tried in their old order and the seats are counted anew after each one, so
// the first ones win when seats have become fewer.
void SortieRoster::keepChosen(const Generals& earlier) {
    for (HistoryActor* general : earlier)
        if (holds(offered_, general) && !isLocked(general) && !isChosen(general) && partySize() < maxCount)
            chosen_.push_back(general);
}

// Sorts the offer as it currently stands: by level and then by attack leaves generals of equal
// attack in level order. The party's order is not touched.
void SortieRoster::sortActorList(Order order) {
    std::ranges::stable_sort(offered_, std::greater(),
                             [order](HistoryActor* general) { return keyOf(*general, order); });
}

int SortieRoster::getPjBattleValueState() const {
    int sum = 0;
    for (HistoryActor* general : party()) sum += general->getBattleValue();
    // Whole-number division: values of 100, 90 and 81 on 4 seats give 271 / 4 = 67. Without seats
    // the result is 0 instead of a division by zero.
    return maxCount > 0 ? sum / maxCount : 0;
}

int SortieRoster::requiredBattleValue() {
    if (!inTower()) return qvData->dicGk[history->game_scene].battle_value;
    return towerFloor() ? towerFloor()->battle_value : 0;
}

SortieRoster::Strength SortieRoster::getBattleValueState() const {
    return modConst->OPEN_KMZ ? strengthAgainst(requiredBattleValue()) : Strength::Enough;
}

SortieRoster::Strength SortieRoster::strengthAgainst(int required) const {
    const int shortfall = required - getPjBattleValueState();
    if (shortfall <= 0) return Strength::Enough;
    // With Max_Difference 50 and a demand of 300, a value of 250 is FarTooWeak and 251 is TooWeak.
    // A Max_Difference of 0 switches the stronger verdict off.
    return modConst->Max_Difference != 0 && shortfall >= modConst->Max_Difference ? Strength::FarTooWeak
                                                                                  : Strength::TooWeak;
}

const TowerStageData* SortieRoster::towerFloor() {
    return inTower() ? qvData->dicTowerWar.rowOrEmpty(history->tower_id).row(history->tower_war_id) : nullptr;
}

int SortieRoster::towerUseLimit() {
    const TowerData* tower = inTower() && history->tower_id > 0 ? qvData->dicTower.row(history->tower_id) : nullptr;
    // A negative hero_time is raised to 0, so that it means no uses at all and is not mistaken for
    // the -1 of "no limit".
    return tower && tower->layer_loop > 0 ? std::max(tower->hero_time, 0) : -1;
}

// Meaningful only when towerUseLimit is not negative, which isUsedUp checks first. A limit of 2
// with no entry in the map leaves 2.
int SortieRoster::towerUsesLeft(const HistoryActor& general) {
    const auto uses = history->wujiang_map_b.find(general.actorId);
    return towerUseLimit() - (uses == history->wujiang_map_b.end() ? 0 : uses->second);
}

// Call it once per battle: each call raises missionRecord11 of every party member again. It takes
// the whole party, not the part that seated() would keep.
void SortieRoster::commit() const {
    StatConfig* service = Chess::getInstance()->getStatConfig();
    service->onEvent("R_Screen_Start_Battle", {{"QVid", service->getAccountName()}});
    if (RedeScreen* hub = RedeScreen::find()) hub->state = RedeScreen::State::BattleRequested;

    history->battle_own.clear();
    for (HistoryActor* general : party()) {
        ++general->missionRecord11;
        history->battle_own.add(general);
    }
    ScriptConfigOwnForce::keepChosenParty();
    history->CalcBaseLevel();
    if (modConst->SPECIAL_CALC_GOOD_LEVEL == 1 && history->var(Var::ScaleItemLevels) > 0)
        history->SpecialCalcBaseLevel();
}
