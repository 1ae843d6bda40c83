/*
 * Holds its picture from construction on and overrides just painting and pressing, with the rest
 * left to Screen.
 */
#pragma once

#include "app/Screen.h"
#include "graphics/QVImage.h"

/// A to-be-continued notice that any press closes.
class IosToBeContinuedScreen : public Screen {
public:
    IosToBeContinuedScreen() : Screen(ScreenId::IosToBeContinued) {}

    void onPaint(DBufferGraphics* graphics) override;
    bool pointerPressed(int x, int y) override;

private:
    ImagePtr picture = CreateGlobalImage("ios");
};
