#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/engine/base/Ref.h"
#include "ui/common/PanelBack.h"
#include "ui/generals/CharactorTrainView.h"
#include "ui/generals/details/HeroFilter.h"
#include "ui/generals/hub/rules/ClassChange.h"
#include "ui/generals/hub/rules/WashFruit.h"

class HistoryActor;
struct HeroSkin;
struct JobChange;
struct OccupationAttr;
namespace widgets {
class Widget;
}
namespace ui {
class Component;
class List;
class Root;
using Object = widgets::Widget;
}  // namespace ui

/// The training screen. The picker stands at z-order 100 and the training view of the picked general above it.
class CharactorTrainViewImpl : public CharactorTrainView {
public:
    static constexpr int kAbilities = 5;
    enum Tab { kMissionsTab, kClassTab, kSkinsTab, kWashTab };

    bool init() override;
    void show(bool visible) override;
    ~CharactorTrainViewImpl() override;

    ui::Component* picker() const { return pickerView; }
    ui::Component* trainingView() const { return rootView; }
    /// The owned generals as the picker and the strip list them.
    const std::vector<HistoryActor*>& owned() const { return ownedHeroes; }
    const std::vector<HistoryActor*>& others() const { return otherHeroes; }

    // The grade texts of one ability; the class change shows them too.
    struct GradeTexts {
        std::string classGrade, grade, points;
    };
    static void OccuAttrDisplay(int classGrade, int currentGrade, int value, GradeTexts& texts);

private:
    // The frame
    void loadResource();
    void initListFromResponse();
    void updateAllPanel();
    void updateScreenList();
    void loadScreenList(int index, ui::Object* item);
    void switchTab(int index);
    void closeTrainingView();
    std::vector<HistoryActor*> sortCharactor();

    // The picker
    void initSelectPanel();
    void closePicker();
    void loadSelectList(int index, ui::Object* item);
    void pick(int index);
    std::vector<HistoryActor*> sortNonCharactor() const;
    void refillPicker();
    /// Prepares one of the two filter layers; the training view's makes the first listed general current.
    void prepareFilterLayer(ui::Object* layer, bool onTrainingView, std::function<void()> close);
    void initSelectScreenLayer();
    void initScreenLayer();

    // The training missions
    void initTrainMissonPanel();
    void updateTrainMissonPanel();
    void loadMissionList();
    void spend(HistoryActor& general, int ability, bool all);
    void SetBaseStatus(HistoryActor& general, int ability, int amount);
    void askReset(HistoryActor& general);

    // The class change
    void initTransferPanel();
    void updateTransferLeftPanel();
    void updateTransferRightPanel();
    void loadClassData();
    void loadClassList(int index, ui::Object* item);
    void markClass(JobChange& row) const;
    void fillClassAbilities(ui::Object* panel, const OccupationAttr& job,
                            const std::array<std::array<const char*, 3>, 5>& names);
    void changeClass(HistoryActor& general);

    // The skins
    void initSkinsPanel();
    void updateSkinsLeftPanel();
    void updateSkinsRightPanel();
    void loadSkinsData();
    void loadSkinsList(int index, ui::Object* item);

    // The wash fruit
    void initWashFruitPanel();
    void loadWashFruitConfig();
    void removeWashTab();
    void loadActorAbility();
    void updateWashFruitLeftPanel();
    void updateWashFruitRightPanel();
    void askWash(const WashFruitConfig& config);
    void startWash(const WashFruitConfig& config);

    /// The list of the class or the skins tab and the drop-down of its filter: the shown categories of
    /// `dic_peiyangclass` of that type, then the entries that may be taken now (`readyTitle`) and every one. `load`
    /// fills the entries as `filter` stands and gives their count. Back closes the open drop-down through
    /// `dropDownBack`.
    void showFilteredList(ui::Component* panel, int categoryType, const char* readyTitle, int& filter,
                          PanelBack& dropDownBack, std::function<int()> load,
                          std::function<void(int, ui::Object*)> render);
    void onClick(ui::Object* widget, std::function<void()> action);

    ui::Component* rootView = nullptr;
    ui::Component* pickerView = nullptr;
    ui::List* typeBtnList = nullptr;
    ui::List* screenList = nullptr;
    ui::List* pickerList = nullptr;
    ui::Component* trainPanel = nullptr;
    ui::List* missionList = nullptr;
    engine::Ref<ui::Root> pickerRoot, viewRoot;
    /// Back closes the note of a general not yet joined and a filter layer, as a tap beside the note and Cancel do.
    PanelBack noteBack, filterBack;
    /// Back closes the open drop-down of the class or the skins tab's filter, as a second tap on its button does.
    PanelBack classDropDownBack, skinsDropDownBack;

    bool noTrainMissions = false;
    /// The wash-fruit tab stays away for the rest of an opening once it has gone.
    bool washFruitLocked = false;
    int panelType = kMissionsTab;
    int selectedHeroIndex = 0;
    /// In force, and being edited on an open filter layer.
    HeroFilter filter, pending;

    std::vector<HistoryActor*> ownedHeroes, otherHeroes, washFruitHeroes;
    /// Every general that the last `sortCharactor` listed, by number.
    std::map<int, int> listedHeroIds;

    // What the training tab shows, as the player sees it (doubled under halved abilities).
    std::array<int, kAbilities> baseAbilities{}, abilityValues{};
    std::array<double, kAbilities> tableAbilities{};
    int trainingPoints = 0;

    /// The filters of the class and skin lists: a category row, every entry, or only those that may be taken now.
    static constexpr int kEveryOne = -1, kOnlyReady = -2;
    int classFilter = kEveryOne, skinFilter = kEveryOne;
    std::vector<ClassChange::Candidate> classEntries;
    JobChange* selectedClass = nullptr;
    const NumberList* selectedClassImages = nullptr;
    bool selectedClassReady = false;
    std::vector<HeroSkin*> skinEntries;
    HeroSkin* selectedSkin = nullptr;

    ui::Component* washFruitPanel = nullptr;
    wash::Configs washFruitConfigs;
    /// Item index to the count that a wash gives back.
    std::map<int, int> washFruitGains;
    /// Shown points above the table's values.
    FiveValues abilityChange{};
};
