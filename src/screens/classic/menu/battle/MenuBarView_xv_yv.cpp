/*
 * Runs the menu bar shown over a battle: it loads a layout, ties its buttons to the menu actions
 * and fits the parts to the screen width. init builds the bar hidden, and each show(true)
 * refreshes it through reload, which picks the visible parts by whether automatic play is on.
 * Closing goes through visibleCallback, so the owner has to set that before the bar can be
 * touched. Positions are in layout coordinates, where x = 320 falls on the middle of the screen.
 */
#include "screens/classic/menu/battle/MenuBarView_xv_yv.h"

#include "app/Chess.h"
#include "app/Localization.h"
#include "app/Sounds.h"
#include "battle/BattleControler.h"
#include "battle/BattleScreen.h"
#include "battle/view/panels/SceneName.h"
#include "battle/view/roster/ArmyInfoController.h"
#include "data/ChessData.h"
#include "graphics/ChessViewTool.h"
#include "net/KQDa.h"
#include "platform/engine/input/EventListener.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/widgets/Widgets.h"
#include "screens/classic/menu/MenuActions.h"
#include "screens/classic/menu/MenuBarController_yv.h"
#include "screens/classic/menu/PlayerPlate.h"
#include "screens/classic/menu/main/ButtonStatus.h"
#include "screens/classic/shop/WinConditionPromptController.h"
#include "screens/classic/store/backpack/StoreInfoController_yv.h"
#include "state/History.h"
#include "ui/account/achievements/AchievementShowController.h"
#include "ui/account/settings/SettingController_yv.h"
#include "ui/codex/HistoricalInfoController.h"

namespace {

constexpr float kLayoutMiddle = 320, kStopButtonMargin = 8;
/// The room kept between the battle's title box and the player's plate.
constexpr float kPlateGap = 8;
// The buttons for play by hand; reload hides them as a group while automatic play is on.
constexpr const char* kManualButtons[] = {"Button_bc", "Button_dq", "Button_bb", "Button_js",
                                          "Button_tg", "Button_dw", "Button_tj", "Button_qb"};

bool isAutoPlaying() {
    return qvData->trusteeMode == 1;
}

std::string layoutFile() {
    constexpr const char* kTablet = "ty_ZhuJieMian_ZhanDou_HD.csb";
    // The tablet layout is used only if its file is there too, so a game without one falls back to
    // the common layout.
    const bool tablet = ChessViewTool::getInstance()->isPAD() && engine::FileUtils::isFileExist(kTablet);
    return tablet ? kTablet : "ty_ZhuJieMian_ZhanDou.csb";
}

}  // namespace

bool MenuBarView_xv_yv::init() {
    initcsbFiles();
    setVisible(false);
    setContentSize(visibleSize());
    return true;
}

void MenuBarView_xv_yv::initcsbFiles() {
    playSound(0);
    // part and button look widgets up under rootNode, so this must come before the calls below.
    rootNode = widgets::loadLayout(layoutFile());
    addChild(rootNode);
    bindButtons();
    showSaveLock();
    menu::showPlayerHead(part("Panel_2"));

    auto* elsewhere = engine::TouchListener::create();
    elsewhere->setSwallowTouches(true);
    // With automatic play on, a touch beside the buttons is still swallowed but does not close the
    // bar, which leaves the stop button in reach.
    elsewhere->onTouchBegan = [this](engine::Touch&) {
        if (!isAutoPlaying()) CloseScreen();
        return true;
    };
    part("Panel_1")->addEventListener(elsewhere);
}

void MenuBarView_xv_yv::bindButtons() {
    // Wraps a plain function so that it runs first and the bar closes after it. Only functions and
    // lambdas without captures fit the parameter type.
    const auto thenClose = [this](void (*open)()) {
        return [this, open] {
            open();
            CloseScreen();
        };
    };
    bindClick(part("Button_bc"), [this] { save(); });
    bindClick(part("Button_dq"), thenClose(menu::openLoadList));
    bindClick(part("Button_bb"), thenClose(menu::showAndAttach<StoreInfoController_yv>));
    // The skin goods are refreshed before the army view is opened.
    bindClick(part("Button_dw"), thenClose([] {
                  BattleControler::refreshOwnDicSkinGoods();
                  menu::showAndAttach<ArmyInfoController>();
              }));
    bindClick(part("Button_tj"), menu::showAndAttach<WinConditionPromptController>);
    bindClick(part("Button_js"), menu::askToEndRound);
    bindClick(part("Button_tg"), [this] { switchAutoPlay(true); });
    bindClick(part("Button_qxtg"), [this] {
        CloseScreen();
        switchAutoPlay(false);
    });
    bindClick(part("Button_touxiang"), menu::attachAndShow<AchievementShowController>);
    bindSilentClick(part("Button_qb"), menu::attachAndShow<HistoricalInfoController>);
    bindClick(part("Button_sz"), menu::attachAndShow<SettingController_yv>);

    for (const char* name : kManualButtons) givePressFeedback(button(name));
    for (const char* name : {"Button_sz", "Button_qxtg"}) givePressFeedback(button(name));
}

void MenuBarView_xv_yv::onEnter() {
    Layer::onEnter();
    KQDa::onEvent("Main-interface");
}

void MenuBarView_xv_yv::show(bool visible) {
    setVisible(visible);
    if (!visible) return;
    rootNode->setAnchorPoint({0.5f, 0});
    rootNode->setPosition(visibleSize().width / 2, 0);
    // Each sign-in view is offered only while its own menu slot is shown.
    if (menuButtonStatus(MenuSlot::ActivitySignIn) == ButtonStatus::Shown) qvData->autoShowActivitySignIn();
    if (menuButtonStatus(MenuSlot::NewcomerSignIn) == ButtonStatus::Shown) qvData->autoShowNewerSignIn();
    reload();
}

// Sets visibility, places and texts anew from the current state, so it can be called at any time
// after init and as often as needed.
void MenuBarView_xv_yv::reload() {
    const bool manual = !isAutoPlaying();
    for (const char* name : kManualButtons) part(name)->setVisible(manual);
    const engine::Size screen = visibleSize();
    // The stop button keeps to the screen's right edge, clear of the talk box that stands in the middle.
    widgets::Widget* stop = part("Button_qxtg");
    stop->setVisible(!manual);
    // The anchor term makes the margin count from the button's right side. On a screen 800 wide
    // the right edge is at 320 + 400 = 720; a button 100 wide with its anchor in the middle is put
    // at 720 - 8 - 50 = 662 and ends at 712.
    stop->setPositionX(kLayoutMiddle + screen.width / 2 - kStopButtonMargin -
                       (1 - stop->getAnchorPoint().x) * stop->getWidth());

    widgets::Widget* plate = part("Panel_2");
    plate->setVisible(manual);
    placePlate(screen);
    widgets::Widget* strip = part("Image_di");
    strip->setVisible(manual);
    // The strip is widened to the whole screen and starts at its left edge, which is negative in
    // layout coordinates when the screen is wider than 640.
    strip->setWidth(screen.width);
    strip->setPosition(kLayoutMiddle - screen.width / 2, 0);

    menu::showPlayer(plate);
    showSaveLock();
}

void MenuBarView_xv_yv::placePlate(const engine::Size& screen) {
    widgets::Widget* plate = part("Panel_2");
    // Read once, before the plate is first moved. Reading it on a later call could return the
    // narrow-screen place instead of the layout's.
    if (!plateX) plateX = plate->getPositionX();
    plate->setPosition(*plateX, screen.height);
    // On a narrow screen the plate at its place in the middle would cover the end of the battle's title and round
    // counter; there it stands below the title box, at the left edge.
    const auto* battle = dynamic_cast<BattleScreen*>(Chess::getInstance()->getScreenByID(ScreenId::Battle));
    // Without a battle screen or its title box there is nothing to keep clear of, and the plate
    // stays at the layout's x.
    if (!battle || !battle->sceneName) return;
    const float screenLeft = kLayoutMiddle - screen.width / 2;
    // With a box 300 wide and the plate at 290, a screen 960 wide gives -160 + 300 + 8 = 148 and
    // the plate stays. A screen 640 wide gives 0 + 300 + 8 = 308, which is past 290, so the plate
    // moves below the box.
    if (screenLeft + battle->sceneName->boxWidth + kPlateGap <= *plateX) return;
    plate->setPosition(screenLeft + kPlateGap, screen.height - battle->sceneName->boxHeight() - kPlateGap / 2);
}

// Called when the bar is built and on every reload, because whether saving is locked can differ
// between two showings.
void MenuBarView_xv_yv::showSaveLock() {
    if (!history->inBattle()) return;
    const char* locked = menu::savingLocked() ? "zjm_ty_PList/btn_zjm_bc_h.png" : nullptr;
    button("Button_bc")->loadTextureNormal(locked ? locked : "zjm_ty_PList/btn_zjm_bc.png");
    // While saving is locked the pressed picture is the same as the normal one, so a press does
    // not change the button's look.
    button("Button_bc")->loadTexturePressed(locked ? locked : "");
    button("Button_dq")->loadTextureNormal("zjm_ty_PList/btn_zjm_dq.png");
}

// Does not hide the layer itself; that is left to visibleCallback.
void MenuBarView_xv_yv::CloseScreen() {
    rootNode->setColor(engine::Color4B(engine::color::kWhite).rgb());
    visibleCallback(false);
}

void MenuBarView_xv_yv::save() {
    // When saving is refused the bar stays open and no list appears.
    if (menu::refusesSaving()) return;
    menu::openSaveList();
    CloseScreen();
}

void MenuBarView_xv_yv::switchAutoPlay(bool on) {
    // Asking for the mode already in force changes nothing, but the event below is still reported.
    // reload comes after setAutoPlay because it reads the mode to choose the buttons.
    if (on != isAutoPlaying()) {
        menu::setAutoPlay(on);
        reload();
    }
    KQDa::onEvent(on ? "auto-start" : "auto-end",
                  {{"p0", std::to_string(history->game_scene)}, {"p1", std::to_string(history->GetCurRound())}});
}

widgets::Widget* MenuBarView_xv_yv::part(std::string_view name) const {
    return widgets::require<widgets::Widget>(rootNode, name);
}

widgets::Button* MenuBarView_xv_yv::button(std::string_view name) const {
    return widgets::require<widgets::Button>(rootNode, name);
}
