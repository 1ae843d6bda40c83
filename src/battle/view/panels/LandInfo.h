#pragma once

#include "graphics/DPoint.h"
#include "graphics/QVImage.h"
#include "graphics/controls/QVControl.h"

/// The terrain box of a cell. It sends its id on a long press, or when it has shown long enough.
class LandInfo : public QVControl {
public:
    LandInfo(int cellX, int cellY, int messageId);

    bool RpointerPressed(int x, int y) override;
    void onPaint(DBufferGraphics* graphics) override;

private:
    void captureCell(const DBufferGraphics& graphics);

    DPoint cell;
    ImagePtr cellImage;  ///< the cell as it was first seen
    ImagePtr frameImage;
    int paints = 0;
};
