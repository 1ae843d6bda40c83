/*
 * Gives screens their common means of scaling, placing, animating, click handling and sound. A
 * layout comes in through `dropIn` and goes out through `liftOut`; both stop the layout's running
 * actions first, so the latest call decides where it ends up.
 */
#include "ui/common/ScreenTools.h"

#include <algorithm>

#include "app/ChessApplication.h"
#include "app/Sounds.h"
#include "core/ChessFile.h"
#include "graphics/ChessViewTool.h"
#include "platform/engine/Director.h"
#include "platform/engine/actions/Actions.h"
#include "platform/engine/audio/Audio.h"
#include "platform/engine/scene/Sprite.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Widget.h"
#include "state/History.h"

namespace act = engine::act;

namespace {

// All package listeners are bound under this one tag, which lets a new binding take the place of
// the old.
constexpr int kBinderTag = 1;
constexpr float kDropSeconds = 0.6f, kDropPeriod = 0.5f, kLiftSeconds = 0.1f;
constexpr float kPressedZoom = -0.1f;

}  // namespace

engine::Size visibleSize() {
    return engine::Director::getInstance()->getVisibleSize();
}

// With a visible height of 1280 and a game height of 640 this gives 2. A game height of zero gives
// 1 instead of a division by zero.
float gameScreenScale() {
    const float game = ChessViewTool::getInstance()->getScreenSize().height;
    return game > 0 ? visibleSize().height / game : 1;
}

// A layout of 900 by 400 on a screen of 640 by 480 gets the smaller of 0.71 and 1.2, so 0.71. The
// scale is set from the unscaled size, so calling again does not shrink it further. A layout
// without a size keeps its scale.
void fitToScreen(engine::Node* layout) {
    const engine::Size room = visibleSize(), own = layout->getContentSize();
    if (own.width <= 0 || own.height <= 0) return;
    layout->setScale(std::min({1.0f, room.width / own.width, room.height / own.height}));
}

engine::Node* mainScene() {
    const ChessApplication* application = ChessApplication::getInstance();
    // An application that has no scene also falls through to the running one.
    if (application && application->getSceneBySelf()) return application->getSceneBySelf();
    return engine::Director::getInstance()->getRunningScene();
}

// Without a running scene the node is not added, and the caller is not told.
void addToRunningScene(engine::Node* node, int zOrder) {
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene()) scene->addChild(node, zOrder);
}

// The sound plays even when `action` is empty.
void bindClick(widgets::Widget* widget, std::function<void()> action) {
    bindSilentClick(widget, [action = std::move(action)] {
        playClickSound();
        if (action) action();
    });
}

void bindSilentClick(widgets::Widget* widget, std::function<void()> action) {
    if (!widget) return;
    // The generic parameter takes whatever event argument either kind of widget passes, so one
    // handler serves both.
    auto handler = [action = std::move(action)](auto&&) {
        // The action may bind the widget anew, which destroys this handler.
        if (const std::function<void()> running = action) running();
    };
    if (widget->isPackaged()) return widget->addClickListener(std::move(handler), kBinderTag);
    // A plain widget must accept touches before it can report a click.
    widget->setTouchEnabled(true);
    widget->addClickEventListener(std::move(handler));
}

void givePressFeedback(widgets::Button* button) {
    button->setPressedActionEnabled(true);
    button->setZoomScale(kPressedZoom);
}

void playUiEffect(const std::string& file) {
    // Stays silent while there is no `history`, since the setting is read from it.
    if (history && history->setting_flag[static_cast<int>(Setting::Sound)] != 0) engine::Audio::playEffect(file);
}

void playPanelSound(bool opening) {
    playUiEffect(opening ? "Shop_Open.mp3" : "Shop_Close.mp3");
}

void dropIn(engine::Node* layout) {
    dropInSilently(layout);
    playPanelSound(true);
}

void dropInSilently(engine::Node* layout) {
    const engine::Size screen = visibleSize();
    // A lift or drop still under way would go on moving the layout. A lift stopped here never
    // calls its `done`.
    layout->stopAllActions();
    layout->setAnchorPoint(engine::anchor::kCenter);
    // The layout's middle starts one layout height above the top edge: at 300 high on a screen of
    // 640 it starts at 940, with its lower edge at 790, out of sight.
    layout->setPosition(screen.width / 2, screen.height + layout->getContentSize().height);
    layout->runAction(act::ease(engine::Ease::ElasticOut, act::moveTo(kDropSeconds, screen.center()), kDropPeriod));
}

void liftOut(engine::Node* layout, std::function<void()> done) {
    layout->stopAllActions();
    // `done` is the last step of the sequence, so it may remove the layout without cutting the
    // movement short.
    layout->runAction(act::sequence({act::moveBy(kLiftSeconds, {0, visibleSize().height}), act::call([done] {
                                         if (done) done();
                                     })}));
    playPanelSound(false);
}

engine::Sprite* createSharedSprite(const std::string& name) {
    engine::Sprite* sprite = engine::Sprite::create();
    sprite->setTexture(ChessFile::getResourcePath(name, false, kGlobalResource));
    return sprite;
}
