#pragma once

#include "app/Screen.h"
#include "ui/account/title/PictureSet.h"

/// The first entry of the bulletin board, hand-drawn. It leads to the hand-drawn title.
class NoticeScreen : public Screen {
public:
    NoticeScreen();

    void onPaint(DBufferGraphics* graphics) override;
    void onMessage(Message* message) override;

private:
    void close();

    PictureSet pictures;
    bool ticked = false;
};
