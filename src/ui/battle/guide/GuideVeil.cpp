/*
 * Darkens the scene except for one hole and decides, touch by touch, whether what lies beneath
 * gets the touch as well. `show(true)` builds only the touch listener; a subclass then calls
 * `addVeil`, and the hole can be cut from then on. The listener writes `touchStart` and hands the
 * touch to the subclass through `letsThrough`, `onTouchMoved` and `onTouchEnded`.
 */
#include "ui/battle/guide/GuideVeil.h"

#include "app/ChessApplication.h"
#include "app/ChessLayer.h"
#include "platform/engine/scene/Sprite.h"
#include "ui/common/ScreenTools.h"

// The drawn screens count y downwards and the scene upwards, so the drawn bottom edge becomes the
// low corner. Without a layer, an area from y 10 to 40 on a scene 640 high starts at 640 - 40 =
// 600.
engine::Rect GuideVeil::sceneAreaOf(const engine::Rect& drawn) {
    const ChessApplication* application = ChessApplication::getInstance();
    const ChessLayer* layer = application ? application->getChessLayer() : nullptr;
    if (!layer) return {{drawn.minX(), visibleSize().height - drawn.maxY()}, drawn.size};
    const engine::Vec2 low = layer->bufferToWorld({drawn.minX(), drawn.maxY()});
    const engine::Vec2 high = layer->bufferToWorld({drawn.maxX(), drawn.minY()});
    return {low, {high.x - low.x, high.y - low.y}};
}

void GuideVeil::show(bool visible) {
    setVisible(visible);
    // The old listener goes first in either case, so showing twice never leaves two of them
    // registered.
    if (touchListener) {
        touchListener->setSwallowTouches(false);
        removeEventListener(touchListener);
        touchListener.reset();
    }
    if (!visible) return;

    touchListener = engine::TouchListener::create();
    touchListener->setSwallowTouches(true);
    touchListener->onTouchBegan = [this](engine::Touch& touch) {
        touchStart = touch.location;
        // `touchStart` has to be set before this call, because `letsThrough` judges that point.
        const bool through = letsThrough();
        if (touchListener) touchListener->setSwallowTouches(!through);
        return true;
    };
    touchListener->onTouchMoved = [this](engine::Touch& touch) { onTouchMoved(touch.location); };
    touchListener->onTouchEnded = [this](engine::Touch& touch) { onTouchEnded(touch.location); };
    addEventListener(touchListener);
}

void GuideVeil::addVeil() {
    constexpr engine::Color4B kVeilColor{20, 20, 20, 150};
    constexpr float kStencilThreshold = 0.05f;
    clipNode = engine::ClippingNode::create();
    clipNode->setInverted(true);
    clipNode->setAlphaThreshold(kStencilThreshold);
    clipNode->addChild(engine::LayerColor::create(kVeilColor, visibleSize().width, visibleSize().height));
    addChild(clipNode);
}

void GuideVeil::addSkipButton(std::function<void()> onSkip) {
    skipButton = widgets::Button::create("Guide/tiaoguo.png");
    skipButton->setName("guideSkip");
    skipButton->setAnchorPoint(engine::anchor::kCenter);
    bindSilentClick(skipButton, std::move(onSkip));
    addChild(skipButton);
    placeSkipButton();
}

void GuideVeil::placeSkipButton() {
    constexpr engine::Vec2 kFromCenter{150, 150};
    skipButton->setPosition(visibleSize().center() + kFromCenter);
}

void GuideVeil::addObject(engine::Node* node) {
    objects.emplace_back(node);
    addChild(node);
}

void GuideVeil::setStencil(engine::Node* node) {
    if (!clipNode) return;
    clipNode->setStencil(node);
    clipNode->setVisible(true);
}

// The sprite is anchored at its bottom left, so its bounding box, which `getHole` returns, starts
// at the area's origin.
void GuideVeil::cutHole(const engine::Rect& area) {
    engine::Node* stencil = createSharedSprite("fog.png");
    stencil->setAnchorPoint(engine::anchor::kBottomLeft);
    stencil->setContentSize(area.size);
    stencil->setPosition(area.origin);
    setStencil(stencil);
}

// The stencil itself stays, so `getHole` still answers with the last hole while `isVeiled` turns
// false.
void GuideVeil::clearObjects() {
    for (engine::Node* node : objects)
        if (node) node->removeFromParentAndCleanup();
    objects.clear();
    if (clipNode) clipNode->setVisible(false);
}

bool GuideVeil::isVeiled() const {
    return clipNode && clipNode->isVisible() && clipNode->getStencil();
}

engine::Rect GuideVeil::getHole() const {
    return clipNode && clipNode->getStencil() ? clipNode->getStencil()->getBoundingBox() : engine::Rect();
}
