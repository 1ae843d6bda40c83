#pragma once

#include <array>

#include "graphics/QVImage.h"
#include "graphics/controls/QVControl.h"
#include "state/Side.h"

/// A small copy of the battle map that slides in at the top right, with a point for each general and the weather.
class MiniMap : public QVControl {
public:
    enum class Slide { Hidden, SlidingIn, SlidingOut, Shown };

    explicit MiniMap(int controlId);

    /// Slides in or out, whichever it is not doing.
    void changeState();

    bool pointerPressed(int x, int y) override;
    bool RpointerPressed(int x, int y) override;
    bool pointerDragged(int x, int y) override { return contains(x, y); }
    void onPaint(DBufferGraphics* graphics) override;
    void handleTimer() override;

    Slide slideState = Slide::Hidden;
    /// The side whose points are drawn last and larger (top side).
    Side drawOrder = Side::None;

private:
    void loadBG();
    void paintPoints(DBufferGraphics* graphics, Side side) const;

    ImagePtr mapImage;
    std::array<ImagePtr, 6> dayIcons, nightIcons;  ///< by weather
    int loadedMap = -1;
};
