#pragma once

#include <functional>

#include "platform/engine/input/EventListener.h"
#include "platform/engine/scene/Layer.h"

/// Goes directly beneath a popup: it covers the visible area and swallows every touch, shown or not, until its touches
/// are disabled.
class MaskGrayLayer : public engine::LayerColor {
public:
    static constexpr engine::Color4B kLight{20, 20, 20, 100}, kDark{20, 20, 20, 200};

    explicit MaskGrayLayer(engine::Color4B tint = kLight);
    static MaskGrayLayer* create(engine::Color4B tint = kLight) { return engine::create<MaskGrayLayer>(tint); }

    void setTouchEnabled(bool enabled) { listener_->setEnabled(enabled); }
    bool isTouchEnabled() const { return listener_->isEnabled(); }
    /// While the condition holds when a touch begins, the touch goes on to what lies beneath.
    void passTouchesWhile(std::function<bool()> condition) { passes_ = std::move(condition); }

private:
    engine::Ref<engine::TouchListener> listener_;
    std::function<bool()> passes_;
};
