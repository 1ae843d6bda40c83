#pragma once

#include <array>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/Lifetime.h"
#include "platform/engine/scene/Node.h"
#include "screens/classic/equipment/EquipmentPrompts.h"
#include "state/HistoryGood.h"
#include "ui/generals/details/HeroFilter.h"
#include "ui/generals/details/HeroFilterPopup.h"

class HistoryActor;
struct GoodAttr;
struct Seid;
struct SkillAttr;
namespace widgets {
class Widget;
class Text;
}  // namespace widgets
namespace ui {
class Component;
class Controller;
class List;
class Loader;
class Root;
using Object = widgets::Widget;
using Text = widgets::Text;
}  // namespace ui

/// The older screen of the generals (wu jiang): a page that picks one of the army, and a main view with its details,
/// its equipment and growth items, and the accessories inlaid into its equipment. The node is never put on a scene:
/// its two pages stand on roots of their own, and it only runs the timers that build and show them.
class CharactorDetailsView : public engine::Node {
public:
    /// One candidate of the equipment tab: an entry of the store room.
    struct EquipList {
        HistoryGood* good = nullptr;
        int tag = -1;
    };

    /// Opens the screen, or gives the one that is open.
    static CharactorDetailsView* getInstance();
    /// Null while it is closed.
    static CharactorDetailsView* current();

    bool init() override;
    /// Redraws the hero strip and the tab that shows.
    void initListFromResponse();
    /// Forgets every choice of the tabs and closes the tip and the details.
    void clearSelectState();

    ui::Component* selectPage() const { return selectView; }
    ui::Component* mainPage() const { return mainView; }

private:
    // The pages, the strip of faces and their filter
    void loadSelectResource();
    void initSelectFromResponse();
    void loadSelectList(int index, ui::Object* entry);
    void initSelectScreenLayer();
    void loadResource();
    void showMainView();
    void close();
    ui::Root* placePage(ui::Component* page, int zOrder);
    void updateScreenList();
    void loadScreenList(int index, ui::Object* item);
    void initScreenLayer();
    /// Binds a filter popup to the choices; `onApplied` runs when a confirmed filter lists somebody.
    void bindFilterPopup(ui::Component* popup, std::function<void()> onApplied, std::function<void()> onClosed);

    // The details tab
    void loadCharactorDetailsPanelResource();
    void loadRightCharactorDetailPanelResource();
    void updateCharactorDetailsPanel();
    void updateCharactorPanel();
    void stepGeneral(int step);
    void updateDetailsPanel();
    void updateClassPanel();
    void OccuAttrDisplay(int grade, int value, ui::Text* gradeText, ui::Text* changeText, ui::Loader* mark);
    void updateInfoPanel();
    void refreshEquipListOpen(HistoryGood item);
    std::vector<const Seid*> classfySkillTalent();
    std::vector<Seid> classfySkillClass();
    std::vector<const SkillAttr*> classfySkillMagicAndChange(int kind);
    void updateSkillPanel();
    void refreshSkillListOpen(int kind);
    void fillSkillRow(ui::Object* row, int kind, int value, int entry);
    void toggleSeidTip(int value, const Seid& seid);
    void toggleSkillTip(int value, const SkillAttr& skill);
    void closeTip();
    int entryCount(int kind);

    // The equipment tab and its growth items
    void loadCharactorEquipmentPanelResource();
    void updateCharactorEquipmentPanel();
    void updateEquipmentPanel();
    void fillSlot(ui::Object* button, const HistoryGood& item, bool marked);
    void loadZhuangbeiData(int goodsType);
    void refreshEquipVirtualList();
    void updateWeaponsPanel(int goodsType);
    void chooseCategory(int category);
    void onEquippedSlotClick(int slot);
    void onEmptySlotClick(int slot);
    void onCandidateClick(int key, const std::string& picture);
    void onActionClick();
    void onBlankCandidateClick() {}
    void unequipSlot(int slot);
    void equipCandidate(HistoryGood* entry);
    void showItemDetail(const HistoryGood& item, const std::string& picture);
    void loadWeaponsList(int index, ui::Object* cell);
    void loadWeaponsList2(int index, ui::Object* row);
    void fillCandidate(int index, ui::Object* cell, bool rows);
    void loadItemData();
    void updateItemsPanel();
    void loadItemsList(int index, ui::Object* cell);
    void loadItemsList2(int index, ui::Object* row);
    void fillGrowthItem(int index, ui::Object* cell, bool rows);
    void onItemCellClick(int index, const std::string& picture);
    void onItemsDetailCloseClick();
    void onUseItemClick();
    void onUseCountChosen(int goodId, int count);
    void CLICK_THE_CONFIRM_BUTTON(int goodId);
    void askPromotion(int goodId);
    void onPromotionConfirmed(int goodId);
    void onTransferCardConfirmed(int goodId);
    void onAppearanceCardConfirmed(int goodId);
    void onUseItemConfirmed(int goodId);
    void itemsRefresh();
    void tell(const std::string& message);

    // The accessory tab
    void updateCharactorAccessoryPanel();
    void updateAccessoryPanel();
    void updateAccessoryListPanel();
    void updateWeaponsAccessPanel();
    void loadXiangqianData();
    void chooseAccessoryCategory(int category);
    void onPositionClick(int position, const std::array<int16_t, 4>& stored);
    void showAccessoryDetail(const HistoryGood& item, const std::string& picture);
    void loadAccessList(int index, ui::Object* cell);
    void loadAccessList2(int index, ui::Object* row);
    void fillAccessory(int index, ui::Object* cell, bool rows);
    void onAccessoryClick(int goodId);
    void onAccessoryActionClick();
    void inlayAccessory(int goodId);
    void takeOutAccessory(bool fromButton);
    HistoryGood& accessoryWorn() const;
    int sizeAccessoryList();

    /// Finds a child or stops with its name; the package must hold every part that the screen names.
    static ui::Object* child(ui::Object* parent, std::string_view name);
    template <class T>
    static T* child(ui::Object* parent, std::string_view name) {
        auto* found = dynamic_cast<T*>(child(parent, name));
        if (!found) throw std::runtime_error("WuJiangUI: " + std::string(name) + " is of another kind");
        return found;
    }
    /// Replaces the screen's one click handler of the widget.
    void onClick(ui::Object* widget, std::function<void()> action);
    static HistoryActor& general();
    static void markSelected(ui::Object* item, bool selected);

    ui::Component* mainView = nullptr;
    ui::Component* selectView = nullptr;
    engine::Ref<ui::Root> selectRoot, mainRoot;

    HeroFilter filter;
    HeroFilterPopup filterPopup;
    std::vector<HistoryActor*> listedGenerals;
    int currentListIndex = 0;
    int selectedSkillIndex = -1;
    int equipCategory = 1;
    HistoryGood* selectedGood = nullptr;
    HistoryGood selectedEquippedCopy;
    int selectedCandidateKey = -1;
    int selectedIsEquipped = 0;
    int candidateCount = 0;
    std::map<int, EquipList> candidates;
    int selectedItemId = -1;
    int itemCount = 0;
    std::map<int, HistoryGood> itemsByIndex;
    HistoryGood accessoryGood;
    int selectedPosition = 0;
    int detailShowsInlaid = 0;
    int selectedAccessoryKey = -1;
    int accessoryCategory = 1;
    int candidateAccessoryCount = 0;
    std::map<int, int> candidateAccessories;
    /// Which tip page a tap filled last, and whether a popup is open for the action buttons.
    bool equipDetailOpen = false, accessoryDetailOpen = false;

    struct Handles {
        ui::List* typeTabList = nullptr;
        ui::List* screenList = nullptr;
        ui::List* selectList = nullptr;
        ui::Component* detailsComponent = nullptr;
        ui::Component* tipComponent = nullptr;
        ui::Component* equipTab = nullptr;
        ui::Component* weaponLists = nullptr;
        ui::Component* itemLists = nullptr;
        ui::Component* slotPanel = nullptr;
        ui::Component* accessoryTab = nullptr;
        ui::Component* accessoryListsParent = nullptr;
        ui::Component* accessoryValueGroup = nullptr;
        ui::List* detailsTabList = nullptr;
        ui::List* equipCategoryList = nullptr;
        ui::List* weaponGridList = nullptr;
        ui::List* weaponRowList = nullptr;
        ui::List* itemGridList = nullptr;
        ui::List* itemRowList = nullptr;
        ui::List* accessoryList1 = nullptr;
        ui::List* accessoryList2 = nullptr;
    } h;

    struct Controllers {
        ui::Controller* main1 = nullptr;
        ui::Controller* main2 = nullptr;
        ui::Controller* screenLayer = nullptr;
        ui::Controller* main4 = nullptr;
        ui::Controller* detailsTip = nullptr;
        ui::Controller* skillList = nullptr;
        ui::Controller* portrait = nullptr;
        ui::Controller* details5 = nullptr;
        ui::Controller* details6 = nullptr;
        ui::Controller* tip = nullptr;
        ui::Controller* equipTab2 = nullptr;
        ui::Controller* accessory2 = nullptr;
        ui::Controller* weaponListsMode = nullptr;
        ui::Controller* itemListsMode = nullptr;
        ui::Controller* accessoryLists = nullptr;
        ui::Controller* slots[3] = {};
    } c;

    EquipmentPrompts prompts;
    Lifetime lifetime;
};
