/*
 * Turns the running game into a save record and writes it to a slot, to a debug folder or to a
 * string for sending. Each write goes through getHistory, which tidies the live state and then
 * fills an emptied record part by part. Numbering the held grants, updating the ledger and passing
 * the save to the store follow only after the slot was written. While a replay is requested or
 * playing, the two saving methods write nothing.
 */
#include <fmt/format.h>

#include "battle/BattleReplay.h"
#include "battle/MapElem.h"
#include "core/Arithmetic.h"
#include "core/ChessFile.h"
#include "core/CutText.h"
#include "core/QvUtils.h"
#include "data/ChessData.h"
#include "data/FunctionConst.h"
#include "pay/QvAccountBuy.h"
#include "platform/engine/system/Base64.h"
#include "platform/engine/system/Log.h"
#include "state/HeldGrants.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "state/history/WorldBossBattle.h"
#include "state/save/DHistoryParser.h"
#include "state/save/StateLinks.h"
#include "ui/account/cloud/StoreManager.h"

namespace {

constexpr int kLastUploadedSlot = 99;
constexpr int kWorldBossReplay = 100;
/// Testers create this folder to get a save of every round.
constexpr const char* kDebugCopyFolder = "/mnt/sdcard/Vesko/Resources/Autosave_LM";

// A replay that is only requested counts too, so nothing is saved between the request and its
// start.
bool replayIsPlaying() {
    return replay.mode == BattleReplay::Mode::Requested || replay.mode == BattleReplay::Mode::Playing;
}

// Appends without clearing, so it relies on the save having been reset.
template <class Saved, class Entry>
void saveAll(std::vector<Saved>& saved, const std::vector<Entry>& entries) {
    for (const Entry& entry : entries) saved.emplace_back(entry);
}

// Ids are narrowed to 16 bits, so an actor id must fit in that range.
DSaveHistory::ActorIds idsOf(const ActorList& list) {
    DSaveHistory::ActorIds ids;
    for (const HistoryActor* general : list) ids.push_back(static_cast<int16_t>(general->actorId));
    return ids;
}

// Corrects the live state, not just the copy. The level comes from the first general of the army
// and is 0 without one, round 0 becomes 1, and negative counts become 0.
void tidyBeforeSaving(History& state) {
    const HistoryActor* lead = state.actor(state.army.get(0, -1));
    state.main_level = lead ? lead->GetActorLv() : 0;
    if (state.GetCurRound() == 0) state.SetCurRound(1);
    for (int32_t& count : state.goods_receive_counts) count = std::max(count, 0);
    for (auto& [goldId, count] : state.m_ownXianRenGoods) count = std::max(count, 0);
}

// Most limits keep one byte of the field free, while reward_text_2 may fill its whole width. The
// token is cut by plain bytes, the other texts by cutText.
void saveTexts(const History& state, DSaveHistory& save) {
    save.token = qvData->playerToken.substr(0, DSaveHistory::kTokenBytes - 1);
    save.event_name = cutText(state.event_name, DSaveHistory::kTitleBytes - 1);
    save.scene_name = cutText(state.scene_name, DSaveHistory::kTitleBytes - 1);
    save.battle_name = cutText(state.battle_name, DSaveHistory::kTitleBytes - 1);
    save.chapter_name = cutText(state.chapter_name, DSaveHistory::kTitleBytes - 1);
    save.reward_name = cutText(state.reward_name, DSaveHistory::kTitleBytes - 1);
    save.reward_text_2 = cutText(state.reward_text_2, DSaveHistory::kTitleBytes);
    save.scene_text = cutText(state.scene_text, History::kSceneTextBytes - 1);
    save.world_boss_id_list = cutText(state.world_boss_id_list, History::kBossListBytes - 1);
}

void saveGenerals(History& state, DSaveHistory& save) {
    save.actors.reserve(state.actors.size());
    for (HistoryActor& general : state.actors) {
        // Items are saved without the levels that special effects lend them.
        state.minusActorWeaponLevelOfSeid(&general);
        state.minusActorCoatLevelOfSeid(&general);
        save.actors.emplace_back().copyFrom(general);
        state.addActorWeaponLevelOfSeid(&general);
        state.addActorCoatLevelOfSeid(&general);
    }
    save.army = state.army.items();
    // Only the lists of the current mode are written, so in a story the three battle lists stay
    // empty in the save, and the other way round.
    if (state.inStory()) {
        save.rede_actors = idsOf(state.rede_actors);
    } else {
        save.battle_own = idsOf(state.battle_own);
        save.battle_friend = idsOf(state.battle_friend);
        save.battle_enemy = idsOf(state.battle_enemy);
    }
}

// Ledger records count from 0, so slot 1 updates record 0. The gold mirror is set even when there
// is no ledger.
void noteInLedger(History& state, int slot) {
    if (const auto& ledger = qvData->accountBuy) {
        ledger->UpdateSavRecord(slot - 1, true);
        ledger->SetGoldNum(state.GetGold(), false);
    }
    state.var(Var::GoldMirror) = state.GetGold();
}

}  // namespace

// The order matters: the reset comes first because the later steps append, and the tidying comes
// before anything is copied. The parser owns the record that is filled here.
void History::getHistory(DHistoryParser* parser) {
    DSaveHistory& save = *parser->getHistory();
    save.reset();
    tidyBeforeSaving(*this);
    saveGenerals(*this, save);
    saveTexts(*this, save);
    // The state is passed as const, so linking the fields for saving can read it but not write to
    // it.
    linkSceneFields(save, std::as_const(*this), Saving{});
    linkCampaignFields(save, std::as_const(*this), Saving{});
    Saving{}(save.consume_goods, std::as_const(consume_goods));
    save.playthrough_id = playthrough_id;
    save.grants_held = held_grants.all();

    save.cur_round = GetCurRound();
    save.max_round = GetMaxRound();
    save.extra_max_round = GetExtraMaxRound();
    save.money = GetMoney();
    save.gold = GetGold();
    save.world_boss_total_hurt = saturatingCast<int32_t>(world_boss_battle->GetTotalHurt());

    for (const auto& item : goods) save.goods.emplace_back().copyFrom(*item);
    getGoodSeid(save.Good_seid, false);
    for (const auto& elem : map_elems) save.map_elems.emplace_back(*elem);
    for (const HistoricalInfo& note : historical_infos) save.historical_infos.emplace_back().copyFrom(note);
    saveAll(save.fog_elems, fog_elems);
    saveAll(save.skingood_list, skingood_list);
    saveAll(save.actorskin_list, actorskin_list);
    saveAll(save.ptrGkState, ptrGkState);
    saveAll(save.skillUsedLists, skillUsedLists);
    // Has to stay last, when all the lists are filled.
    save.reduce();
}

// Gives false when a replay blocks the save or the write fails. In both cases ledger, grants and
// store are left alone.
bool History::SaveHistory(int slot) {
    if (replayIsPlaying()) return false;
    // The current scene is noted once, and before the record is made, so that the state being
    // saved already has it.
    if (inStory() && std::ranges::count(gksR, game_scene) == 0) gksR.push_back(game_scene);

    DHistoryParser parser;
    getHistory(&parser);
    std::string written;
    if (!parser.SaveHistory(slot, &written)) {
        engine::log::warn("Could not write save slot {}", slot);
        return false;
    }

    // The one road by which a save of the player's slots is written: what it holds is had from now on.
    if (SaveSlot::isThePlayers(slot)) written_grants::heldBy(held_grants);
    if (slot >= SaveSlot::FirstNumbered && slot <= SaveSlot::LastNumbered) noteInLedger(*this, slot);
    // `written` was filled by the parser during the write, so the store gets it without reading
    // the file again.
    if (slot <= kLastUploadedSlot) StoreManager::getInstance()->saved(slot, written);
    return true;
}

// The folder's existence is the switch. Scene 4 goes to "stage5", and the round takes the place of
// the slot number in the file name.
void History::SaveSDAutoHistory() {
    if (replayIsPlaying() || !ChessFile::isDirectoryExist(kDebugCopyFolder)) return;
    const std::string folder = fmt::format("{}/{}/stage{}", kDebugCopyFolder, funConst->GamePath, game_scene + 1);
    ChessFile::createDirectory(folder);
    const std::string path =
        folder + "/" + DHistoryParser::slotFileName(GetCurRound(), StoreManager::getInstance()->useNewStore());

    DHistoryParser parser;
    getHistory(&parser);
    if (!parser.saveAbsoluteFile(path)) engine::log::warn("Could not write {}", path);
}

// Tries the file name of the store in use first, then the old one. When the new store is off both
// rounds look at the same path.
std::optional<std::string> History::getSaveData() {
    for (const bool newStore : {StoreManager::getInstance()->useNewStore(), false}) {
        const std::string path =
            ChessFile::getResourcePath(DHistoryParser::slotFileName(SaveSlot::Snapshot, newStore), true, kGameResource);
        if (!ChessFile::isFileExist(path)) continue;
        if (const auto bytes = ChessFile::directReadFile(path)) return engine::base64Encode(*bytes);
        // A file that exists but cannot be read ends the search, so an older file is not sent in
        // its place.
        engine::log::warn("Failed to read the entire file: {}", path);
        break;
    }
    return std::nullopt;
}

// Empty when there is no recording or when it cannot be converted.
std::optional<std::string> History::getReplayFileData() {
    const auto recording = ChessEncryptReadFile(BattleReplay::fileName(kWorldBossReplay), true);
    return recording ? qv_utils::save_sav_file(*recording) : std::nullopt;
}
