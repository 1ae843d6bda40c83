#pragma once

#include <string>
#include <vector>

#include "screens/classic/shop/PictureDialog.h"

/// The hand-drawn dialog of the historical notes or of the terrains: lines of text that scroll, and a close button.
class CodexNotesScreen : public PictureDialog {
public:
    struct Line {
        std::string text;
        bool heading = false;
    };

    CodexNotesScreen(ScreenId id, const std::string& title, std::vector<Line> lines);

    void onPaint(DBufferGraphics* g) override;
    bool pointerPressed(int x, int y) override;
    bool pointerPressDragged(int x, int y) override;
    bool pointerReleased(int x, int y) override;
    void onMessage(Message* message) override;

private:
    int lastScroll() const;

    ImagePtr closeImage = CreateGlobalImageFile("ui/close.png");
    ImagePtr closePressImage = CreateGlobalImageFile("ui/close_press.png");
    std::string title;
    std::vector<Line> lines;
    int lineHeight;
    int pressY = 0;
    int scroll = 0;
};
