/*
 * Gathers what the save lists show of a slot, from the cloud store's record, else from the save on
 * the device, else as a mark that the slot is damaged. An empty slot adds no record, so find gives
 * null for it. The save server's list can fill the same records instead. description then turns a
 * record into the row's text, by the state the game was saved in. Indexes count from 0 and slot
 * numbers from 1.
 */
#include "ui/account/saves/StoreLoadModel.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/Localization.h"
#include "core/CheckedFormat.h"
#include "core/ChessFile.h"
#include "core/DamagedFile.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "state/GameModes.h"
#include "state/save/DHistoryParser.h"
#include "state/save/DSaveHistory.h"
#include "ui/account/cloud/StoreManager.h"
#include "ui/account/saves/GameLoader.h"

namespace {

constexpr int kAutoIndex = SaveSlot::Auto - 1, kRoundIndex = SaveSlot::PerRound - 1;

/// Of the last city that lists the scene.
std::string bigMapPlace(int scene) {
    // Stays empty when no city lists the scene. The loop runs on after a match, so a later city
    // replaces an earlier one.
    std::string place;
    for (const BigMap& city : qvData->dicBigMap) {
        const auto found = std::ranges::find(city.scenes, scene, &BigMapScenes::game_scene);
        if (found != city.scenes.end()) place = LL("daditud") + found->scene_name;
    }
    return place;
}

/// Of the files that a load of the slot reads.
bool hasFile(int slot, bool newStore) {
    // Looks for the new store's file first and then the old one; with newStore false both rounds
    // look for the old name.
    for (const bool generation : {newStore, false})
        // Anything in a save's place, a folder too, is a damaged save, which the row says.
        if (holdsAnything(
                ChessFile::getResourcePath(DHistoryParser::slotFileName(slot, generation), true, kGameResource)))
            return true;
    return false;
}

// Index and label are left for loadHistory to fill in. saveFile takes the store's checksum here,
// not a file name.
StoreLoadData summaryOf(const StoreData& record) {
    return {.lv = record.lv,
            .battleName = record.battleName,
            .chapterName = record.chapterName,
            .time = record.timeText,
            .curRound = record.curRound,
            .gameState = record.gameState,
            .eventName = record.eventName,
            .sceneName = record.sceneName,
            .saveFile = record.fileMd5};
}

StoreLoadData summaryOf(const DSaveHistory& save) {
    StoreLoadData summary{.lv = save.main_level,
                          .battleName = save.battle_name,
                          .chapterName = save.chapter_name,
                          .time = StoreLoadModel::StandardTimeSetting(save.store_time),
                          .curRound = save.cur_round,
                          .gameState = save.game_state,
                          .eventName = save.event_name,
                          .sceneName = save.scene_name};
    // A game saved on the big map is described by its place there, in place of the event and scene
    // names it holds.
    if (save.big_map_pos[saves::kBigMapShowing] == 1) {
        summary.eventName = bigMapPlace(save.game_scene);
        summary.sceneName = LL("daditu");
    } else {
        qvData->string_replace(summary.sceneName);
    }
    return summary;
}

/// A name that the save leaves empty leaves no gap: the blanks around it close up, and none stands at either end.
std::string closedUp(const std::string& text) {
    std::string closed;
    // A blank is kept only after a letter, so an empty scene name before "Dawn" gives "Dawn" and
    // not " Dawn". Going byte by byte keeps UTF-8 whole, as no byte of a longer character equals a
    // blank.
    for (const char letter : text)
        if (letter != ' ' || (!closed.empty() && closed.back() != ' ')) closed += letter;
    // The loop lets no two blanks stand together, so at most one is left at the end.
    if (!closed.empty() && closed.back() == ' ') closed.pop_back();
    return closed;
}

std::string describe(const StoreLoadData& save) {
    // When set, a battle is described without its round, and a cleared stage by its chapter
    // instead of its event.
    const bool roundFree = modConst->EDITION_DIRECT_SORTIE != 0;
    switch (static_cast<GameState>(save.gameState)) {
        case GameState::Story: return save.sceneName + " " + save.eventName;
        case GameState::Battle:
            return roundFree ? checkedFormat(LL("ssdidignorehuihe"), save.battleName, save.eventName)
                             : checkedFormat(LL("ssdidhuihe"), save.battleName, save.eventName, save.curRound);
        case GameState::StageCleared:
            return checkedFormat(LL("sszhandoujiesu"), save.battleName, roundFree ? save.chapterName : save.eventName);
        default: return {};
    }
}

}  // namespace

std::string StoreLoadData::description() const {
    // Settled first, because a damaged record carries no names or state that describe could use.
    if (damaged) return LL(newer ? "save_newer_slot" : "save_damaged_slot");
    return closedUp(describe(*this));
}

// Appends without looking for an earlier record of the index; after a second call find would still
// give the first one.
void StoreLoadModel::loadHistory(int index) {
    const int slot = index + 1;
    StoreManager* store = StoreManager::getInstance();
    // A file saved here after the cloud took its copy is what a tap loads and what goes up next, as a copy that
    // waited goes while the slots open: the row describes it, not the earlier save that the cloud still lists.
    if (const StoreData record = store->getStoreData(slot);
        !record.fileMd5.empty() && !store->deviceCopyIsNewer(slot)) {
        records.push_back(summaryOf(record));
    } else if (const auto save = CheckedSave::fromSlot(slot)) {
        // This gives nothing both for an empty slot and for a save that cannot be read; the file
        // check that follows tells the two apart.
        records.push_back(summaryOf(save->record()));
    } else if (hasFile(slot, store->useNewStore())) {
        records.push_back({.damaged = true, .newer = DHistoryParser::isFromANewerGame(slot)});
    } else {
        // Leaving here matters, as the lines below would otherwise renumber the previous slot's
        // record, or touch an empty list.
        return;
    }

    records.back().index = index;
    records.back().label = (modConst->USECHINESE ? LL("num") : "No.") + std::to_string(slot);
    // Set for a damaged automatic save too, since it also has a record.
    if (index == kAutoIndex) hasAutoSave = true;
    if (index == kRoundIndex) hasRoundSave = true;
}

// Pages count from 0: were a page 10 rows, page 2 would read indexes 20 to 29. The two automatic
// slots are read with whichever page is asked for.
void StoreLoadModel::loadConfig(int page) {
    *this = {};
    for (int row = 0; row < kSlotsPerPage; ++row) loadHistory(page * kSlotsPerPage + row);
    loadHistory(kAutoIndex);
    loadHistory(kRoundIndex);
}

void StoreLoadModel::loadSaveFileListData(const nlohmann::json& reply) {
    records.clear();
    // The keys are those that uploadSaveFile sends, with the time added. The index serves both as
    // number and as label.
    for (const nlohmann::json& entry : js::getArray(reply, "data"))
        records.push_back({.index = js::getInt(entry, "index"),
                           .label = js::getLooseString(entry, "index"),
                           .lv = js::getInt(entry, "lv"),
                           .battleName = js::getString(entry, "battleName"),
                           .chapterName = js::getString(entry, "chapterName"),
                           .time = storeTimeText(js::getInt64(entry, "time")),
                           .curRound = js::getInt(entry, "curRound"),
                           .gameState = js::getInt(entry, "gameState"),
                           .eventName = js::getString(entry, "eventName"),
                           .sceneName = js::getString(entry, "sceneName"),
                           .saveFile = js::getString(entry, "saveFile")});
}

// The pointer leads into the vector, so it holds only until records are next added or cleared.
const StoreLoadData* StoreLoadModel::find(int index) const {
    const auto found = std::ranges::find(records, index, &StoreLoadData::index);
    return found == records.end() ? nullptr : &*found;
}

// Gives what the record was filled with: the server's saveFile, or the checksum of a store record.
// It is empty for a save read from the device.
std::string StoreLoadModel::getSaveFileURl(int index) const {
    const StoreLoadData* summary = find(index);
    return summary ? summary->saveFile : "";
}

// Pads a one-digit hour and minute around the first colon, so "Day 9:5" becomes "Day 09:05". A
// text without a colon comes back unchanged.
std::string StoreLoadModel::StandardTimeSetting(std::string text) {
    const size_t colon = text.find(':');
    if (colon == text.npos) return text;
    const auto isDigit = [&](size_t at) { return at < text.size() && text[at] >= '0' && text[at] <= '9'; };
    // The minute goes first: its zero lands behind the colon, whose position then still holds for
    // the hour.
    if (!isDigit(colon + 2)) text.insert(colon + 1, "0");
    // The test for 2 keeps the unsigned subtraction from wrapping around.
    if (colon >= 2 && !isDigit(colon - 2)) text.insert(colon - 1, "0");
    return text;
}

// Gives a text key for LL, not the text. Loading asks the same of a damaged slot as of a good one.
// When saving, damaged is tested before holdsGame, since a damaged slot has a summary and counts
// as holding a game.
const char* slotQuestion(bool loading, bool holdsGame, bool damaged) {
    if (loading) return "duquzaidijigecundang";
    if (damaged) return "save_over_damaged";
    return holdsGame ? "fugaidijigecundang" : "baocunzaidijigecundang";
}
