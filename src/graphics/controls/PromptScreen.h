#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/DialogScreen.h"

/// A message with an OK button, which sends the result code to the parent. Too tall for the screen, it scrolls.
class PromptScreen : public DialogScreen {
public:
    PromptScreen(std::string_view text, Screen* parentScreen, int code);

    void onPaint(DBufferGraphics* graphics) override;
    bool pointerPressed(int x, int y) override;
    bool pointerReleased(int x, int y) override;
    bool pointerPressDragged(int x, int y) override;
    void onMessage(Message* message) override;

    int getScrollOffset() const { return scrollOffset; }

private:
    void GenerateStrList(std::string_view text);
    void InitButtonGroup();
    int lineBottom(int line) const;
    int textBottom() const;

    Screen* parent;
    int resultCode;
    ImagePtr icon = CreateGlobalImage("icon");
    std::vector<std::string> lines;
    int lineHeight;
    bool scrollable = false;
    int scrollOffset = 0;
    int lastPointerY = 0;
};
