#pragma once

#include "app/Screen.h"
#include "graphics/QVImage.h"

/// The logo in the middle of the screen, until a touch.
class SeeLogoScreen : public Screen {
public:
    SeeLogoScreen() : Screen(ScreenId::SeeLogo) {}

    void onPaint(DBufferGraphics* graphics) override;
    bool pointerPressed(int x, int y) override;

private:
    ImagePtr picture = CreateGlobalImage("seelogo");
};
