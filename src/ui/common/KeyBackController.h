#pragma once

#include "platform/engine/input/Events.h"

/// Offers the back key to the open views, newest first.
class KeyBackController {
public:
    static KeyBackController* getInstance();
    int viewControllerSize() const;
    void onKeyboardDown(engine::KeyCode key);
};
