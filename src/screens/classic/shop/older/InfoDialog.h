#pragma once

#include "screens/classic/shop/PictureDialog.h"

/// The frame of the item and the gift information. Its button, its icon, a long press and Back all close it.
class InfoDialog : public PictureDialog {
public:
    void onMessage(Message* message) override;
    bool RpointerPressed(int x, int y) override;
    bool onKeyPressed(int key) override;

protected:
    InfoDialog(ScreenId id, const QVImage* icon);

private:
    ImagePtr closeImage = CreateGlobalImageFile("ui/StoreInfoScreen/end.png");
};
