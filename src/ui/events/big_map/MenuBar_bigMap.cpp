// The big map's menu bar: its controller, its strip of buttons and what each opens.

#include "app/Sounds.h"
#include "battle/BattleControler.h"
#include "battle/view/roster/ArmyInfoController.h"
#include "net/KQDa.h"
#include "platform/engine/base/Immortal.h"
#include "platform/widgets/Widgets.h"
#include "screens/classic/equipment/ArmorController_yv.h"
#include "screens/classic/menu/MenuActions.h"
#include "screens/classic/shop/BuyController_yv.h"
#include "screens/classic/shop/SellController_yv.h"
#include "screens/classic/store/backpack/StoreInfoController_yv.h"
#include "state/History.h"
#include "ui/account/achievements/AchievementController.h"
#include "ui/account/settings/SettingController_yv.h"
#include "ui/events/BigMapController.h"
#include "ui/events/big_map/BigMapGuildController.h"
#include "ui/events/big_map/MenuBarController_bigMap.h"
#include "ui/events/big_map/MenuBarView_bigMap.h"
#include "ui/shop/ShoppingMall.h"

namespace {

// The bar's order among its parent's children: a sibling with a lower order is drawn beneath it.
constexpr int kBarOrder = 60;
constexpr float kPanelHeight = 10;
constexpr const char* kFolded = "btn_zjms_yv.png";
constexpr const char* kUnfolded = "btn_zjmx_yv.png";

using widgets::Button;
using widgets::Widget;

/// A screen of the older generation, opened over the bar.
template <class Controller>
void openOn(engine::Node* bar) {
    // `show` runs before `addParent`, so the screen has been told to show by the time it is
    // offered the bar as its parent.
    Controller::getInstance()->show(true);
    Controller::getInstance()->addParent(bar);
}

// The common first step of the buttons that open the army, selling, buying and armor screens.
// `Button_zz` runs it alone and opens nothing.
void refreshSkins() {
    BattleControler::refreshOwnDicSkinGoods();
}

void openMall() {
    // The mall is asked to load before the event is reported. In the event, "p1" is "R" while a
    // story runs and "S" otherwise, and "p2" is the scene's number as text.
    ShoppingMall::getInstance()->loadCommonMall();
    KQDa::onEvent(
        "Goldmall-in",
        {{"p0", "MainUI"}, {"p1", history->inStory() ? "R" : "S"}, {"p2", std::to_string(history->game_scene)}});
}

}  // namespace

// The controller

MenuBarController_bigMap::MenuBarController_bigMap() : view(MenuBarView_bigMap::create()) {
    // The controller keeps a plain pointer, which owns nothing by itself. This extra reference
    // keeps the view alive before it has a parent and after a parent lets go of it.
    if (view) view->retain();
}

MenuBarController_bigMap* MenuBarController_bigMap::getInstance() {
    return &engine::immortal<MenuBarController_bigMap>();
}

void MenuBarController_bigMap::addParent(engine::Node* parent) {
    // The flag is set after these checks, so a call with a null parent does not use up the one
    // attachment that counts.
    if (!view || addedToParent || !parent) return;
    addedToParent = true;
    parent->addChild(view, kBarOrder);
}

void MenuBarController_bigMap::show(bool visible) {
    if (view) view->show(visible);
}

// True means that a visible bar was hidden, so a caller can tell that the step back was used up
// here. A missing or hidden view gives false and changes nothing.
bool MenuBarController_bigMap::popView() {
    if (!view || !view->isVisible()) return false;
    show(false);
    return true;
}

// The view

MenuBarView_bigMap* MenuBarView_bigMap::create() {
    return engine::create<MenuBarView_bigMap>();
}

// The guild button is added after the layout, so it lies above it at the same order. The layer
// starts hidden, and `show(true)` brings it up.
bool MenuBarView_bigMap::init() {
    if (!Layer::init()) return false;
    initCsbFile();
    initBtnGuild();
    setVisible(false);
    return true;
}

// Sets the layer and the layout's main parts together. The guild button is not among those parts:
// as a child of the layer, it comes and goes with it.
void MenuBarView_bigMap::show(bool visible) {
    setVisible(visible);
    for (Widget* part : {root, panel, mainRow})
        if (part) part->setVisible(visible);
    // The second row folds every time the bar comes or goes.
    if (foldPanel) foldPanel->setVisible(false);
    // The picture has to be reset along with the panel, or the button would still show the
    // unfolded state over a closed row.
    if (btnFold) btnFold->loadTextureNormal(kFolded);
    // A scene's save-lock greys the save, whose tap then says that the game cannot be saved here.
    if (Widget* save = mainRow ? widgets::find(mainRow, "Button_bc") : nullptr) save->setBright(!menu::savingLocked());
}

void MenuBarView_bigMap::initCsbFile() {
    const engine::Size screen = visibleSize();
    root = widgets::loadLayout("yv_zhu_jie_mian_main.csb");
    root->setAnchorPoint({0.5f, 0.5f});
    // With the anchor in the middle, half the height as y puts the lower edge at 0: a layout 120
    // high sits at y 60 and spans 0 to 120.
    root->setPosition(screen.width / 2, root->getContentSize().height / 2);
    addChild(root);
    // The strip is stretched to the screen's width and keeps its height. `find` leaves it
    // optional, while the parts below are fetched with `require`.
    if (Widget* strip = widgets::find(root, "Image_1")) strip->setSize(screen.width, strip->getHeight());
    panel = widgets::require(root, "Panel");
    foldPanel = widgets::require(panel, "Panel_1");
    mainRow = widgets::require(panel, "Panel_1_1");
    panel->setSize(panel->getWidth(), kPanelHeight);

    const auto button = [](Widget* row, const char* name) { return widgets::require<Button>(row, name); };
    Button* follow = button(mainRow, "Button_cb");
    follow->loadTextures("actorFace.png", "actorFace.png", "actorFace.png");
    btnFold = button(mainRow, "Button_up");
    // Each entry ties a button to whether its tap goes through `bindClick` or `bindSilentClick`,
    // and to what it does. A new button of the layout needs just one entry here.
    const struct {
        Button* button;
        bool sound;
        std::function<void()> action;
    } handlers[] = {
        {button(mainRow, "Button_dq"), true,
         [] {
             menu::openLoadList();
             // The bar may already be visible; showing it again folds the second row and brings
             // the save button's brightness up to date.
             MenuBarController_bigMap::getInstance()->show(true);
         }},
        {button(mainRow, "Button_bc"), false, menu::openSaveList},
        {button(foldPanel, "Button_bb"), true, [this] { openOn<StoreInfoController_yv>(this); }},
        {button(mainRow, "Button_wj"), false,
         [this] {
             refreshSkins();
             openOn<ArmyInfoController>(this);
         }},
        {button(mainRow, "Button_sc"), true, openMall},
        {btnFold, true, [this] { onFoldClick(); }},
        {button(foldPanel, "Button_cj"), true, menu::attachAndShow<AchievementController>},
        {button(foldPanel, "Button_sz"), true, menu::attachAndShow<SettingController_yv>},
        {follow, true, [] { BigMapController::getInstance()->layerFollowActor(); }},
        {button(foldPanel, "Button_mc"), true,
         [this] {
             refreshSkins();
             openOn<SellController_yv>(this);
         }},
        {button(foldPanel, "Button_mj"), true,
         [this] {
             refreshSkins();
             openOn<BuyController_yv>(this);
         }},
        {button(mainRow, "Button_zb"), true,
         [this] {
             refreshSkins();
             openOn<ArmorController_yv>(this);
         }},
        {button(mainRow, "Button_zz"), true, refreshSkins},
    };
    for (const auto& [target, sound, action] : handlers) (sound ? bindClick : bindSilentClick)(target, action);
}

void MenuBarView_bigMap::initBtnGuild() {
    btnGuild = Button::create("imgBigMapGuild.png");
    // The anchor is the button's own top left corner, so x 0 and y at the screen's height put it
    // exactly into the corner.
    btnGuild->setAnchorPoint({0, 1});
    btnGuild->setPosition(0, visibleSize().height);
    btnGuild->setName("btn_bigMapGuild");
    bindClick(btnGuild, [this] {
        BigMapGuildController* guild = BigMapGuildController::getInstance();
        guild->addParent(this);
        guild->show(true);
    });
    addChild(btnGuild);
}

// The panel's visibility is the whole fold state; no separate flag is kept. A hidden row is shown
// with `kUnfolded`, a visible one hidden with `kFolded`.
void MenuBarView_bigMap::onFoldClick() {
    const bool unfolding = !foldPanel->isVisible();
    foldPanel->setVisible(unfolding);
    btnFold->loadTextureNormal(unfolding ? kUnfolded : kFolded);
}
