#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include <nlohmann/json_fwd.hpp>

#include "ui/common/PanelBack.h"
#include "ui/common/Popup.h"

struct IllustrateItem;
struct IllustratedReward;
struct IllustratedTask;
class HistoryActor;
class ServiceReply;
namespace ui {
class Button;
class List;
class Loader;
}  // namespace ui

/// The codex types. The score table and the tasks also know the type of all types together.
enum ILLUSTRATED_COLLECT_TYPE { COLLECT_GENERALS = 1, COLLECT_EQUIPMENT = 2, COLLECT_ITEMS = 3, COLLECT_ALL = 999 };

/// The collection codex (tu jian): every general, piece of equipment and item that the player has collected, with the
/// scores of the tasks done and the reward grades that strengthen the generals. It lives for the whole run; the first
/// `getInstance` fetches the player's progress, and each `init` opens a freshly built screen.
class IllustratedView : public Popup {
public:
    using TaskMap = std::map<int, std::shared_ptr<const IllustratedTask>>;
    using RewardMap = std::map<int, std::shared_ptr<const IllustratedReward>>;
    using StateMap = std::map<int, int>;
    /// Entries of a codex table by their place in the list.
    using EntryMap = std::map<int, const IllustrateItem*>;

    /// Pages of the main view.
    enum Page { kMainPage, kEntryPage, kGeneralPage };

    static IllustratedView* getInstance();
    /// Opens the screen on its main page.
    bool init() override;

    // ---- Progress
    void setTaskList(const nlohmann::json& list);
    void setRewardList(const nlohmann::json& list);
    TaskMap getTaskList() const { return taskList; }
    RewardMap getRewardList() const { return rewardList; }
    void setTaskComplete(const nlohmann::json& states);
    void setRewardComplete(const nlohmann::json& states);
    StateMap getTaskComplete() const { return taskComplete; }
    StateMap getRewardComplete() const { return rewardComplete; }
    /// The score of a type from its completed tasks.
    int32_t calculateRate(int32_t type) const;
    bool checkItemIsComplete(int entryId, int type) const;
    /// The tasks that the player fulfils now, each with 1, whatever the server already knows.
    StateMap calcTaskComplete() const;
    /// Whether the player holds the item (counted from 0); a consumable only by its count.
    bool getGoodCount(int itemId, bool consumable) const;
    /// Rebuilds the abilities, special effects and skills that the completed grades give every general.
    void recalculateAdds() const;

    // ---- Server
    /// Whether the read went; not without a login, nor while one is out.
    bool getIllustrateDataFromServer();
    void checkTaskCompleteToServer(const StateMap& states);

    // ---- Screen
    void loadResource();
    void initListFromResponse();
    void clearSelectState() { curType = COLLECT_GENERALS; }
    void initMainUI();
    /// Nothing before the first opening.
    void updateMainUI();
    void initItemListUI();
    void updateItemListUI();
    EntryMap sortCharactor() const;
    EntryMap sortEquipment() const;
    EntryMap sortItem() const;
    void initSelectScreenLayer();
    void initHeroDetailUI();
    void updateHeroDetailUI();

    /// Asks the server for the player's progress.
    IllustratedView();

private:
    void openEntryList(int type);
    void goBack();
    EntryMap filterEntries(int type) const;
    void loadSelectList(int index, ui::Object* cell);
    void fillGeneralCell(const IllustrateItem& entry, ui::Object* cell);
    void fillGoodsCell(const IllustrateItem& entry, ui::Object* cell);
    void showTip(const std::string& info);
    void markTabs();
    void applyFilter();
    void updateCharactorDetailsPanel();
    void updateCharactorPanel();
    void updateInfoPanel();
    void setEquipNode(ui::Object* node, int itemId);
    void showLevelDigits(int level);
    void stepGeneral(int step);
    /// A read that came to no yes, told while the codex shows by the screens' one rule.
    void tellNotSynced(const ServiceReply& reply) const;

    TaskMap taskList;
    RewardMap rewardList;
    StateMap taskComplete;
    StateMap rewardComplete;
    /// Whether the service has told what was collected: without it every score stands untold.
    bool heardFromService = false;
    /// The read of the tasks and grades is out.
    bool reading = false;

    ui::Component* mainView = nullptr;
    ui::Controller* pageController = nullptr;
    ui::List* typeList = nullptr;
    ui::List* scoreList = nullptr;
    int32_t curType = COLLECT_GENERALS;

    ui::Component* listPanel = nullptr;
    ui::List* itemList = nullptr;
    ui::List* tabList = nullptr;
    HistoryActor* selectedActor = nullptr;
    int32_t selectClass1 = -1, selectClass2 = -1;
    EntryMap sortedCharactors, sortedEquipments, sortedItems;

    /// The filter layer: what is picked while it is open, and what was in force when it opened.
    struct Filter {
        int32_t pendingClass1 = -1, pendingClass2 = -1;
        int32_t openedClass1 = -1, openedClass2 = -1;
    } filter;
    /// Back closes the filter layer, as its Cancel does, and the tip of an entry not yet collected.
    PanelBack filterBack, tipBack;

    ui::Component* detailPanel = nullptr;
    const IllustrateItem* selectedItem = nullptr;
};
