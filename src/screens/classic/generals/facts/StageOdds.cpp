/*
 * Measures a general against the current stage, from the tables in `qvData` and the running state
 * in `history`. `resistances` and `increases` add up effect values by type through `sumOf`, the
 * first over the stage's mutation effects, the second over those on the general. `suppression`
 * turns a shortfall of battle value into a percentage, and `hidesHp` decides by battle mode and
 * boss table. Nothing is cached, so each call answers for the state at that moment.
 */
#include "screens/classic/generals/facts/StageOdds.h"

#include <algorithm>
#include <cstdlib>

#include "core/QvUtils.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/codes/Effect.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace stageOdds {
namespace {

/// The first value of each of the effects that is of that type.
std::vector<int> valuesOf(const std::vector<int>& ids, Effect type) {
    std::vector<int> values;
    for (const int id : ids)
        if (const Seid& seid = qvData->dicSeid.rowOrEmpty(id); seid.type == static_cast<int>(type))
            values.push_back(seid.special_effe[0]);
    return values;
}

int sumOf(const std::vector<int>& ids, Effect type) {
    int sum = 0;
    for (const int value : valuesOf(ids, type)) sum += value;
    return sum;
}

}  // namespace

bool isMutated() {
    return modConst->NEW_WUJIANG_PEIYANG == 1 && qvData->dicGk[history->game_scene].type_tubian == 1;
}

Damage resistances() {
    const std::vector<int>& ids = qvData->dicGk[history->game_scene].tubian_seid.rows();
    return {sumOf(ids, Effect::GeneralDamageCut), sumOf(ids, Effect::JobDamageCut),
            sumOf(ids, Effect::DeadlyDamageCut)};
}

Damage increases(const HistoryActor& general) {
    const std::vector<int>& ids = general.effects.seidElements;
    Damage sums{sumOf(ids, Effect::GeneralDamage), sumOf(ids, Effect::JobDamage), sumOf(ids, Effect::DeadlyDamage)};
    // Boosts act on the sum reached so far, in whole numbers: 30 with two boosts of 10 becomes 33
    // and then 36, because 10 * 33 / 100 is cut to 3.
    for (const int percent : valuesOf(ids, Effect::GeneralDamageBoost)) sums.general += percent * sums.general / 100;
    for (const int percent : valuesOf(ids, Effect::DeadlyDamageBoost)) sums.critical += percent * sums.critical / 100;
    return sums;
}

// The smaller of the general's value and `war_battle_value` counts. Meeting the requirement gives
// "--", as does a missing ratio table; a ratio of 0.25 gives "25%", and anything below -1 is held
// at "-100%".
std::string suppression(HistoryActor& general) {
    const int effective = std::min(general.getBattleValue(), history->war_battle_value);
    const int required =
        history->battle_mode == BattleKind::Tower
            ? qvData->dicTowerWar.rowOrEmpty(history->tower_id).rowOrEmpty(history->tower_war_id).battle_value
            : qvData->dicGk[history->game_scene].battle_value;
    if (effective >= required || !qvData->dicBattleValue) return "--";
    const float ratio = qvData->dicBattleValue->ratio(required - effective);
    // Written so that a ratio that is no number counts as full.
    return std::to_string(ratio < 1 ? static_cast<int>(std::max(ratio, -1.f) * 100) : 100) + "%";
}

bool hidesHp(const HistoryActor& general) {
    constexpr int kSharedBossType = 2, kSharedBossEntry = 10;
    if (history->battle_mode != BattleKind::WorldBoss || modConst->NEW_WORLDBOSS != 1 ||
        qvData->dicWorldbossInfo.rowOrEmpty(history->world_boss_id).boss_type != kSharedBossType ||
        history->peekVar(Var::ChallengeEntry) != kSharedBossEntry)
        return false;
    // The list counts from 1 but `actorId` from 0, so "5&12" matches the actor ids 4 and 11.
    return std::ranges::any_of(qv_utils::split(history->world_boss_id_list, '&'), [&](const std::string& number) {
        return std::strtol(number.c_str(), nullptr, 10) == general.actorId + 1;
    });
}

}  // namespace stageOdds
