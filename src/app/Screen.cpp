/*
 * Runs a screen's controls: each tick frees what was removed earlier, then runs timers and
 * animations, while input goes from control to control until one takes it. Removal has two stages:
 * a control leaves the list at once but is destroyed at the next tick, so handlers may remove
 * controls, even their own. Focus and animations are dropped on removal, before the object goes.
 */
#include "app/Screen.h"

#include "app/Chess.h"
#include "app/Localization.h"
#include "app/PlatformShims.h"
#include "app/ScreenResponse.h"
#include "data/ModConst.h"
#include "net/AnalyticsEvent.h"
#include "net/StatConfig.h"
#include "platform/engine/system/Clock.h"
#include "state/History.h"
#include "ui/common/ComformScreenController.h"

Screen::Screen(ScreenId id) : screenId(id), chess(Chess::getInstance()) {}

Screen::~Screen() {
    // Otherwise Chess would keep a pointer to a destroyed screen.
    if (chess->getTopScreen() == this) chess->setTopScreen(nullptr);
    removeAllControl();
}

void Screen::onAppend() {
    // Taken before the switch is tested, so the time is right even if page reports are turned on
    // while the screen is open.
    enterTime = engine::Clock::nowSeconds();
    if (!modConst->OPEN_PLOT_ENTER) return;
    analytics::post("page_enter", {{"plot_id", history->game_scene}, {"page_id", static_cast<int>(screenId)}});
}

void Screen::onRemove() {
    if (!modConst->OPEN_PLOT_ENTER) return;
    // Whole seconds on the screen: entered at 1000 and removed at 1075 gives a page_time of 75.
    const auto seconds = static_cast<std::uint32_t>(engine::Clock::nowSeconds() - enterTime);
    analytics::post(
        "page_exit",
        {{"plot_id", history->game_scene}, {"page_id", static_cast<int>(screenId)}, {"page_time", seconds}});
}

// The walks go by index, as a control's handler may add and remove controls.

void Screen::onPaint(DBufferGraphics* graphics) {
    for (int i = 0; i < controls.size(); ++i) {
        if (QVControl* control = controls.elementAt(i); control->visible) control->onPaint(graphics);
    }
}

void Screen::onSysTimer() {
    // Must come before the handlers. A control that is removed in this tick then outlives the
    // handler that is running, and goes at the start of the next one.
    removedControls.removeAllElements();
    handleTimer();
    handleAnimation();
}

void Screen::handleTimer() {
    // Hidden controls get their timer too, unlike painting and pointer input, which skip them.
    for (int i = 0; i < controls.size(); ++i) controls.elementAt(i)->handleTimer();
    ++tickCount;
}

void Screen::handleAnimation() {
    tweenManager.update();
}

bool Screen::onKeyPressed(int key) {
    // The back key starts the exit sequence and does not reach the focused control. Other keys do
    // reach it, yet the answer stays false, so the caller sees them as not taken.
    if (key == kKeyBack) {
        chess->getStatConfig()->startExit();
        return true;
    }
    if (activeControl) activeControl->onPressed(key);
    return false;
}

bool Screen::onKeyReleased(int key) {
    if (activeControl) activeControl->onReleased(key);
    return false;
}

// The walk shared by the pointer handlers: visible controls are asked in list order, and the first
// that answers true ends it. Where two overlap, the one appended earlier is asked first. After a
// true answer the control is not touched again, so it may have removed itself.
template <class Handler>
bool Screen::offer(Handler handler) {
    for (int i = 0; i < controls.size(); ++i) {
        if (QVControl* control = controls.elementAt(i); control->visible && handler(*control)) return true;
    }
    return false;
}

bool Screen::pointerPressed(int x, int y) {
    return offer([=](QVControl& control) { return control.pointerPressed(x, y); });
}

bool Screen::pointerReleased(int x, int y) {
    return offer([=](QVControl& control) { return control.pointerReleased(x, y); });
}

bool Screen::pointerDragged(int x, int y) {
    return offer([=](QVControl& control) { return control.pointerDragged(x, y); });
}

bool Screen::pointerPressDragged(int x, int y) {
    return offer([=](QVControl& control) { return control.pointerPressDragged(x, y); });
}

bool Screen::RpointerPressed(int x, int y) {
    return offer([=](QVControl& control) { return control.RpointerPressed(x, y); });
}

bool Screen::RpointerReleased(int x, int y) {
    return offer([=](QVControl& control) { return control.RpointerReleased(x, y); });
}

bool Screen::pointerClicked(int x, int y) {
    return offer([=](QVControl& control) { return control.pointerClicked(x, y); });
}

bool Screen::pointerScrolled(float dx, float dy, int x, int y) {
    return offer([=](QVControl& control) { return control.pointerScrolled(dx, dy, x, y); });
}

bool Screen::onResponse(ScreenResponse* response) {
    // Only the exit window is dealt with here; for other responses the answer is false.
    if (!response->isTypeShowExitWindow()) return false;
    askToLeave();
    return true;
}

void Screen::askToLeave() {
    // Captures nothing, so the answer can arrive after the screen that asked is gone. Any answer
    // but CONFIRM leaves the game running.
    const auto onAnswer = [](ComformScreenController::EventType answer) {
        if (answer == ComformScreenController::CONFIRM) ChessExit();
    };
    auto* dialog = ComformScreenController::getInstance();
    dialog->setDeterminMenue(LL("quedingyaotuichuyouxima"), onAnswer, ComformScreenController::TWO_BUTTONS);
    dialog->show(true);
}

void Screen::appendScreen(std::unique_ptr<Screen> screen) {
    chess->appendScreen(std::move(screen));
}

void Screen::removeScreen(Screen* screen, bool makeTopCurrent) {
    chess->removeScreen(screen, makeTopCurrent);
}

void Screen::setActiveControl(QVControl* control) {
    if (activeControl) activeControl->active = false;
    // A removed control is still valid but is freed at the next tick, so focusing it would leave a
    // dangling pointer. The old control's flag is cleared first, which also makes it right to
    // focus the same control twice.
    activeControl = removedControls.contains(control) ? nullptr : control;
    if (activeControl) activeControl->active = true;
}

void Screen::removeControl(QVControl* control) {
    const int index = controls.indexOf(control);
    // Makes a second removal of the same control harmless, as the first took it out of the list.
    if (index < 0) return;
    if (control == activeControl) setActiveControl(nullptr);
    // An animation left behind would go on changing the control after it is freed.
    tweenManager.removeAnimations(control);
    removedControls.addElement(controls.takeElementAt(index));
}

void Screen::removeAllControl() {
    while (!controls.isEmpty()) removeControl(controls.elementAt(controls.size() - 1));
    // setActiveControl also accepts a control that was never appended; the loop does not meet that
    // one, so the pointer is cleared here.
    activeControl = nullptr;
}
