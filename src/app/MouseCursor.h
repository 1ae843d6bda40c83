#pragma once

#include "platform/engine/scene/Layer.h"

/// A drawn pointer for platforms with a mouse. Until its layer is made, the other operations do nothing.
class MouseCursor {
public:
    /// The four after the pointer are one arrow, turned clockwise in quarters.
    enum Mode { kPointer, kUp, kRight, kDown, kLeft };

    /// For the caller to add to a scene. It replaces an earlier one.
    static engine::Layer* createMouseLayer();
    static void setPosition(float x, float y);
    static void setMouseSize(engine::Size size);
    /// An unknown mode changes nothing.
    static void setMode(int mode);
    static void setVisible(bool visible);
};
