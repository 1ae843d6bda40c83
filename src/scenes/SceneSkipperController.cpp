/*
 * Keeps one layer under the app's scene with three parts: a panel that catches touches, a skip
 * button, and a black picture over the whole view. A press on the button starts a skip, which
 * zeroes the hub's countdown, holds back touches and fades to black; skipEnd sets the countdown to
 * 1, fades back and then frees the touches. The `skipping` flag works without the layer, so a skip
 * can start and end before the layer exists.
 */
#include "scenes/SceneSkipperController.h"

#include "app/ChessApplication.h"
#include "platform/engine/Director.h"
#include "platform/engine/actions/Actions.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/scene/Layer.h"
#include "platform/engine/system/Log.h"
#include "platform/widgets/Widgets.h"
#include "scenes/RedeScreen.h"

namespace {

constexpr int kZOrder = 80;
constexpr float kFadeSeconds = 0.2f, kButtonScale = 0.34f;

void setHubCountdown(int ticks) {
    if (RedeScreen* hub = RedeScreen::find()) hub->countdown = ticks;
}

}  // namespace

SceneSkipperController* SceneSkipperController::getInstance() {
    SceneSkipperController& instance = engine::immortal<SceneSkipperController>();
    // `layer` stays null when init finds no app or no scene, so a later call tries again.
    if (!instance.layer) instance.init();
    return &instance;
}

void SceneSkipperController::init() {
    const ChessApplication* app = ChessApplication::getInstance();
    if (!app || !app->getSceneBySelf()) return;

    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    layer = engine::create<engine::Layer>();
    layer->retain();  // for the whole run
    app->getSceneBySelf()->addChild(layer, kZOrder);

    touchBlocker = widgets::Panel::create();
    touchBlocker->addClickEventListener([](widgets::Widget*) { engine::log::debug("Touch held back by the skip"); });
    blackCover = widgets::ImageView::create("blackback.jpg");
    blackCover->setOpacity(0);
    for (widgets::Widget* cover : {touchBlocker, blackCover}) {
        cover->setContentSize(visible);
        cover->setAnchorPoint(engine::anchor::kCenter);
        cover->setPosition(visible.center());
    }

    skipButton = widgets::Button::create("skipscene.png");
    skipButton->setName("skipScene");
    skipButton->setScale(kButtonScale);
    skipButton->setAnchorPoint(engine::anchor::kCenter);
    skipButton->setPosition(visible.width - 90, visible.height - 50);
    skipButton->setVisible(false);
    skipButton->addClickEventListener([this](widgets::Widget*) { skipStart(); });

    for (widgets::Widget* part : {touchBlocker, skipButton, blackCover}) layer->addChild(part);
}

void SceneSkipperController::skipStart() {
    setHubCountdown(0);
    skipping = true;
    if (!layer) return;
    touchBlocker->setTouchEnabled(true);
    skipButton->setVisible(false);
    blackCover->runAction(engine::act::fadeTo(kFadeSeconds, 255));
}

void SceneSkipperController::skipEnd() {
    using namespace engine::act;
    // Without this check a stray call would set the hub's countdown to 1 with no skip to end.
    if (!skipping) return;
    setHubCountdown(1);
    skipping = false;
    if (!layer) return;
    // A skip can end within the 0.2 seconds of its fade to black, and the old fade would then pull
    // the opacity against the new one.
    blackCover->stopAllActions();
    // Touches stay held back until the fade is over, not just until it starts.
    blackCover->runAction(sequence({fadeTo(kFadeSeconds, 0), call([this] { touchBlocker->setTouchEnabled(false); })}));
}

void SceneSkipperController::showSkipSceneButton(bool shown) {
    if (skipButton) skipButton->setVisible(shown);
}

void SceneSkipperController::show(bool shown) {
    if (layer) layer->setVisible(shown);
}
