#pragma once

#include "app/ScreenId.h"

/// A hand-drawn screen on the stack.
class Screen {
public:
    virtual ~Screen() = default;
};
