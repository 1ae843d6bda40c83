/*
 * Compares generals' level and points before and after an outcome and writes the differences into
 * the replay as ability commands. A ChangedPoints is built before the change and record is called
 * after it; outside recording both do nothing.
 */
#include "battle/replay/ChangedPoints.h"

#include <limits>

#include "battle/BattleReplay.h"
#include "script/Operands.h"
#include "script/ScriptHandler.h"
#include "script/format/PartyParams.h"
#include "state/History.h"
#include "state/HistoryActor.h"

// The caller owns the command. Null also comes back if the command code yields no SetActorAbility.
std::unique_ptr<Script> valueSetting(const HistoryActor& general, params::GeneralValue kind, int64_t value) {
    // The command holds 32 bits; a larger value is left out of the record.
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) return nullptr;
    auto command = ScriptHandler::getScriptByCmd(static_cast<int16_t>(ScriptCode::SetActorAbility));
    auto* setting = dynamic_cast<params::SetActorAbility*>(command.get());
    if (!setting) return nullptr;
    setting->general = static_cast<int16_t>(general.actorId);
    setting->kind = kind;
    setting->operation = script::kSet;
    setting->value = static_cast<int32_t>(value);
    return command;
}

// Keeps pointers, so the generals must outlive this object.
ChangedPoints::ChangedPoints() {
    if (!replay.isRecording()) return;
    for (HistoryActor* general : history->battleActors()) before.push_back(of(*general));
}

ChangedPoints::ChangedPoints(HistoryActor& general) {
    if (replay.isRecording()) before.push_back(of(general));
}

ChangedPoints::Points ChangedPoints::of(HistoryActor& general) {
    return {&general,           general.GetActorLv(), general.GetBaseHp(),
            general.GetCurHp(), general.GetBaseMp(),  general.GetCurMp()};
}

void ChangedPoints::record() const {
    using enum params::GeneralValue;
    if (!replay.isRecording()) return;
    for (const Points& then : before) {
        const Points now = of(*then.general);
        const auto record = [&](params::GeneralValue kind, int64_t value) {
            replay.saveScript(valueSetting(*now.general, kind, value));
        };
        // Maxima are written before current points: a rise from 100/100 to 120/120 HP records the
        // maximum of 120 first, then the 120 HP. The old values are not updated, so a second call
        // would write the same changes again.
        if (now.level != then.level) record(kLevel, now.level);
        if (now.maxHp != then.maxHp) record(kMaxHp, now.maxHp);
        if (now.maxMp != then.maxMp) record(kMaxMp, now.maxMp);
        if (now.hp != then.hp) record(kHp, now.hp);
        if (now.mp != then.mp) record(kMp, now.mp);
    }
}
