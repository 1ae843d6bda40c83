#pragma once

#include "app/Screen.h"
#include "ui/account/title/PictureSet.h"

/// Asks for a rating after a victory, and goes on to the story.
class CommentScreen : public Screen {
public:
    CommentScreen();

    void onPaint(DBufferGraphics* graphics) override;
    void onMessage(Message* message) override;

private:
    void addButton(int id, const char* picture, int x, int y);

    PictureSet pictures;
};
