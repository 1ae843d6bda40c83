#pragma once

#include <array>
#include <map>
#include <vector>

#include "core/Lifetime.h"
#include "ui/generals/hub/HubScreen.h"
#include "ui/generals/hub/rules/WashFruit.h"

class HistoryActor;

/// The cultivation of the hub's general (pei yang): training points spent on the five base abilities or reset, the
/// training tasks, fruit and other items used on him, and the wash, which the services price.
class PeiYangViewNew : public HubScreen {
public:
    using WashFruitConfig = ::WashFruitConfig;

    /// Opens it over the hub, for the current general, or gives the one that is open.
    static PeiYangViewNew* getInstance();
    /// Null while it is closed.
    static PeiYangViewNew* current();

    bool init() override;
    ui::Component* page() const { return view; }

private:
    /// The pages of "c2".
    enum Page { kMainPage, kWashPage, kItemPage };

    void close() override;
    void loadResource();
    void updateAllPanel();

    // Training points and the limits of the five abilities
    void loadRightPanel();
    void updateCharaPanel();
    void loadRightPanelNew();
    void updateCharaPanelNew();
    void readAbilities();
    void showGradesAndValues(const char* suffix);
    void SetBaseStatus(int index, int kind);
    void spendPoints(int index, bool all);
    void resetPoints();

    // Training tasks
    void loadLeftPanel();
    void updateTaskPanel();
    void updateNewTaskPanel();

    // The wash
    void initWashFruitPanel();
    /// Reads the wash's terms; `openPage` for the player's tap on the wash, which opens its page once they come and
    /// tells him why where they did not.
    void loadWashFruitConfig(bool openPage = false);
    void updateWashFruitLeftPanel();
    void updateWashFruitRightPanel();
    void onWashButtonClick(const WashFruitConfig& config);
    void washConfirmed(const WashFruitConfig& config);
    void onWashReply(const wash::Wash::Result& result);

    // Items used on the general
    void updateItemPanel();
    void loadItemData();
    void loadItemsList(int index, ui::Object* item);
    void loadUseItemPanel();
    void updateUseItemPanel(int item);
    void useItems(int item, int count);

    std::array<int, 5> baseValues{}, gradeRoom{}, baseUncapped{}, curValues{};
    std::array<double, 5> baseTable{};
    int restPoints = 0;

    wash::Configs washConfigs;
    /// Whether the terms of the last read came; none offer no wash.
    bool washTermsRead = false;
    std::map<int, int> fruitsToGet;
    FiveValues excessPoints{}, extraPoints{};

    std::vector<int> itemGoods;
    Lifetime lifetime;
};
