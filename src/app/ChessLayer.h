#pragma once

#include "platform/engine/scene/Layer.h"
#include "platform/engine/scene/Sprite.h"

/// The layer through which frames and touches reach the hand-drawn screens.
class ChessLayer : public engine::Layer {
public:
    /// The sprite that shows the frame buffer.
    engine::Sprite* getA() const;
};
