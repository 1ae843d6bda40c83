#include "app/Chess.h"

#include <cmath>
#include <utility>

#include "app/ChessApplication.h"
#include "app/ChessLayer.h"
#include "app/DialogScreen.h"
#include "app/PlatformShims.h"
#include "app/Screen.h"
#include "battle/BattleControler.h"
#include "core/DThreadRun.h"
#include "data/ChessData.h"
#include "data/GameHallConst.h"
#include "data/ModConst.h"
#include "graphics/ChessViewTool.h"
#include "graphics/DBufferGraphics.h"
#include "net/StatConfig.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/input/EventDispatcher.h"
#include "platform/engine/system/Clock.h"
#include "scenes/RichLabelController.h"
#include "state/History.h"
#include "ui/battle/GuideSController.h"
#include "ui/shop/gifts/PopGiftImpl.h"

namespace {

constexpr int kBufferSide = 2048;
constexpr int kCursorLift = 55;

// While a tutorial guide shows, only a short and still tap counts.
constexpr int kLongestGuideTapMillis = 1000;
constexpr float kWidestGuideTap = 4;

Chess* instance = nullptr;

/// Holds the game from its first use; it is never destroyed at exit, where the game's records are already gone.
std::unique_ptr<Chess>& owner() {
    return engine::immortal<std::unique_ptr<Chess>>();
}

using PointerHandler = bool (Screen::*)(int, int);

/// False without a screen.
bool offer(Screen* screen, PointerHandler handler, float x, float y) {
    return screen && (screen->*handler)(static_cast<int>(x), static_cast<int>(y));
}

void pressDialogueBox() {
    if (auto* box = RichLabelController::getInstance(); box->isShow()) box->press();
}

}  // namespace

Chess* Chess::getInstance() {
    // The new game sets `instance` itself, as its start-up already asks for it.
    if (!instance) owner() = std::make_unique<Chess>();
    return instance;
}

void Chess::destroyInstance() {
    owner().reset();
}

Chess::Chess() {
    instance = this;
    Init();
}

Chess::~Chess() {
    topScreen = nullptr;
    // Nothing is left to go back to, so the screens are not told that they are being removed.
    while (!screenList.isEmpty()) removedScreens.insertElementAt(screenList.takeElementAt(screenList.size() - 1), 0);
    curScreen = paintingScreen = nullptr;
    removedScreens.removeAllElements();
    statConfig.reset();
    PopGiftImpl::gameEnded();
    instance = nullptr;
}

void Chess::Init() {
    if (!qvData) qvData = &engine::immortal<ChessData>();
    if (!modConst) modConst = &engine::immortal<ModConst>();
    if (!history) {
        history = &engine::immortal<History>();
        history->setting_flag.fill(1);
        history->setting_flag[static_cast<int>(Setting::CloseAdverts)] = 0;
    }
    InitFont();
    threadRun = std::make_unique<DThreadRun>();
    statConfig = std::make_unique<StatConfig>();
    if (!gameHallConst || !gameHallConst->EnableGameHallMode) createGraphics();
}

void Chess::createGraphics() {
    graphics = std::make_unique<DBufferGraphics>(kBufferSide, kBufferSide);
}

void Chess::appendScreen(std::unique_ptr<Screen> screen) {
    if (!screen) return;
    curScreen = screenList.addElement(std::move(screen));
    curScreen->onAppend();
    engine::EventDispatcher::getInstance()->noteScreenOpened();
}

void Chess::removeScreen(Screen* screen, bool selectTop) {
    // A screen that closes twice must not take a namesake with it.
    if (!screen || removedScreens.contains(screen)) return;
    if (!screenList.contains(screen)) screen = getScreenByID(screen->screenId);
    if (!screen) return;

    removedScreens.addElement(screenList.takeElement(screen));
    screen->onRemove();
    if (paintingScreen == screen) paintingScreen = nullptr;
    if (!curScreen || curScreen == screen)
        curScreen = selectTop ? screenList.elementAt(screenList.size() - 1) : nullptr;
}

void Chess::removeAllScreen() {
    for (int i = screenList.size() - 1; i >= 0; --i) removeScreen(screenList.elementAt(i), false);
}

void Chess::removeAllScreen(ScreenId keepId) {
    for (int i = screenList.size() - 1; i >= 0; --i) {
        Screen* screen = screenList.elementAt(i);
        if (screen && screen->screenId != keepId && screen != curScreen) removeScreen(screen, false);
    }
}

Screen* Chess::getScreenByID(ScreenId id) const {
    const auto found = std::ranges::find(screenList, id, &Screen::screenId);
    return found == screenList.end() ? nullptr : *found;
}

bool Chess::isCoveredAbove(const Screen* screen, const DRect& area) const {
    const auto overlaps = [&area](const Screen* above) {
        const auto* dialog = dynamic_cast<const DialogScreen*>(above);
        if (!dialog) return false;
        const DRect& box = dialog->rect;
        return box.x < area.x + area.width && area.x < box.x + box.width && box.y < area.y + area.height &&
               area.y < box.y + box.height;
    };
    bool above = false;
    for (int i = 0; i < screenList.size(); ++i) {
        const Screen* stacked = screenList.elementAt(i);
        if (above && overlaps(stacked)) return true;
        above = above || stacked == screen;
    }
    return topScreen && topScreen != screen && overlaps(topScreen);
}

bool Chess::isHalted() const {
    return !isPlayAllowed || (!isDataValid && history->game_state == GameState::Battle);
}

void Chess::OnTimer() {
    if (isHalted()) return;
    threadRun->runList();
    removedScreens.removeAllElements();
    if (topScreen) topScreen->onSysTimer();
    if (curScreen) curScreen->onSysTimer();
    if (curScreen) updateCursor();
}

void Chess::updateCursor() {
    enum Shape { kArrow, kHand };
    int x = 0, y = 0;
    ChessGetCurSorPos(x, y);
    const ChessViewTool* view = ChessViewTool::getInstance();
    const bool inside =
        QVControl::contains({0, 0, view->getScreenWidth(), view->getScreenHeight()}, x, y - kCursorLift);
    const bool onMap = curScreen->screenId == ScreenId::Rede || curScreen->screenId == ScreenId::Battle;
    ChessSetCursor(inside && onMap ? kHand : kArrow);
}

void Chess::OnPaint() {
    if (!graphics) return;
    graphics->startFrame();
    for (int i = 0; i < screenList.size(); ++i) {
        paintingScreen = screenList.elementAt(i);
        paintingScreen->onPaint(graphics.get());
    }
    if (topScreen) topScreen->onPaint(graphics.get());
    graphics->postScreen();

    const ChessApplication* application = ChessApplication::getInstance();
    const ChessLayer* layer = application ? application->getChessLayer() : nullptr;
    if (!layer) return;
    const engine::Size size = layer->getContentSize();
    layer->getA()->setTextureRect({{}, size});
    layer->getA()->setContentSize(size);
    layer->getA()->setAnchorPoint({0.5f, 0.5f});
    layer->getA()->setPosition(size.center());
}

void Chess::OnPointerPressed(float x, float y) {
    pressX = x;
    pressY = y;
    heldLong = false;
    if (GuideSController::getInstance()->isShow()) pressMillis = engine::Clock::nowMillis();
    if (offer(topScreen, &Screen::pointerPressed, x, y)) return;
    pointerDown = true;
    dragged = false;
    offer(curScreen, &Screen::pointerPressed, x, y);
    pressDialogueBox();
}

bool Chess::isGuideTap(float x, float y) const {
    return engine::Clock::nowMillis() - pressMillis <= kLongestGuideTapMillis &&
           std::hypot(x - pressX, y - pressY) <= kWidestGuideTap;
}

void Chess::OnPointerReleased(float x, float y) {
    if (GuideSController::getInstance()->isShow() && !isGuideTap(x, y)) return;
    if (offer(topScreen, &Screen::pointerReleased, x, y)) return;
    pointerDown = rightPressed = false;
    // A press that was held long has had its answer, the right press: lifting the finger ends it and picks nothing.
    const bool clicked = !dragged && !std::exchange(heldLong, false);
    if (!offer(curScreen, &Screen::pointerReleased, x, y) && clicked) offer(curScreen, &Screen::pointerClicked, x, y);
    dragged = false;
}

void Chess::OnRPointerPressed(float x, float y) {
    heldLong = true;
    if (offer(topScreen, &Screen::RpointerPressed, x, y)) return;
    rightPressed = true;
    offer(curScreen, &Screen::RpointerPressed, x, y);
    pressDialogueBox();
}

void Chess::OnRPointerReleased(float x, float y) {
    if (offer(topScreen, &Screen::RpointerReleased, x, y)) return;
    rightPressed = false;
    offer(curScreen, &Screen::RpointerReleased, x, y);
    pressDialogueBox();
}

void Chess::OnPointerCancelled() {
    pointerDown = rightPressed = dragged = heldLong = false;
    if (topScreen) topScreen->pointerCancelled();
    if (curScreen) curScreen->pointerCancelled();
}

void Chess::OnPointerDragged(float x, float y) {
    if (!offer(topScreen, &Screen::pointerDragged, x, y)) offer(curScreen, &Screen::pointerDragged, x, y);
}

void Chess::OnPointerPressDragged(float x, float y) {
    if (offer(topScreen, &Screen::pointerPressDragged, x, y)) return;
    dragged = true;
    offer(curScreen, &Screen::pointerPressDragged, x, y);
}

void Chess::OnScrolled(float dx, float dy, float x, float y) {
    if (Screen* screen = topScreen ? topScreen : curScreen) {
        screen->pointerScrolled(dx, dy, static_cast<int>(x), static_cast<int>(y));
    }
}

void Chess::OnKeyDown(int key) {
    if (topScreen && topScreen->onKeyPressed(key)) return;
    if (curScreen && !BattleControler::auto_run) curScreen->onKeyPressed(key);
    // Enter and Space turn the talk's page, as a tap does.
    if (key == kKeyEnter || key == kKeySpace) pressDialogueBox();
}

void Chess::OnKeyUp(int key) {
    if (topScreen && topScreen->onKeyReleased(key)) return;
    if (curScreen && !BattleControler::auto_run) curScreen->onKeyReleased(key);
}

void Chess::OnMsg(std::unique_ptr<Message> message) {
    if (curScreen) curScreen->onMessage(message.get());
}

bool Chess::OnResponse(ScreenResponse* response) {
    Screen* const top = topScreen;
    if (top && top->onResponse(response)) return true;
    Screen* const current = curScreen;
    if (current && current->onResponse(response)) return true;
    for (int i = screenList.size() - 1; i >= 0; --i) {
        Screen* screen = screenList.elementAt(i);
        if (screen && screen != top && screen != current && screen->onResponse(response)) return true;
    }
    return false;
}
