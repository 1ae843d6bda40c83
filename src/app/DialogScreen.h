#pragma once

#include <string>

#include "app/Screen.h"
#include "graphics/QVImage.h"

/// A titled box over the screens below. The main menu bar is hidden while it is open.
class DialogScreen : public Screen {
public:
    explicit DialogScreen(ScreenId id);

    void onRemove() override;
    void onPaint(DBufferGraphics* graphics) override;
    bool pointerPressed(int x, int y) override;

    void SetTitle(std::string text);
    /// Keeps the size.
    void center();
    void DrawTitle(DBufferGraphics* graphics);

    DRect rect;
    bool drawBackground = true;

protected:
    ImagePtr bgImage;
    ImagePtr titleLeftImage;
    ImagePtr titleMidImage;
    ImagePtr titleRightImage;
    bool hasTitle = false;
    std::string title;
};
