#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

/// The summary of one save.
struct StoreLoadData {
    int index = 0;  ///< The slot's number less one.
    std::string label;
    int lv = 0;
    std::string battleName, chapterName, time;
    int curRound = 0, gameState = 0;
    std::string eventName, sceneName;
    /// The save server's name for the file, or the digest of a cloud copy; empty for a local save.
    std::string saveFile;
    /// The slot's file is on the device and does not read, and there is no cloud copy: the row says so, and a save
    /// into it asks before it writes over the file.
    bool damaged = false;
    /// Of a damaged slot: its file is whole but was written by a newer version of the game, which the row says.
    bool newer = false;

    /// Where in the game it was made, as a row shows it.
    std::string description() const;
};

/// The summaries that a save screen has read, from the cloud store's records or else from the files.
class StoreLoadModel {
public:
    static constexpr int kSlots = 100, kSlotsPerPage = 5, kPages = kSlots / kSlotsPerPage;

    /// Appends the slot's summary, if it has one.
    void loadHistory(int index);
    /// Keeps only the slots of a page and the two automatic saves.
    void loadConfig(int page);
    /// Replaces the summaries with those of the save server's list.
    void loadSaveFileListData(const nlohmann::json& reply);

    /// Null for an empty slot.
    const StoreLoadData* find(int index) const;
    std::string getSaveFileURl(int index) const;

    /// Pads the hour and the minute: "5-3 9:7" gives "5-3 09:07".
    static std::string StandardTimeSetting(std::string text);

    std::vector<StoreLoadData> records;
    bool hasAutoSave = false, hasRoundSave = false;
};

/// The key of the question asked before a slot is loaded or saved: saving over a game says that it replaces it, and
/// over a damaged one that the damaged save is lost.
const char* slotQuestion(bool loading, bool holdsGame, bool damaged);
