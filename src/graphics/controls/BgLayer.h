/*
 * Declares a layer that builds its tiles once, in init.
 */
#pragma once

#include "platform/engine/scene/Layer.h"

/// A tiled backdrop.
class BgLayer : public engine::Layer {
public:
    static BgLayer* create() { return engine::create<BgLayer>(); }
    bool init() override;
};
