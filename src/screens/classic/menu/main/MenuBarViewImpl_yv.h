#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/Lifetime.h"
#include "platform/widgets/Widgets.h"
#include "screens/classic/menu/MenuBarView_yv.h"
#include "screens/classic/menu/main/Showcase.h"
#include "script/ScriptHandler.h"
#include "ui/activities/ActivityKesuData.h"
#include "ui/activities/ActivityTaskData.h"

/// The main-interface bar that is made from a layout. Its buttons are in Buttons.cpp, and those that the services
/// switch on in Offers.cpp.
class MenuBarViewImpl_yv : public MenuBarView_yv {
public:
    ~MenuBarViewImpl_yv() override;

    bool init() override;
    void onEnter() override;
    /// Once a second.
    void update(float dt) override;
    void show(bool visible) override;

    /// Brings every widget into line with the game.
    void reload();
    /// The sortie (chu bing).
    void doChubing();
    void updateBossMenus();
    static bool isShowHuoDongRedPoint();

private:
    void initcsbFiles();
    void onUiEvent(const std::string& name);
    void showModulePictures();
    void arrangePanel();
    void keepColumnBelowSceneTop();
    void applyStatusSlots();
    void setFolded(bool folded);

    void bindButtons();
    void openMall();
    void openEquipment();
    void returnToStory();
    void fold();
    void unfold();

    void initOffers();
    /// What the bar asks the service for the buttons that it offers: as it is made, and again once the login that
    /// the run owed since its start has its token.
    void askTheService();
    void showSignIn();
    /// Greys the save button while a scene's save-lock holds; a tap still says why it does not save.
    void showSaveLock();
    void showTaskDots();
    void requestTasks();
    void requestCommunity();
    void requestGiftPack();
    void requestMail();
    void requestRankings();

    widgets::Widget* part(std::string_view path) const { return widgets::require<widgets::Widget>(rootNode, path); }
    widgets::Button* button(std::string_view path) const { return widgets::require<widgets::Button>(rootNode, path); }

    widgets::Widget* rootNode = nullptr;
    widgets::Widget* panel_1 = nullptr;
    widgets::Widget* leftButtons = nullptr;
    float columnShift = 0;
    /// A layout may lack these three.
    widgets::Button *btn_ph = nullptr, *btn_worldboss = nullptr, *btn_boss = nullptr;
    std::vector<widgets::Button*> bossButtons;
    /// A dot and a page of the notice board.
    engine::Ref<widgets::Widget> pointTemplate, pageTemplate;

    Showcase showcase;
    ScriptHandler scriptHandler;
    ActivityTaskData taskData;
    ActivityKesuData kesuData;
    int secondsWithoutTasks = 0;
    engine::Ref<engine::EventListener> uiDataListener;
    Lifetime lifetime;
};
