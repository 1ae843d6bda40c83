#pragma once

#include "app/Screen.h"

/// Stands on the screen stack while the big map shows, and opens it. It draws nothing itself.
class BigMapScreen : public Screen {
public:
    BigMapScreen();

    void onAppend() override {}
    /// Hides the map again.
    void onRemove() override;
    void onPaint(DBufferGraphics* /*graphics*/) override {}
};
