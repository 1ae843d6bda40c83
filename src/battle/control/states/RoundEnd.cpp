/*
 * Closes a round and opens the next. endRound moves the round counter on, then ages whatever lasts
 * a number of rounds: stolen values, map elements, time of day, weather, formation and interim
 * effects. In between it prepares the own side through RoundStartOwn and enters that side's state.
 */
#include <algorithm>
#include <set>

#include "battle/BattleControler.h"
#include "battle/MapElem.h"
#include "battle/control/states/Presentation.h"
#include "battle/control/states/States.h"
#include "data/ModConst.h"
#include "data/codes/AbilityCode.h"
#include "platform/engine/system/Log.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace {

void giveBack(const ActorIDValueMap& loot, int abilityCode, bool thiefIsEnemy) {
    const int id = loot.actorId;
    // The robbed general is looked for only on the sides opposed to the thief. One who has left
    // gets nothing back, and an ability code outside the table changes nothing.
    const bool found = thiefIsEnemy ? history->getActorOwnIndex(id) >= 0 || history->getActorFriendIndex(id) >= 0
                                    : history->getActorEnemyIndex(id) >= 0;
    const int ability = AbilityCode::toIndex(abilityCode);
    if (!found)
        engine::log::debug("The robbed general {} has left the battle", id);
    else if (ability >= 0 && ability < AbilityValues::kCount)
        history->actor(id)->adjustments.battleAdd[ability] -= loot.value;
}

void ageSteals() {
    const Side previous = history->getPrevActionSide();
    std::set<int> aged;
    for (Side side : {Side::Own, Side::Friend, Side::Enemy}) {
        // Own and friend count as one camp: after either has acted, the loot of both ages, and
        // after the enemy only the enemy's. With no previous side nothing ages.
        if (previous == Side::None || (side == Side::Enemy) != (previous == Side::Enemy)) continue;
        for (HistoryActor* thief : history->sideList(side)) {
            // An effect ages only with the first general who holds loot of it.
            thief->dropExpiredLoot(aged, [&](const ActorIDValueMap& loot, const StolenSeidParam& effect) {
                if (effect.giveBack == 1) giveBack(loot, effect.property, side == Side::Enemy);
            });
        }
    }
}

/// The rows before the first hour stand still.
void advanceTimeOfDay() {
    constexpr int16_t kFirstHour = 2, kLastHour = 25;
    int16_t& hour = history->msg_value_a;
    // Runs from 2 to 25 and wraps: 24 becomes 25, and 25 becomes 2.
    if (hour >= kFirstHour && ++hour > kLastHour) hour = kFirstHour;
}

void ageTemporaryWeather() {
    int& roundsLeft = history->var(Var::EclipseRounds);
    // 0 means that no temporary weather is on. From 2 the count drops to 1 and the weather stays;
    // from 1 it reaches 0 and the earlier weather returns.
    if (roundsLeft == 0 || --roundsLeft > 0) return;
    roundsLeft = 0;
    history->air = static_cast<int16_t>(history->var(Var::WeatherBeforeEclipse));
    history->GetWeatherSuitEffect();
}

void ageFormation() {
    constexpr int kLastRound = 3;
    int16_t& age = history->msg_value_c;
    // 0 means not running. An age of 1 goes to 2, then 3, and the third call clears the formation.
    if (age >= kLastRound) {
        history->msg_value_b = -1;
        age = 0;
    } else if (age > 0) {
        ++age;
    }
}

void ageInterimEffects(HistoryActor& general) {
    if (general.interimSeids.empty() || general.interimSeidRounds.empty()) return;
    bool expired = false;
    // Every counter is lowered, even after one has run out. Only the step from 1 to 0 counts as
    // expiry.
    for (int16_t& rounds : general.interimSeidRounds) expired |= --rounds == 0;
    if (expired) general.UpdateInterimSeid(&general);
    general.UpdataGoodEffect(1);
}

}  // namespace

void states::endRound(BattleControler& control) {
    history->SetCurRound(-1, 1);
    ageSteals();
    for (const auto& element : history->map_elems)
        if (element->countdown > 0) --element->countdown;
    advanceTimeOfDay();
    ageTemporaryWeather();
    if (modConst->OPEN_WEATHER_TERRAIN_SUIT_EFFECT == 1)
        for (HistoryActor& general : history->actors) general.UpdataGoodEffect(1);

    control.roundOver = 0;
    // Skipped when neither own nor friendly generals are left, but the state is entered all the
    // same.
    if (history->getBattleOwnNum() > 0 || history->getBattleFriendNum() > 0) control.RoundStartOwn();
    control.enter(BattleState::OwnRoundStart, 0);

    ageFormation();
    // Comes after RoundStartOwn, so an effect in its last round is still held while the generals
    // are reset and grow.
    for (HistoryActor* general : history->battleActors()) ageInterimEffects(*general);
    presentation::offerMoreRounds(control.screen);
}
