#pragma once

#include "screens/classic/shop/PictureDialog.h"

/// The merit of a won battle, and the balance.
class MeritoriousSumScreen : public PictureDialog {
public:
    MeritoriousSumScreen();

    void onPaint(DBufferGraphics* g) override;
    void onMessage(Message* message) override;

private:
    ImagePtr closeImage = CreateGlobalImageFile("ui/close.png");
};
