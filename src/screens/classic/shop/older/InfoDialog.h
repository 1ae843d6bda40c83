#pragma once

#include "screens/classic/shop/PictureDialog.h"

/// The frame of the item and the gift information. Its button, its icon and a long press all close it.
class InfoDialog : public PictureDialog {
public:
    void onMessage(Message* message) override;
    bool RpointerPressed(int x, int y) override;

protected:
    InfoDialog(ScreenId id, const QVImage* icon);

private:
    ImagePtr closeImage = CreateGlobalImageFile("ui/StoreInfoScreen/end.png");
};
