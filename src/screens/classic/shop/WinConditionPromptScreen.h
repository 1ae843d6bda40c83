#pragma once

#include <string>
#include <vector>

#include "screens/classic/shop/PictureDialog.h"

/// The hand-drawn dialog of a battle's conditions. Closing it points out the battle's goal area again.
class WinConditionPromptScreen : public PictureDialog {
public:
    WinConditionPromptScreen(const std::string& text, int tag);

    void onPaint(DBufferGraphics* g) override;
    bool pointerPressed(int x, int y) override;
    bool pointerReleased(int x, int y) override;
    bool pointerPressDragged(int x, int y) override;
    void onMessage(Message* message) override;

private:
    /// Of the unscrolled text, from the dialog's top.
    int lineBottom(int line) const;
    int textBottom() const;
    void showGoalArea();

    ImagePtr m_closeImage = CreateGlobalImageFile("ui/close.png");
    ImagePtr m_closePressImage = CreateGlobalImageFile("ui/close_press.png");
    std::vector<std::string> m_lines;
    int m_lineHeight;
    bool m_scrollable = false;
    int m_pressY = 0;
    int m_scroll = 0;
};
