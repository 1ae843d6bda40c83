#pragma once

#include "app/Screen.h"

/// Stands on the screen stack while the big map shows, and opens it. It draws nothing itself.
class BigMapScreen : public Screen {
public:
    BigMapScreen();

    void onAppend() override {}
    void onPaint(DBufferGraphics* /*graphics*/) override {}
};
