#include "ui/account/saves/SlotActions.h"

#include <fmt/format.h>

#include "app/Localization.h"
#include "battle/BattleReplay.h"
#include "core/CheckedFormat.h"
#include "core/ChessFile.h"
#include "data/ChessData.h"
#include "data/FunctionConst.h"
#include "net/AnalyticsEvent.h"
#include "net/KQDa.h"
#include "net/StatConfig.h"
#include "state/History.h"
#include "state/save/DHistoryParser.h"
#include "ui/account/cloud/StoreManager.h"
#include "ui/account/saves/BattleClock.h"
#include "ui/account/saves/GameLoader.h"
#include "ui/account/saves/StoreLoadModel.h"
#include "ui/activities/ActivityTaskData.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/WaitingView.h"

namespace saves {
namespace {

/// Saving or loading hands control back to the player, and lets the battle save by itself again.
void endAutomaticPlay() {
    history->save_busy = false;
    qvData->trusteeMode = 0;
}

void reportSave(int slot) {
    if (history->inStory())
        return analytics::post("plot_save", {{"plot_id", history->game_scene}, {"save_position", slot}});
    analytics::post(
        "dungeon_save",
        {{"dungeon_id", history->game_scene}, {"save_round", history->GetCurRound()}, {"dungeon_save_position", slot}});
}

bool isOccupied(int slot) {
    for (const bool newStore : {true, false}) {
        const std::string name = DHistoryParser::slotFileName(slot, newStore);
        if (ChessFile::isFileExist(ChessFile::getResourcePath(name, true, kGameResource))) return true;
    }
    return false;
}

/// False only when a save was read and could not be written.
bool rewriteSlot(int slot, bool importing) {
    // Reading a file notes its token, which must reach neither the next file nor the running game.
    const std::string runningToken = qvData->loadedSaveToken;
    DHistoryParser parser;
    if (importing && !isOccupied(slot))
        parser.readAndRewrite(slot);
    else
        parser.readAndRewriteWithToken(slot);
    qvData->loadedSaveToken = runningToken;
    return !parser.rewriteFailed();
}

}  // namespace

bool saveToSlot(int slot) {
    endAutomaticPlay();
    reportSave(slot);
    battle_clock::settleForSave();
    if (!history->SaveHistory(slot)) {
        GlobalPrompt::showGlobalPrompt(LL("save_failed"));
        return false;
    }
    const bool inScene = history->inStory() || history->inBattle();
    KQDa::onEvent("Save-in", {{"p0", inScene ? "S-Save" : "Main-Save"}, {"p1", std::to_string(slot)}});
    ActivityTaskData().writeTaskDataToSaveFile(slot);
    replay.saveScriptWithHis(slot);
    return true;
}

bool loadFromSlot(int slot, std::function<void()> afterRestoring) {
    const bool fromStory = history->inStory();
    const int sceneBefore = history->game_scene, roundBefore = history->GetCurRound();
    const auto leave = [&] {
        if (fromStory) analytics::post("plot_load", {{"plot_id", sceneBefore}, {"load_position", slot}});
        endAutomaticPlay();
        battle_clock::settleForLoad();
    };
    // A game saved on the big map comes back to the map, as it does from the cloud.
    if (!replaceGame(CheckedSave::fromSlot(slot), {.screens = LoadPlan::Screens::SceneOrBigMap,
                                                   .replaySlot = slot,
                                                   .beforeLeaving = leave,
                                                   .afterRestoring = std::move(afterRestoring)}))
        return false;

    if (!fromStory && !history->inStory())
        analytics::post("dungeon_load", {{"dungeon_id", sceneBefore},
                                         {"load_round_before", roundBefore},
                                         {"dungeon_load_position", slot},
                                         {"load_dungeon_id", history->game_scene},
                                         {"load_round_after", history->GetCurRound()}});
    return true;
}

bool loadAutomaticSave(int slot, std::function<void()> afterRestoring) {
    // The battle writes these slots by itself; one that it has not written yet is no damaged save.
    if (!isOccupied(slot)) {
        GlobalPrompt::showGlobalPrompt(LL(slot == SaveSlot::PerRound ? "save_round_none" : "save_auto_none"));
        return false;
    }
    const auto leave = [slot] {
        endAutomaticPlay();
        battle_clock::settleForLoad();
        if (history->inBattle())
            StatConfig::getInstance()->onFailedMission(fmt::format("S_{:02}.eex_new", history->game_scene),
                                                       slot == SaveSlot::Auto ? "readhistory" : "readstarthistory");
    };
    return replaceGame(CheckedSave::fromSlot(slot), {.screens = LoadPlan::Screens::SceneOrBigMap,
                                                     .replaySlot = slot,
                                                     .beforeLeaving = leave,
                                                     .afterRestoring = std::move(afterRestoring)});
}

std::string automaticSaveQuestion(int slot, const StoreLoadData& summary) {
    const std::string holds = checkedFormat(LL("save_holds"), summary.lv, summary.description(), summary.time);
    return checkedFormat(LL(slot == SaveSlot::PerRound ? "save_round_ask" : "save_auto_ask"), holds);
}

void checkSavesStates() {
    const bool importing = history->setting(Setting::SavesMigrated) == 0 && !funConst->OldGamePath.empty();
    if (!importing && history->has_written_token_to_saves) return;

    GlobalPrompt::showGlobalPrompt(LL("chulicundang"));
    WaitingView::getInstance()->show();
    bool complete = true;
    for (int slot = SaveSlot::FirstNumbered; slot <= SaveSlot::LastNumbered; ++slot)
        complete = rewriteSlot(slot, importing) && complete;
    if (complete) {
        if (importing) history->setSetting(Setting::SavesMigrated, 1);
        history->has_written_token_to_saves = true;
        qvData->saveSettingFlag();
        // The copies that waited for the service go as the saves now stand.
        StoreManager::getInstance()->sendWaiting();
    }
    WaitingView::getInstance()->close();
    // The outcome takes the place of the word that the saves are being updated.
    GlobalPrompt::withdraw(LL("chulicundang"));
    GlobalPrompt::showGlobalPrompt(LL(complete ? "chulicundangwancheng" : "save_rewrite_failed"));
}

}  // namespace saves
