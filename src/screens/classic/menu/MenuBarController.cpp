/*
 * Routes the presses on the widget bar to their actions and passes the bar's state on to its view.
 * The view reports a button by name through one of three callbacks; the handler looks the name up
 * in its own table, and `run` hides the bar, reports the event and acts, as the entry says.
 * Buttons that need the controller or the view itself are handled beside the tables. Visibility is
 * kept as a stack, so that dialogs opened over one another can restore what they found, and a
 * playing replay overrides any wish to show the bar.
 */
#include "screens/classic/menu/MenuBarController.h"

#include "app/Chess.h"
#include "app/ChessApplication.h"
#include "app/Localization.h"
#include "app/Sounds.h"
#include "battle/BattleReplay.h"
#include "battle/view/roster/ArmyInfoScreen.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "scenes/RedeScreen.h"
#include "screens/classic/equipment/ArmorController_yv.h"
#include "screens/classic/menu/MenuActions.h"
#include "screens/classic/menu/MenuBarController_yv.h"
#include "screens/classic/menu/widget/MenuBarView.h"
#include "screens/classic/shop/BuyController_yv.h"
#include "screens/classic/shop/SellController_yv.h"
#include "screens/classic/shop/WinConditionPromptScreen.h"
#include "screens/classic/sortie/DispatchController_yv.h"
#include "screens/classic/store/backpack/StoreInfoController_yv.h"
#include "screens/classic/store/dialogs/SuitInfoScreen.h"
#include "screens/classic/store/dialogs/TreasureInfoScreen.h"
#include "state/History.h"
#include "ui/account/achievements/AchievementController.h"
#include "ui/account/cloud/ReplayController.h"
#include "ui/account/login/LoginViewController.h"
#include "ui/account/profile/GiftCodeController.h"
#include "ui/account/profile/UserDetailController.h"
#include "ui/account/settings/SettingController_yv.h"
#include "ui/activities/ActivityController.h"
#include "ui/codex/HistoricalInfoScreen.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/Marquee.h"

namespace {

using menu::attachAndShow;
using menu::showAndAttach;

// One button: the name the view sends, whether the bar hides first, the event to report (null for
// none) and what to do. The action is a plain function pointer, so a lambda in a table can capture
// nothing.
struct Entry {
    std::string_view name;
    bool hidesBar;
    const char* event;
    void (*action)();
};

template <class Dialog>
void open() {
    Chess::getInstance()->open<Dialog>();
}

void showWinConditions() {
    Chess::getInstance()->open<WinConditionPromptScreen>(menu::winConditionText(), menu::kShowGoalArea);
}

void showOwnProfile() {
    UserDetailController* profile = UserDetailController::getInstance();
    profile->addParent(mainScene());
    profile->setPlayID(0);
    profile->show(true);
}

// Not `attachAndShow`, because this controller's `show` takes two more arguments.
void showReplays() {
    ReplayController::getInstance()->addParent(mainScene());
    ReplayController::getInstance()->show(true, -1, -1);
}

void leaveGame() {
    // Both calls wait for the player's consent; if he declines, the game and the marquee stay as
    // they are.
    menu::askToLeaveGame([] {
        Chess::getInstance()->ExitToLogo();
        Marquee::getInstance()->show(false);
    });
}

// The names must match those the view sends, letter for letter, since a name without an entry is
// ignored. The first entry opens no screen and only shows a prompt, so the bar stays.
constexpr Entry kRow[] = {
    {"Challenge_S", false, nullptr, [] { GlobalPrompt::showGlobalPrompt(LL("hulaoguanhoukaiqi")); }},
    {"suit", true, "btn_suitinfo", open<SuitInfoScreen>},
    {"tujian", true, "btn_treasure", open<TreasureInfoScreen>},
    {"HistoricalInfo", true, "btn_terrain", HistoricalInfoScreen::open},
    {"wujiang", true, "btn_army", open<ArmyInfoScreen>},
    {"beibao", true, "btn_goods", showAndAttach<StoreInfoController_yv>},
    {"zhuangbei", false, nullptr, showAndAttach<ArmorController_yv>},
    {"tiaojian", true, "btn_win_condition", showWinConditions},
    {"trustee", true, nullptr, [] { menu::setAutoPlay(true); }},
    {"jieshu", true, "btn_round_over", menu::askToEndRound},
};

constexpr Entry kRightColumn[] = {
    {"maijin", false, nullptr, showAndAttach<BuyController_yv>},
    {"maichu", false, nullptr, showAndAttach<SellController_yv>},
    {"baocun", true, "btn_save", menu::openSaveList},
    {"duqu", true, "btn_read", menu::openLoadList},
};

constexpr Entry kLeftColumns[] = {
    {"chengjiu", false, nullptr, attachAndShow<AchievementController>},
    {"huodong", false, nullptr, attachAndShow<ActivityController>},
    {"yonghu", false, nullptr, showOwnProfile},
    {"luxiang", false, nullptr, showReplays},
    {"exit_game", true, nullptr, leaveGame},
    {"shezhi", true, "btn_setting", attachAndShow<SettingController_yv>},
};

// The event is reported before the action, because its prefix depends on the scene and the action
// may leave it. In a story scene "baocun" hides the bar, reports "r_scene_btn_save" and opens the
// save list.
void run(std::span<const Entry> entries, const std::string& name, MenuBarView& view) {
    const auto entry = std::ranges::find(entries, name, &Entry::name);
    if (entry == entries.end()) return;
    if (entry->hidesBar) view.hideBar();
    if (entry->event) menu::reportSceneEvent(entry->event);
    entry->action();
}

bool isReplaying() {
    return replay.mode == BattleReplay::Mode::Playing;
}

}  // namespace

MenuBarController* MenuBarController::getInstance() {
    auto& controller = engine::immortal<MenuBarController>();
    // The first call makes the view and connects it, so a caller never gets a controller without
    // one.
    if (!controller.view) controller.init();
    return &controller;
}

void MenuBarController::init() {
    view = MenuBarView::getInstance();
    view->horizontalCallback = [this](const std::string& name) { onButtonHorzontal2(name); };
    view->verticalCallback = [this](const std::string& name) { onButtonVertical(name); };
    view->vertical1Callback = [this](const std::string& name) { onButtonVertical1(name); };
}

void MenuBarController::addParent(engine::Node* parent) {
    // The same z-order as the main-interface bar, so both lie at one height over the scene.
    parent->addChild(view, MenuBarController_yv::kZOrder);
}

// Dialogs may nest. Over a visible bar the first pushes true and hides it, the second pushes
// false; closing the second gives false and the bar stays hidden, closing the first gives true and
// it returns. Each push therefore needs its own pop, in reverse order.
void MenuBarController::pushVisibleStats() {
    visibleStats.push_back(view->isVisible());
}

bool MenuBarController::popVisibleStats() {
    if (visibleStats.empty()) return true;
    const bool visible = visibleStats.back();
    visibleStats.pop_back();
    // The lock goes before the caller passes the answer to `setViewVisible`.
    view->setVisibleLock(false);
    return visible;
}

void MenuBarController::setViewVisible(bool visible) {
    // A dialog that closes during a replay may ask for the bar, and it still stays hidden.
    view->setVisible(visible && !isReplaying());
}

bool MenuBarController::viewIsVisible() const {
    return view->isVisible();
}

void MenuBarController::setViewVisibleLock(bool locked) {
    view->setVisibleLock(locked);
}

void MenuBarController::viewShowBar() {
    view->showBar();
}

void MenuBarController::viewHideBar() {
    view->hideBar();
}

bool MenuBarController::viewIsShowBar() const {
    return view->isShowBar();
}

void MenuBarController::viewReloadMenu() {
    view->reloadMenu();
}

void MenuBarController::setViewWaitCommand(bool waiting) {
    view->setWaitCommand(waiting);
}

void MenuBarController::setViewShowChoiceBox(bool shown) {
    view->setShowChoiceBox(shown);
}

void MenuBarController::setViewMenuBarGuide(bool guided, std::function<void()> onSave) {
    view->setMenuBarGuide(guided, std::move(onSave));
}

void MenuBarController::setHideVerticalButton(bool hide) {
    view->setHideVerticalButton(hide);
}

void MenuBarController::setHideHorizontal1Button(bool hide) {
    // During a replay the call is dropped whole, so it neither shows nor hides the bar.
    if (!isReplaying()) setViewVisible(!hide);
}

void MenuBarController::setHideHorizontal1ButtonData(bool hide) {
    // The menu is rebuilt before it is shown, so that the player does not see the old buttons.
    if (!hide) viewReloadMenu();
    // The hub is told only in a story scene, and also during a replay, when the bar itself is left
    // alone.
    if (RedeScreen* hub = RedeScreen::find(); hub && history->inStory()) hide ? hub->withdrawMenu() : hub->offerMenu();
    setHideHorizontal1Button(hide);
}

bool MenuBarController::isTouchInMenuBarButton(engine::Vec2 point) const {
    return view->isTouchInMenuBarButton(point);
}

void MenuBarController::onButtonHorzontal2(const std::string& name) {
    playSound(0);
    run(kRow, name, *view);
    // Done here because an action in the table has no way to the view. It follows `run`, which has
    // by then hidden the bar and switched auto-play on.
    if (name == "trustee") view->setVisibleTrusteeCancelItem(true);
}

void MenuBarController::onButtonVertical(const std::string& name) {
    playSound(0);
    // Handled before the table, since it uses this controller's stack and lock. It reports no
    // event.
    if (name == "chubing") return sortie();
    run(kRightColumn, name, *view);
}

void MenuBarController::onButtonVertical1(const std::string& name) {
    // Without a login, four buttons lead to the login layer and stop here. The gift code opens
    // without one where the edition shows it, then falls through; having no entry in the table, it
    // does nothing more there.
    if (!qvData->accountLoggedIn) {
        if (name == "lipinma" && modConst->SHEQU_SHOW_GIFTCODE) attachAndShow<GiftCodeController>();
        if (name == "chengjiu" || name == "huodong" || name == "yonghu" || name == "luxiang") {
            ChessApplication::getInstance()->showLoginLayer(true);
            return viewHideBar();
        }
    }
    playSound(0);
    // With no token, a button that gets this far brings up the login view instead of its own
    // action, settings and leaving the game included.
    if (qvData->playerToken.empty()) return LoginViewController::getInstance()->addParent(mainScene());
    run(kLeftColumns, name, *view);
}

void MenuBarController::sortie() {
    if (modConst->EDITION_DIRECT_SORTIE) return menu::sendWholeArmy();
    attachAndShow<DispatchController_yv>();
    // The state is pushed before the bar is hidden; the other way round false would be stored and
    // the bar would not come back. The lock comes last, and `popVisibleStats` takes it off.
    pushVisibleStats();
    setViewVisible(false);
    setViewVisibleLock(true);
}
