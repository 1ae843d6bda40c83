// The frame of a battle: its values, its rounds and its weather.
#include "script/commands/battle/BattleCommands.h"

#include <algorithm>

#include "app/ChessApplication.h"
#include "app/Sounds.h"
#include "battle/BattleActor.h"
#include "battle/BattleScreen.h"
#include "battle/MapElem.h"
#include "battle/view/banners/BattleStartController.h"
#include "battle/view/effects/BannerTimers.h"
#include "data/ModConst.h"
#include "script/Command.h"
#include "script/CommandRegistry.h"
#include "script/commands/battle/Units.h"
#include "script/format/BattleParams.h"

namespace {

using namespace script;

using params::kClimates, params::kWeatherSteps;

// Each row is a climate and each column a step: climate 2 at step 3 gives weather 2, climate 3 at
// step 4 gives 4. A new climate or step has to change kClimates or kWeatherSteps along with the
// table.
constexpr int16_t AirArray[kClimates][kWeatherSteps] = {
    {0, 0, 0, 1, 2, 3}, {0, 0, 0, 0, 1, 2}, {0, 1, 2, 2, 3, 3}, {0, 0, 1, 1, 4, 4}, {0, 1, 4, 4, 4, 4},
};

// Both indices come from scripts, so a pair outside the table reads as clear weather and never
// indexes past the array.
int16_t weatherAt(int climate, int step) {
    const bool listed = climate >= 0 && climate < kClimates && step >= 0 && step < kWeatherSteps;
    return listed ? AirArray[climate][step] : Weather::Clear;
}

class ScriptSetBattleValue : public Command<ScriptCode::SetBattleValue, params::SetBattleValue> {
public:
    int HandleScript() override {
        history->SetMaxRound(roundLimit + history->GetExtraMaxRound());
        history->battle_value_a = enemyLeader;
        // Negative values become 0 and are also written back to the command's own fields, so the
        // lookup two lines down uses the same numbers that history keeps.
        history->air_type = weatherType = std::max<int16_t>(weatherType, 0);
        history->battle_value_c = weatherStep = std::max<int16_t>(weatherStep, 0);
        history->air = modConst->EDITION_CLEAR_WEATHER ? Weather::Clear : weatherAt(weatherType, weatherStep);
        // Called once air holds the new weather; ScriptSetCurAir keeps the same order.
        history->GetWeatherSuitEffect();
        history->battle_value_b = ownLeader;

        const int highest = history->getMaxLevel();
        // An offset above the highest level turns into a negative one: with a highest level of 50,
        // 53 is stored as -3 and 5 stays 5. scriptLevel adds the result to the base level when
        // units are deployed.
        history->battle_value_d = static_cast<int16_t>(levelOffset <= highest ? levelOffset : highest - levelOffset);
        // Flags and skill marks outlive a battle in history, so both are reset here; assign also
        // gives each general's list the length MAX_SKILL_NUM.
        for (int flag = 0; flag < kBattleFlags; ++flag) history->boolVar(flag) = false;
        for (HistoryActor& actor : history->actors) actor.skillUseMarks.assign(modConst->MAX_SKILL_NUM, 0);
        return kDone;
    }

private:
    static constexpr int kBattleFlags = 256;
};

class ScriptSetMaxRound : public Command<ScriptCode::SetMaxRound, params::SetMaxRound> {
public:
    int HandleScript() override {
        // Setting a limit adds the extra rounds on top, while adding and subtracting hand over
        // only the change. Any other mode leaves the limit as it is.
        if (mode == kSet) history->SetMaxRound(rounds + history->GetExtraMaxRound());
        if (mode == kAdd) history->SetMaxRound(-1, rounds);
        if (mode == kSubtract) history->SetMaxRound(-1, -rounds);
        return kDone;
    }
};

class ScriptBattleStart : public Command<ScriptCode::BattleStart> {
public:
    int HandleScript() override {
        BattleScreen* screen = battleScreen();
        // The first call opens the banner and answers kBusy; a later call finds tick above 0 and
        // finishes, so the banner is opened once.
        if (tick++ != 0 || !screen) return kDone;
        screen->fill<BattleStart>(screen->bannerPanel, BattleScreen::kBanner);
        BattleStartController* popup = BattleStartController::getInstance();
        popup->show(true);
        popup->addParent(ChessApplication::getInstance()->getSceneBySelf());
        return kBusy;
    }
};

/// Everybody may act again.
class ScriptBattleFightEnd : public Command<ScriptCode::BattleFightEnd> {
public:
    int HandleScript() override {
        if (BattleScreen* screen = battleScreen())
            for (const auto& unit : screen->controler.battleActors) unit->actor->turn.actionFinished = 0;
        return kDone;
    }
};

// Has no effect of its own: a script that holds this code goes straight on.
class ScriptBattleLeaveComform : public Command<ScriptCode::BattleLeaveComform> {
public:
    int HandleScript() override { return kDone; }
};

class ScriptSetAirType : public Command<ScriptCode::SetAirType, params::SetAirType> {
public:
    int HandleScript() override {
        // Changes the climate only. The weather in history->air stays until ScriptSetCurAir looks
        // it up again with this climate.
        history->air_type = airType;
        return kDone;
    }
};

class ScriptSetCurAir : public Command<ScriptCode::SetCurAir, params::SetCurAir> {
public:
    int HandleScript() override {
        history->air = weatherAt(history->air_type, airStep);
        history->GetWeatherSuitEffect();
        return kDone;
    }
};

/// Adds or removes a gate or a mark.
template <ScriptCode Code, class Params>
class BarrierCommand : public Command<Code, Params> {
protected:
    // Called again on each tick until the wait is over. With a delay of 3 and a pause of 10,
    // duration starts at 4, so the command is still alive at tick 3; there the change is made and
    // duration becomes 13. With no delay both steps happen on tick 0.
    int run(int x, int y) {
        const int delay = std::max<int>(this->delayTicks, 0);
        if (this->tick == 0) this->duration = delay + 1;
        if (this->tick == delay) {
            // The terrain is written only if an element was really added or removed, so a removal
            // that finds nothing leaves the map cell alone.
            if (change(x, y) && modConst->SET_LAND_REMOVE_BARRIER) history->map.set(x, y, this->terrain);
            this->duration = delay + std::max<int>(this->pauseTicks, 0);
            if (this->elemKind != kSilentKind) playSound(kGateSound);
        }
        return this->keepWaiting();
    }

private:
    static constexpr int kSilentKind = 3, kGateSound = 19, kForGood = -1;

    // Adding does not look for an element already on the cell, so several can share one. Removing
    // compares the cell but not the kind, and takes the first match in the list.
    bool change(int x, int y) const {
        auto& elements = history->map_elems;
        if (this->remove == 0) {
            elements.push_back(std::make_unique<MapElem>(x, y, this->elemKind, this->terrain, kForGood));
            return true;
        }
        const auto found = std::ranges::find_if(elements, [&](const auto& at) { return at->x == x && at->y == y; });
        if (found == elements.end()) return false;
        elements.erase(found);
        return true;
    }
};

class ScriptSetBattleBarrier : public BarrierCommand<ScriptCode::SetBattleBarrier, params::SetBattleBarrier> {
public:
    int HandleScript() override { return run(column, row); }
};

class ScriptSetBattleBarrierNew : public BarrierCommand<ScriptCode::SetBattleBarrierNew, params::SetBattleBarrierNew> {
public:
    // Column and row each have a kind that indexValue uses to work out the number, where the older
    // command takes both as they stand.
    int HandleScript() override { return run(indexValue(columnKind, column), indexValue(rowKind, row)); }
};

}  // namespace

// Adds this file's commands and then those of the other battle groups, so a new group needs its
// own call here.
void addBattleCommands(CommandRegistry& registry) {
    registry
        .add<ScriptSetBattleValue, ScriptSetMaxRound, ScriptBattleStart, ScriptBattleFightEnd, ScriptBattleLeaveComform,
             ScriptSetAirType, ScriptSetCurAir, ScriptSetBattleBarrier, ScriptSetBattleBarrierNew>();
    addBattleEndCommands(registry);
    addBattleTests(registry);
    addDeploymentCommands(registry);
    addPresenceCommands(registry);
    addRevivalCommands(registry);
    addUnitCommands(registry);
    addHighlightCommands(registry);
    addDuelCommands(registry);
}
