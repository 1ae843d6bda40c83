/*
 * Passes the engine's frames, touches, wheel, mouse moves and keys on to Chess, and shows the
 * frame buffer that Chess paints as a sprite. Points are turned from world to buffer coordinates
 * before they reach the handlers. A touch arms two timers, a long press that becomes a right press
 * in update and a frame count that opens a logo screen in draw; a drag, a release or a cancel
 * disarms both. Keys go either to the stacked views or to the hand-drawn screens, with Back
 * following an order of its own. The graphics must exist before init runs.
 */
#include "app/ChessLayer.h"

#include <json/value.h>

#include <algorithm>
#include <cmath>

#include "app/Chess.h"
#include "app/ChessApplication.h"
#include "app/DialogScreen.h"
#include "app/JavaBridge.h"
#include "core/ChessFile.h"
#include "data/ChessData.h"
#include "graphics/DBufferGraphics.h"
#include "graphics/controls/GameKey.h"
#include "net/KQDa.h"
#include "pay/QDSupport.h"
#include "platform/engine/Director.h"
#include "platform/engine/input/EventDispatcher.h"
#include "screens/classic/missions/MissionSystem.h"
#include "state/History.h"
#include "ui/account/title/LogoNew.h"
#include "ui/account/title/LogoScreen.h"
#include "ui/account/title/SeeLogoScreen.h"
#include "ui/battle/GuideController.h"
#include "ui/battle/GuideRController.h"
#include "ui/battle/GuideSController.h"
#include "ui/common/KeyBackController.h"
#include "ui/common/Popup.h"
#include "ui/common/WaitingView.h"
#include "ui/events/world_boss/WorldBossController.h"

using engine::EventDispatcher;
using engine::KeyCode;
using engine::Touch;
using engine::Vec2;

namespace {

// Counted in drawn frames, not in time: at 60 frames a second it is about 233 seconds.
constexpr int kLogoFrames = 13'999;
// In buffer pixels, for each axis by itself. A finger that strays less than this still counts as
// held still.
constexpr float kDragThreshold = 20;
/// How far a notch of the mouse wheel moves what a drag moves, in the buffer's pixels.
constexpr float kPixelsPerNotch = 40;
constexpr int kAgeReportSeconds = 60;
constexpr float kOnlineReportSeconds = 300;

/// True in the frame in which it runs out.
bool countDown(int& frames) {
    // The first test keeps an idle 0 from going negative. A count of 2 becomes 1 and gives false,
    // 1 becomes 0 and gives true, and 0 stays 0 and gives false.
    return frames > 0 && --frames == 0;
}

bool isAnyGuideShown() {
    return GuideController::getInstance()->isShow() || GuideRController::getInstance()->isShow() ||
           GuideSController::getInstance()->isShow();
}

// Both shift keys become one. Digits are passed by number, which relies on the engine and the game
// using the same codes for 1 to 9. Anything unmatched becomes kKeyOther. Back has no case here, as
// onKeyPressed sends kKeyBack itself.
GameKey gameKeyOf(KeyCode key) {
    if (key == KeyCode::LeftShift || key == KeyCode::RightShift) return kKeyShift;
    if (key == KeyCode::Enter) return kKeyEnter;
    if (key == KeyCode::Up) return kKeyUp;
    if (key == KeyCode::Down) return kKeyDown;
    if (const int code = static_cast<int>(key); code >= kKeyDigit1 && code <= kKeyDigit9) return GameKey(code);
    // These game codes are characters, so keyOf can turn each into the engine's key for the
    // comparison.
    for (const GameKey known : {kKeySpace, kKeyH, kKeyL, kKeyM, kKeyS}) {
        if (key == engine::keyOf(static_cast<char>(known))) return known;
    }
    return kKeyOther;
}

void openChannelQuitDialog() {
    Json::Value command;
    command["name"] = "startSDKQuitGame";
    qvPlatformCall(command.toStyledString());
}

}  // namespace

// The custom listeners are registered with the shared dispatcher, so they have to be taken off
// there by hand.
ChessLayer::~ChessLayer() {
    removeEvent();
}

bool ChessLayer::init() {
    if (!Layer::init()) return false;
    regEvent();
    scheduleUpdate();

    Node* background =
        ChessApplication::getInstance()->getSceneBySelf()->getChildByName(ChessApplication::kBackgroundLayerName);
    auto* backdrop = engine::Sprite::create("rBg.png");
    // The backdrop is optional: without the named background node or the picture, init carries on
    // and still succeeds.
    if (background && backdrop) {
        backdrop->setContentSize(engine::Director::getInstance()->getDesignResolutionSize());
        backdrop->setAnchorPoint({0, 0});
        background->addChild(backdrop);
    }

    // Shows the texture of the graphics directly, so what OnPaint draws there appears without
    // another sprite being made.
    bufferSprite = engine::Sprite::createWithTexture(Chess::getInstance()->getGraphics()->getTexture());
    bufferSprite->setPosition(getContentSize().center());
    addChild(bufferSprite);

    auto* keys = engine::KeyboardListener::create();
    keys->onKeyPressed = [this](KeyCode key, engine::Event&) { onKeyPressed(key); };
    keys->onKeyReleased = [this](KeyCode key, engine::Event&) { onKeyReleased(key); };
    addEventListener(keys);
    return true;
}

void ChessLayer::regEvent() {
    EventDispatcher* dispatcher = EventDispatcher::getInstance();
    customListeners.emplace_back(dispatcher->addCustomEventListener(analytics::kEventName, KQDa::procCustomEvent));
    customListeners.emplace_back(dispatcher->addCustomEventListener(
        "EVENT_GET_VAR_6000", [](engine::EventCustom*) { WorldBossController::getInstance()->procVar6000(); }));
}

// Clearing the list makes a second call harmless, as when the destructor follows an earlier
// removal.
void ChessLayer::removeEvent() {
    for (const auto& listener : customListeners) EventDispatcher::getInstance()->removeEventListener(listener);
    customListeners.clear();
}

// Takes off the old touch and mouse listeners before making new ones, so switching on twice leaves
// one of each and not two that would report every touch double. The keyboard listener from init
// stays in place, but falls silent with the dispatcher.
void ChessLayer::setTouchEnabled(bool on) {
    if (touchListener) removeEventListener(touchListener);
    touchListener = on ? engine::TouchListener::create() : nullptr;
    if (touchListener) {
        touchListener->setSwallowTouches(true);
        touchListener->onTouchBegan = [this](Touch& touch) { return onTouchBegan(worldToBuffer(touch.location)); };
        touchListener->onTouchMoved = [this](Touch& touch) { onTouchMoved(worldToBuffer(touch.location)); };
        touchListener->onTouchEnded = [this](Touch& touch) { onTouchEnded(worldToBuffer(touch.location)); };
        touchListener->onTouchCancelled = [this](Touch&) { onTouchCancelled(); };
        touchListener->onWheel = [this](const engine::MouseEvent& wheel) {
            // As far as a finger would be drawn: away from the player is downwards on the screen.
            const Vec2 point = worldToBuffer(wheel.location);
            // With scroll.y at 1 the vertical distance is 40, and with scroll.x at 1 the
            // horizontal one is -40.
            Chess::getInstance()->OnScrolled(-wheel.scroll.x * kPixelsPerNotch, wheel.scroll.y * kPixelsPerNotch,
                                             point.x, point.y);
            return true;
        };
        addEventListener(touchListener);
    }
    if (mouseListener) removeEventListener(mouseListener);
    mouseListener = on ? engine::MouseListener::create() : nullptr;
    if (mouseListener) {
        mouseListener->onMouseDown = [this](engine::MouseEvent& event) {
            if (event.button != engine::MouseButton::None) ++mouseButtonsHeld;
        };
        mouseListener->onMouseUp = [this](engine::MouseEvent& event) {
            // Stops at 0, because a release can arrive for a button that went down before this
            // listener existed. A count of -1 would make the next press look like no button held,
            // and the drag would pass for a hover.
            if (event.button != engine::MouseButton::None) mouseButtonsHeld = std::max(mouseButtonsHeld - 1, 0);
        };
        mouseListener->onMouseMove = [this](engine::MouseEvent& event) {
            if (mouseButtonsHeld == 0) onMouseMoved(worldToBuffer(event.location));
        };
        addEventListener(mouseListener);
    }
    EventDispatcher::getInstance()->setEnabled(on);
}

// Reads the dispatcher and not the listeners, so it also tells when the dispatcher was switched
// elsewhere.
bool ChessLayer::isTouchEnabled() const {
    return EventDispatcher::getInstance()->isEnabled();
}

// The engine's y grows upwards and the buffer's downwards, so y is flipped within the layer's
// height: at a height of 640, a local y of 600 becomes 40. bufferToWorld does the reverse.
Vec2 ChessLayer::worldToBuffer(Vec2 worldPoint) const {
    const Vec2 local = convertToNodeSpace(worldPoint);
    return {local.x, getContentSize().height - local.y};
}

Vec2 ChessLayer::bufferToWorld(Vec2 point) const {
    return convertToWorldSpace({point.x, getContentSize().height - point.y});
}

void ChessLayer::update(float dt) {
    Chess* chess = Chess::getInstance();
    chess->OnTimer();
    MissionSystem::getInstance()->update(dt);
    // Sends at most one right press for each touch, at the point where the finger went down. The
    // flag is cleared before the guide is checked, so a press held under that guide is used up and
    // not sent once the guide closes.
    if (rightPressDue && press.isLong()) {
        rightPressDue = false;
        if (!GuideSController::getInstance()->isShow()) chess->OnRPointerPressed(touchStart.x, touchStart.y);
    }
    reportOnlineTime(dt);
}

// Keeps two clocks on one sum of frame times. The age report falls due in seconds that divide by
// 60, and the online report once the sum reaches 300, which starts it again from 0.
void ChessLayer::reportOnlineTime(float dt) {
    onlineSeconds += dt;
    const int second = static_cast<int>(onlineSeconds);
    // Many frames share one whole second, so the last reported second is remembered to report it
    // just once. Its start of -1 lets second 0 report too.
    if (second % kAgeReportSeconds == 0 && second != lastAgeReportSecond) {
        qvData->channelAgeOnline();
        lastAgeReportSecond = second;
    }
    if (onlineSeconds >= kOnlineReportSeconds) {
        onlineSeconds = 0;
        qvData->getReportOnline();
    }
}

void ChessLayer::draw(engine::Renderer& /*renderer*/, const engine::Transform& /*toWorld*/) {
    Chess* chess = Chess::getInstance();
    // While the game is halted nothing is painted, and the count to the logo stands still as well.
    if (chess->isHalted()) return;
    if (countDown(framesToLogo)) chess->open<SeeLogoScreen>();
    chess->OnPaint();
}

// Arms the long press and the logo count, and keeps the starting point that onTouchMoved measures
// from.
bool ChessLayer::onTouchBegan(Vec2 point) {
    press.begin();
    rightPressDue = true;
    framesToLogo = kLogoFrames;
    Chess::getInstance()->OnPointerPressed(point.x, point.y);
    touchStart = point;
    return true;
}

// Compares with where the touch began, not with the last move. From (100, 100), a move to (119,
// 90) is ignored, while (120, 100) is a drag. A finger that returns to within 20 pixels of its
// start sends no drags while it is there.
void ChessLayer::onTouchMoved(Vec2 point) {
    const float x = std::trunc(point.x), y = std::trunc(point.y);
    if (std::abs(touchStart.x - x) < kDragThreshold && std::abs(touchStart.y - y) < kDragThreshold) return;
    rightPressDue = false;
    framesToLogo = 0;
    // A guide holds back only the drag itself; the long press and the logo count are already off
    // by now.
    if (!isAnyGuideShown()) Chess::getInstance()->OnPointerPressDragged(x, y);
}

// Both timers are switched off before the release is passed on; otherwise update could still send
// a right press after the finger has gone.
void ChessLayer::onTouchEnded(Vec2 point) {
    rightPressDue = false;
    framesToLogo = 0;
    Chess::getInstance()->OnPointerReleased(point.x, point.y);
}

void ChessLayer::onTouchCancelled() {
    rightPressDue = false;
    framesToLogo = 0;
    Chess::getInstance()->OnPointerCancelled();
}

void ChessLayer::onMouseMoved(Vec2 point) const {
    // The hand-drawn screens hear the hover where they would hear a touch: not beneath a newer screen, nor while a
    // guide leads the hand.
    if (isAnyGuideShown() || Popup::newestShowing() != nullptr) return;
    Chess::getInstance()->OnPointerDragged(std::trunc(point.x), std::trunc(point.y));
}

// A press is dropped while the game waits. Keys other than Back reach the hand-drawn screens only
// when no stacked view is listening. Back tries the channel's quit dialog, the views, the
// hand-drawn screens and the package title, in that order.
void ChessLayer::onKeyPressed(KeyCode key) {
    if (WaitingView::getInstance()->isWaiting()) return;
    Chess* chess = Chess::getInstance();
    KeyBackController* views = KeyBackController::getInstance();
    const bool viewsListen = views->viewControllerSize() != 0 && chess->isDataValid && chess->isPlayAllowed;
    // The order of the tests matters, as popBackViewController acts on the views: it must run only
    // for Back and only while they listen.
    const bool viewTook = viewsListen && key == KeyCode::Back && views->popBackViewController();

    if (key != KeyCode::Back) {
        if (!viewsListen) chess->OnKeyDown(gameKeyOf(key));
    } else if (QDSupport::getInstance()->getNetSDK()) {
        openChannelQuitDialog();
    } else if (viewTook) {
        return;
    } else if (handDrawnHearBack()) {
        // No channel here shows a quit dialog of its own: the hand-drawn screens hear Back. The newest of their
        // dialogs closes, a battle's list closes, and the title and the field ask whether to leave, as a channel
        // would.
        chess->OnKeyDown(kKeyBack);
    } else if (const LogoNew* title = LogoNew::current(); title && Popup::newestShowing() == title) {
        // The package title leaves Back to the channel's quit dialog; the game asks in its place.
        Screen::askToLeave();
    }
}

bool ChessLayer::handDrawnHearBack() {
    if (history->inBattle()) return true;
    // Outside a battle, the newest hand-drawn dialog hears Back, such as the title's help, and so does the hand-drawn
    // title, unless a newer screen stands over them. The story has no close of its own: its scenes, the trials among
    // them, are left by their own buttons.
    const Chess* chess = Chess::getInstance();
    if (!chess->isDataValid || !chess->isPlayAllowed || Popup::newestShowing() != nullptr) return false;
    // The top screen goes before the current one. If there is neither, the casts of a null pointer
    // give null and the answer is false.
    const Screen* newest = chess->getTopScreen() ? chess->getTopScreen() : chess->getCurScreen();
    return dynamic_cast<const DialogScreen*>(newest) || dynamic_cast<const LogoScreen*>(newest);
}

// Releases are not held back by listening views, so a key pressed before a view opened is still
// let go in the game. Keys without a code of their own are dropped here, though their press is
// sent as kKeyOther.
void ChessLayer::onKeyReleased(KeyCode key) {
    if (WaitingView::getInstance()->isWaiting()) return;
    if (const GameKey code = gameKeyOf(key); code != kKeyOther) Chess::getInstance()->OnKeyUp(code);
}
