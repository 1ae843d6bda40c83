#pragma once

#include <set>
#include <string>

#include "ui/account/cloud/single/CloudFileModel.h"
#include "ui/account/saves/StoreLoadModel.h"
#include "ui/common/Popup.h"

namespace ui {
class List;
}

/// The pages of "ctrl_title".
enum LOADSAVETYPE : int { GAMESAVE = 0, GAMELOAD = 1 };

/// The save screen made from a package: a list of all slots, and a panel for the account's one cloud save.
/// It lasts for the whole run, and the back key passes it by.
class GameSave : public Popup {
public:
    static GameSave* getInstance() { return singleNode<GameSave>(); }
    bool init() override;

    void setShowTypeAndShow(LOADSAVETYPE type);
    void show(bool visible);
    /// Whether the cloud panel is open; `isOpen` tells of the screen itself.
    bool isShown() const;

    void loadAutoSave();
    void loadRoundSave();

private:
    struct SaveItem {
        std::string id, level, name, time;
    };
    enum PopPage { kSlotList, kCloudPanel };

    bool isLoading() const { return mode_ == GAMELOAD; }
    void build();
    void loadSaveList(int index, ui::Object* row);
    void loadSaveByIndex(int index);
    static void setSaveItem(ui::Object* row, const SaveItem& item);
    /// Asks whether to save to or load the slot of that number; saving over a game says that it replaces it, and over
    /// a `damaged` one that the damaged save is lost.
    void confirmSlot(int number, std::function<void()> action, bool holdsGame = false, bool damaged = false) const;
    void onRowClicked(int index);
    /// Asks as a slot does, naming what the automatic save holds, then loads it.
    void askToLoadAutomaticSave(int slot);
    bool saveItemClickEvent(int index);

    // The cloud panel.
    void getUserName();
    /// Until the service has answered with the player's profile, unless the read is out.
    void readNameUnlessRead();
    void loadCloudSave();
    void getSaveCloudPermissionAndNotice();
    void getCloudSaveData();
    void loadCloudSaveData();
    void onCloudSlotClicked(bool holdsSave);
    void cloudSaveItemClickEvent();
    void downloadCloudSaveFile();
    void uploadCloudSaveFile(std::string_view container);
    void showPage(PopPage page);

    // The special upload: support staff let a player send a slot's file as it is, even one that no longer loads.
    void getSaveCloudPermission();
    void uploadSpecialCloudSaveFile();

    LOADSAVETYPE mode_ = GAMESAVE;
    StoreLoadModel slotModel;
    std::set<int> readSlots;  ///< Since the screen last opened.
    CloudFileModel cloudModel;
    std::string playerName;
    enum class NameRead { No, Asking, Yes } nameRead = NameRead::No;
    bool specialUpload = false;
    int selectedSlot = -1;
    ui::List* list_ = nullptr;
};
