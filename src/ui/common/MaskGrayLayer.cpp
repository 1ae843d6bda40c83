/*
 * Fills the visible area with a tint and claims touches through a listener of its own.
 */
#include "ui/common/MaskGrayLayer.h"

#include "ui/common/ScreenTools.h"

MaskGrayLayer::MaskGrayLayer(engine::Color4B tint) : LayerColor(tint), listener_(engine::TouchListener::create()) {
    setContentSize(visibleSize());
    listener_->setSwallowTouches(true);
    // A claimed touch is swallowed; with no condition set, each one is claimed.
    listener_->onTouchBegan = [this](engine::Touch&) { return !passes_ || !passes_(); };
    addEventListener(listener_);
}
