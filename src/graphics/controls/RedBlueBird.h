#pragma once

#include "graphics/DPoint.h"
#include "graphics/QVImage.h"
#include "graphics/controls/QVControl.h"

/// The tug-of-war gauge of the story scenes. It walks to the game's value as it is painted, and takes no input.
class RedBlueBird : public QVControl {
public:
    RedBlueBird();

    void onPaint(DBufferGraphics* graphics) override;
    /// -1 until it is first painted.
    int getShownValue() const { return shownValue; }

private:
    void paintBar(DBufferGraphics* graphics) const;

    ImagePtr boxImage;
    ImagePtr redImage = CreateGlobalImage("ui/redbird");
    ImagePtr blueImage = CreateGlobalImage("ui/bluebird");
    DPoint origin;
    int frameCount = 0;
    int shownValue = -1;
};
