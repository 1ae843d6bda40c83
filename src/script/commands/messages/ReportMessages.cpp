// Messages for the game's services and for analytics. A replay is somebody's past battle: it earns the viewer nothing.
#include <fmt/format.h>

#include <algorithm>

#include "core/CutText.h"
#include "core/QvUtils.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "net/AnalyticsEvent.h"
#include "net/KQDa.h"
#include "net/data/TaskFile.h"
#include "platform/engine/system/Clock.h"
#include "script/Operands.h"
#include "script/commands/messages/Messages.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "ui/events/leaderboards/RankController.h"

namespace messages {
namespace {

using script::replayIsPlaying;

void setRewardFlag(Call& call) {
    history->reward_text_2 = cutText(call.lines[0], History::kRewardTextBytes - 1);
}

// The second line holds the number of a script variable, not the score itself: lines "3" and "120"
// upload the value of variable 120 under 3.
void uploadScore(Call& call) {
    if (!replayIsPlaying()) RankController::getInstance()->uploadScore(call.number(0), history->var(call.number(1)));
}

void unlockShowcaseScene(Call& call) {
    if (!replayIsPlaying()) qvData->addGameBackgroundScene(call.lines[0]);
}

void unlockShowcaseCharacter(Call& call) {
    if (!replayIsPlaying()) qvData->addGameBackgroundChara(call.lines[0]);
}

// Needs no lines, so an empty text still reports the event, with no properties. The text "a",
// newline, "b" gives p0 = a and p1 = b.
void reportLines(Call& call) {
    std::map<std::string, std::string> properties;
    for (std::size_t i = 0; i < call.lines.size(); ++i) properties[fmt::format("p{}", i)] = call.lines[i];
    KQDa::onEvent("Custom", properties);
}

void reportNamedEvent(Call& call) {
    analytics::Properties properties{{"eventName", call.lines[0]}};
    for (const std::string& line : std::span(call.lines).subspan(1)) {
        const auto parts = qv_utils::split(line, ';');
        // A line without a second part is left out, and parts after the second are ignored, so
        // "a;b;c" records b under a.
        if (parts.size() >= 2) properties[parts[0]] = parts[1];
    }
    analytics::post("custom_event", std::move(properties));
}

/// Gives the battle's length in seconds.
int64_t stopBattleClock() {
    qvData->battleEndTime = engine::Clock::nowSeconds();
    const int64_t sinceEntry = qvData->battleEndTime - qvData->battleEnterTime;
    const int64_t untilSave = qvData->lastSaveTime - qvData->battleEnterTime;
    // With entry at 100, a save at 160 and now at 250, this adds 90, the time since the save; with
    // no save during the battle it adds all 150. The entry time isn't moved on, so a second call
    // would count the same seconds again.
    qvData->battleSeconds += static_cast<int>(qvData->savedSinceBattle ? sinceEntry - untilSave : sinceEntry);
    return qvData->savedSinceBattle ? untilSave : sinceEntry;
}

void postVictory(int64_t seconds) {
    constexpr int kClientVersion = 1211;
    std::vector<std::string> numbers, names;
    for (int id : history->army) {
        // Forbidden generals are dropped here, so the reported number of heroes can be smaller
        // than the army. Both lists grow together and stay parallel.
        if (std::ranges::count(history->force_forbid, id) > 0) continue;
        // Ids count from 0 inside the game and from 1 in the report: general 0 is sent as "1". The
        // name lookup takes the same raised number.
        numbers.push_back(std::to_string(id + 1));
        names.push_back(qvData->getNameFromHeroID(id + 1));
    }
    // The scene may have no entry in the list, so the result must be compared with end() before
    // openState is read, as is_first_clear does below.
    const auto stage = std::ranges::find(history->ptrGkState, history->game_scene, &GkState::gkid);
    // The battle mode is tested first, so a world boss battle is reported as one even while the
    // challenge variable is 1.
    const char* kind = history->battle_mode == BattleKind::WorldBoss ? "世界BOSS"
                       : history->var(Var::InChallenge) == 1         ? "挑战关卡"
                                                                     : "剧情关卡";
    analytics::post("battle_victory",
                    {{"dungeon_type", kind},
                     {"current_lap", history->var(modConst->VAR_CYCLE) + 1},
                     {"dungeon_id", std::to_string(history->game_scene + 1)},
                     {"diffculty_choose", std::to_string(history->var(modConst->VAR_DIFFICULTY))},
                     {"hero_num_actually", numbers.size()},
                     {"hero_list", numbers},
                     {"hero_name", names},
                     {"dungeon_round", history->GetCurRound()},
                     {"dungeon_time", seconds},
                     {"is_first_clear", stage != history->ptrGkState.end() && stage->openState == GkState::kReached},
                     {"client_version", kClientVersion}});
}

void reportVictory(Call&) {
    constexpr int kOfBattleGenerals = 1, kOfEverybody = 2;
    if (!replayIsPlaying())
        qvData->saveTaskProgressByType(taskfile::kSceneReached, history->game_scene + 1, 1, 0, false);
    qvData->maxArmyNum = std::max(qvData->maxArmyNum, history->army.size());
    // The clock is stopped while the argument is worked out, so battleEndTime and battleSeconds
    // are already up to date when the report is built.
    postVictory(stopBattleClock());

    // With the setting at 1, just the generals on the three battle lists are cleared, here; with
    // 2, the loop below clears everyone in history->actors. Other values clear nobody.
    if (modConst->delete_72_stunts == kOfBattleGenerals)
        for (HistoryActor* actor : battleGenerals()) actor->clearAcquisitionSeid();
    for (HistoryActor& actor : history->actors) {
        if (modConst->delete_72_stunts == kOfEverybody) actor.clearAcquisitionSeid();
        if (modConst->MP_CALC_REFRESH == 1) actor.goodEffectDone = false;
    }
}

constexpr Handler kHandlers[] = {
    {24, 1, setRewardFlag},    {25, 2, uploadScore},         {26, 0, reportLines},
    {29, 1, reportNamedEvent}, {30, 1, unlockShowcaseScene}, {31, 1, unlockShowcaseCharacter},
    {32, 0, reportVictory},
};

}  // namespace

// The span points into a table that lives as long as the program, so callers may keep it.
std::span<const Handler> reportMessages() {
    return kHandlers;
}

}  // namespace messages
