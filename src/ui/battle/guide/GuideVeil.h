#pragma once

#include <functional>
#include <vector>

#include "platform/engine/input/EventListener.h"
#include "platform/engine/scene/ClippingNode.h"
#include "platform/engine/scene/Layer.h"
#include "platform/widgets/Button.h"

/// The layer of every tutorial: a dark veil with a hole, a skip button, and the first say on each touch.
class GuideVeil : public engine::Layer {
public:
    static constexpr int kZOrder = 9999;

    /// Where an area of the hand-drawn screens lies on the scene.
    static engine::Rect sceneAreaOf(const engine::Rect& drawn);

    GuideVeil() { setVisible(false); }

    virtual void show(bool visible);
    /// False while hidden.
    bool listenIsSwallowsTouches() const { return touchListener && touchListener->isSwallowTouches(); }

    /// Lays a node over the veil until `clearObjects`.
    void addObject(engine::Node* node);
    /// Cuts the hole and brings the veil back.
    void setStencil(engine::Node* node);
    void cutHole(const engine::Rect& area);
    /// Lifts the veil too.
    void clearObjects();
    bool isVeiled() const;
    /// The last one cut, in the scene.
    engine::Rect getHole() const;

protected:
    void addVeil();
    void addSkipButton(std::function<void()> onSkip);
    void placeSkipButton();

    /// Whether the touch that begins at `touchStart` also goes to what lies beneath.
    virtual bool letsThrough() = 0;
    virtual void onTouchMoved(engine::Vec2 /*point*/) {}
    virtual void onTouchEnded(engine::Vec2 point) = 0;

    engine::Ref<engine::ClippingNode> clipNode;
    engine::Ref<widgets::Button> skipButton;
    engine::Ref<engine::TouchListener> touchListener;
    engine::Vec2 touchStart;

private:
    std::vector<engine::Ref<engine::Node>> objects;
};
