#pragma once

#include <map>
#include <vector>

#include "platform/engine/scene/Node.h"
#include "screens/classic/equipment/EquipmentPrompts.h"
#include "ui/generals/details/HeroFilter.h"
#include "ui/generals/details/HeroFilterPopup.h"

class HistoryActor;
struct Seid;
namespace engine {
class CustomListener;
}
namespace widgets {
class Widget;
}
namespace ui {
class Component;
class Controller;
class List;
class Root;
using Object = widgets::Widget;
}  // namespace ui

/// The hub of the generals (wu jiang): a page that lists the army, and a main view that shows one general and opens
/// the screens that grow him. The node is never put on a scene: each view stands on a root of its own. The back key
/// does not close it; only the list's close button does.
class CharactorDetailsViewNew : public engine::Node {
public:
    /// Opens the hub, or gives the one that is open.
    static CharactorDetailsViewNew* getInstance();
    /// Null while it is closed.
    static CharactorDetailsViewNew* current();

    bool init() override;
    ~CharactorDetailsViewNew() override;

    ui::Component* selectPage() const { return selectView; }
    ui::Component* mainPage() const { return mainView; }

private:
    // The list and its filter
    void loadSelectResource();
    void initSelectFromResponse();
    void loadSelectList(int index, ui::Object* item);
    void initSelectScreenLayer();
    void choose(int index);
    /// Lists `listed` in its order.
    void list(const std::vector<HistoryActor*>& listed);
    void loadResource();
    void close();

    // The panels of the main view
    void loadPanels();
    void loadLeftPanel();
    void updateDetailsPanel();
    void loadCharaPanel();
    void updateCardPanel();
    void updateStandPanel();
    void updateNationPanel();
    void stepGeneral(int step);
    void loadJingyanguoPanel();
    void updateJingyanguoPanel();
    void useSelectedFruit();
    void loadRightPanel();
    void loadSuitList();
    void updateSuitPanel();
    void updateEquipPanel();
    void updateSeidPanel();
    /// The talents that the right panel shows, in the order of their source.
    std::vector<const Seid*> classfySkillTalent() const;
    void loadSkillInfoPanel();
    void loadSeidInfoPanel();
    void showSeidInfo(const Seid& seid);
    void loadSuitListPanel();
    void updateSuitListPanel();
    void loadShuxingPanel();
    void updateShuxingPanel();
    void onRefreshMain();
    void onCharaEquip();

    void onClick(ui::Object* widget, std::function<void()> action);

    ui::Component* selectView = nullptr;
    ui::Component* mainView = nullptr;
    engine::Ref<ui::Root> selectRoot, mainRoot;
    ui::Controller* mainController = nullptr;
    engine::CustomListener* refreshListener = nullptr;
    engine::CustomListener* equipListener = nullptr;

    /// The generals listed, by id: a Load that replaces the game while the hub stands leaves no pointer behind.
    std::vector<int> generalList;
    /// Suit effect id to the pieces of it that the general wears.
    std::map<int, int> suitCounts;
    int selectedIndex = 0;
    HeroFilter filter;
    HeroFilterPopup filterPopup;
    /// Back closes the popup that the main view shows over itself (its "c2" page), as a tap on its mask does.
    PanelBack popupBack;

    ui::Component* fruitPanel = nullptr;
    ui::List* fruitList = nullptr;
    ui::Object* fruitUseButton = nullptr;
    /// The item index of the chosen fruit; 0 for none.
    int selectedFruit = 0;
    EquipmentPrompts prompts;
};
