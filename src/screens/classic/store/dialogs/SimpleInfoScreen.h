#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/DialogScreen.h"

/// A text with one button that closes it. A text taller than the screen scrolls by dragging.
class SimpleInfoScreen : public DialogScreen {
public:
    /// What the listener, which may be null, is sent on closing. No control reports this number.
    static constexpr int kClosed = -100;

    /// Without `wholeText` every line is drawn in a box of its own.
    SimpleInfoScreen(std::string text, bool wholeText, Screen* listener);
    /// Opens the dialog with words of one paragraph, such as a refusal's, which wrap in its box.
    static void tellWords(std::string words, Screen* listener);

    void onPaint(DBufferGraphics* graphics) override;
    bool pointerPressed(int x, int y) override;
    bool pointerReleased(int x, int y) override;
    bool pointerPressDragged(int x, int y) override;
    void onMessage(Message* message) override;

    const std::string& getText() const { return m_text; }
    int getScroll() const { return m_scroll; }

private:
    static int getStrLineBreakNum(std::string_view text);
    void GenerateStrList(std::string_view text);
    /// Where each line starts below the text's top, as its box wraps it, and how tall the text is.
    void layOutLines();
    /// How far below the text's top the line ends.
    int lineEnd(int line) const;
    void InitButtonGroup();
    int textBottom() const;

    std::string m_text;
    std::vector<std::string> m_lines;
    std::vector<int> m_lineTops;
    int m_textHeight = 0;
    bool m_wholeText;
    Screen* m_listener;
    int m_lineHeight;
    int m_pressY = 0, m_scroll = 0;
    bool m_scrollable = false;
};
