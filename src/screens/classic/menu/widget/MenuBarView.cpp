/*
 * Moves the menu bar in and out and keeps its buttons in step with the game. reloadMenu throws the
 * old buttons away, has Building.cpp make new ones at their hidden places and then shows the bar.
 * The slides are relative, so the shown flags must agree with where the buttons really are, and
 * the done flags hold back taps until a move has settled. Each frame, while the layer is visible,
 * update enables or reveals buttons to match the battle or story state.
 */
#include "screens/classic/menu/widget/MenuBarView.h"

#include "app/Chess.h"
#include "data/ModConst.h"
#include "graphics/controls/Message.h"
#include "platform/engine/actions/Actions.h"
#include "platform/engine/input/EventListener.h"
#include "platform/widgets/Button.h"
#include "scenes/RedeScreen.h"
#include "screens/classic/menu/MenuActions.h"
#include "state/History.h"

namespace {

namespace act = engine::act;

// The settling time is longer than the slide, so the buttons have arrived before a tap may start
// the next move.
constexpr float kSlideSeconds = 0.1f, kSettleSeconds = 0.2f, kMenuButtonSeconds = 0.5f;
constexpr float kArrowTravel = 80;
constexpr float kRight = 1, kLeft = -1;

}  // namespace

// Shifts each button from where it stands. A shift that is repeated or not undone by its opposite
// leaves the whole menu displaced.
void MenuBarView::Menu::slide(engine::Vec2 offset) const {
    for (const auto& [name, button] : buttons) button->runAction(act::moveBy(kSlideSeconds, offset));
}

// The buttons leave the layer before the map is emptied, so no pointer to a removed button stays
// behind.
void MenuBarView::Menu::clear() {
    for (const auto& [name, button] : buttons) button->removeFromParentAndCleanup();
    *this = {};
}

MenuBarView* MenuBarView::getInstance() {
    return singleNode<MenuBarView>();
}

bool MenuBarView::isBattleStacked() {
    return Chess::getInstance()->getScreenByID(ScreenId::Battle) != nullptr;
}

bool MenuBarView::init() {
    auto* touches = engine::TouchListener::create();
    touches->setSwallowTouches(true);
    // The result decides whether the touch is swallowed: true keeps it from whatever lies below
    // the bar.
    touches->onTouchBegan = [this](engine::Touch&) { return onTouchBegan(); };
    addEventListener(touches);
    initMenuItem();
    // Only the row is made here; the side columns come with the first reloadMenu.
    initHorizontalMenus2();
    scheduleUpdate();
    return true;
}

void MenuBarView::reloadMenu() {
    // These three pointers are used unchecked, so init must have run before.
    for (widgets::Button* item : {menuButton, leftArrowButton, trusteeCancelItem}) item->removeFromParentAndCleanup();
    for (Menu* menu : {&vertical1, &horizontal, &vertical}) menu->clear();
    horizontalPositions.clear();
    // New buttons start at their hidden places, so the flags go back to hidden as well. This has
    // to come before initMenuItem, which may set menuSlid again, and before showBar, which would
    // return at once if barShown were still true.
    barShown = leftBarShown = visibleLock = menuSlid = false;
    barActionDone = leftBarActionDone = true;

    initMenuItem();
    initHorizontalMenus2();
    initVerticalMenus();
    initVerticalMenus1();
    showBar();
}

void MenuBarView::setVisible(bool visible) {
    if (!visibleLock) Layer::setVisible(visible);
}

void MenuBarView::setVisibleTrusteeCancelItem(bool shown) {
    menuButton->setVisible(!shown);
    trusteeCancelItem->setVisible(shown);
}

void MenuBarView::setMenuBarGuide(bool guided, std::function<void()> onSave) {
    guideMode = guided;
    guideCallback = std::move(onSave);
}

widgets::Button* MenuBarView::getButtonByName(const std::string& name) const {
    // The left columns are not searched, so their buttons can be neither enabled nor revealed by
    // name.
    for (const Menu* menu : {&horizontal, &vertical})
        if (const auto found = menu->buttons.find(name); found != menu->buttons.end()) return found->second;
    return nullptr;
}

bool MenuBarView::isTouchInMenuBarButton(engine::Vec2 point) const {
    const auto covers = [point](const widgets::Button* button) {
        return button->getBoundingBox().containsPoint(point);
    };
    // A button of the row must be visible to count, while the right column goes by its boxes
    // alone. The left columns and the arrow are not tested.
    const auto showsAt = [&](const widgets::Button* button) { return button->isVisible() && covers(button); };
    return isVisible() && (std::ranges::any_of(horizontal.buttons, [&](auto& one) { return showsAt(one.second); }) ||
                           std::ranges::any_of(vertical.buttons, [&](auto& one) { return covers(one.second); }) ||
                           showsAt(menuButton) || showsAt(trusteeCancelItem));
}

bool MenuBarView::onTouchBegan() {
    // With the bar closed or the guide running, the touch goes on to what lies below.
    if (guideMode || !isVisible() || !barShown) return false;
    // While the menu button is still sliding its touch is off; the tap is then swallowed but does
    // not close the bar.
    if (menuButton->isTouchEnabled()) hideBar();
    return true;
}

// ---- Showing and hiding

// A wait for each flag, so that one part's move never leaves the other stuck.
void MenuBarView::startMove(int message, bool& done) {
    // The timer writes through this reference later, so the flag must be a member and not a local
    // variable.
    done = false;
    Chess::getInstance()->OnMsg(CreateMessage(message, nullptr));
    scheduleOnce([&done](float) { done = true; }, kSettleSeconds,
                 &done == &barActionDone ? "actionend" : "leftactionend");
}

void MenuBarView::showBar() {
    // Without this check a second call would push the row another kBarTravel past its place.
    if (barShown) return;
    startMove(kShowing, barActionDone);
    menu::currentStageType() == menu::StageType::Challenge ? hideAction() : showAction();
    barShown = true;
    menuButton->loadTextures(picture("img_f"), picture("img_f"));
}

void MenuBarView::hideBar() {
    if (!barShown) return;
    startMove(kHiding, barActionDone);
    hideAction();
    barShown = false;
    menuButton->loadTextures(picture("caidan"), picture("caidan"));
}

void MenuBarView::showAction() {
    horizontal.slide({0, kBarTravel});
    vertical.slide({-kBarTravel, 0});
    slideMenuButton(kLeft);
}

void MenuBarView::hideAction() {
    horizontal.slide({0, -kBarTravel});
    vertical.slide({kBarTravel, 0});
    // In battle this lets the next update send the menu button back to the right.
    menuSlid = false;
}

void MenuBarView::slideMenuButton(float direction) {
    // The battle test comes first, so outside a battle the flag stays untouched. In battle the
    // exchange lets one move through, although update calls this in every frame.
    if (!isBattleStacked() || std::exchange(menuSlid, true)) return;
    menuButton->setTouchEnabled(false);
    // Moves by half the button's width, 40 for a width of 80, and takes no taps until it has
    // arrived.
    menuButton->runAction(act::sequence({
        act::moveBy(kMenuButtonSeconds, {direction * pictureSize("caidan").width / 2, 0}),
        act::call([this] { menuButton->setTouchEnabled(true); }),
    }));
}

void MenuBarView::showLeftBar() {
    // Tests and sets the flag in one step, so a repeated call does not slide the columns twice.
    if (std::exchange(leftBarShown, true)) return;
    startMove(kShowing, leftBarActionDone);
    slideLeftBar(kRight);
}

void MenuBarView::hideLeftBar() {
    if (!std::exchange(leftBarShown, false)) return;
    startMove(kHiding, leftBarActionDone);
    slideLeftBar(kLeft);
}

void MenuBarView::slideLeftBar(float direction) {
    if (hideVerticalButton) return;
    vertical1.slide({direction * kLeftTravel, 0});
    leftArrowButton->runAction(act::moveBy(kSlideSeconds, {direction * kArrowTravel, 0}));
}

// ---- Keeping step with the game. One button stands for its group, which changes only when that button disagrees.

void MenuBarView::update(float) {
    if (!isVisible()) return;
    if (history->inBattle()) updateBattleCommands();
    if (history->inStory()) updateStoryCommands();
    updateRow();
    slideMenuButton(kRight);
}

void MenuBarView::updateBattleCommands() {
    // The player can give orders only on their own side's turn, with no choice box open and the
    // battle waiting for a command.
    const bool commanding =
        isBattleStacked() && history->getCurActionSide() == Side::Own && !showChoiceBox && waitCommand;
    const bool changes = hasButtonThatIs("duqu", !commanding);
    if (changes)
        enable({"duqu", "wujiang", "beibao", notesButton(), "tujian", "tiaojian", "trustee", "jieshu"}, commanding);
    // Saving can be locked or unlocked while the player is in command, so this button is set in
    // each such frame and not only when the group changes.
    if (changes || commanding) enable({"baocun"}, commanding && !menu::savingLocked());
}

void MenuBarView::updateStoryCommands() {
    const RedeScreen* hub = RedeScreen::find();
    // Without a hub the story counts as busy and the buttons are disabled.
    const bool idle = hub && hub->state == RedeScreen::State::Free && !showChoiceBox;
    // When idle, a disabled save button calls for the change; when busy, an enabled load button
    // does. If that button does not exist, nothing changes.
    if (!hasButtonThatIs(idle ? "baocun" : "duqu", !idle)) return;
    enable({"baocun", "duqu", "wujiang", "zhuangbei", challengeButton(), "beibao", notesButton(), "tujian",
            modConst->OPEN_SUIT_INFO_SCREEN ? "suit" : "trustee", groupBuyButton(), "discountshangcheng", "hecheng"},
           idle);
}

void MenuBarView::updateRow() {
    const widgets::Button* marker = getButtonByName(history->inBattle() ? "tiaojian" : "beibao");
    if (!marker || marker->isVisible()) return;
    if (history->inBattle())
        reveal({"trustee", "jieshu", "tiaojian", "discountshangcheng"}, true);
    else if (history->inStory())
        reveal({"suit", "discountshangcheng", "hecheng", groupBuyButton(), challengeButton()}, true);
    else
        reveal({"trustee", "jieshu", "tiaojian"}, false);
    updateMenuPosition();
}

void MenuBarView::updateMenuPosition() {
    auto slot = horizontalPositions.begin();
    // A hidden button uses up no slot, so the visible ones stand without gaps.
    for (const std::string& name : horizontal.names) {
        if (slot == horizontalPositions.end()) return;
        if (widgets::Button* button = getButtonByName(name); button && button->isVisible())
            button->setPosition(*slot++);
    }
}

bool MenuBarView::hasButtonThatIs(const std::string& name, bool enabled) const {
    const widgets::Button* button = getButtonByName(name);
    return button && button->isEnabled() == enabled;
}

// Names that the current menus lack are skipped, so callers can list the buttons of several game
// states together.
void MenuBarView::enable(const Names& names, bool enabled) {
    for (const std::string& name : names)
        if (widgets::Button* button = getButtonByName(name)) button->setEnabled(enabled);
}

void MenuBarView::reveal(const Names& names, bool visible) {
    for (const std::string& name : names)
        if (widgets::Button* button = getButtonByName(name)) button->setVisible(visible);
}
