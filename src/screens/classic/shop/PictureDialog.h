#pragma once

#include <string_view>

#include "app/DialogScreen.h"
#include "graphics/DPoint.h"

/// A centred dialog that is as large as its background picture.
class PictureDialog : public DialogScreen {
public:
    /// The background and the controls.
    void onPaint(DBufferGraphics* g) override;

protected:
    PictureDialog(ScreenId id, std::string_view backgroundFile);

    /// A point of the dialog, on the screen.
    DPoint at(int x, int y) const { return {rect.x + x, rect.y + y}; }
    void close() { removeScreen(this, true); }

    ImagePtr background;
};
