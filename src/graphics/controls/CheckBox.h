/*
 * Declares a check box that owns its pictures and keeps its checked state apart from the passing
 * pressed and hovered states, which affect its painting.
 */
#pragma once

#include <string>

#include "graphics/QVImage.h"
#include "graphics/controls/QVControl.h"

class CheckBox : public QVControl {
public:
    /// Added to the id in its messages.
    enum Event { kUnchecked, kChecked };

    CheckBox(const DRect& area, std::string text, bool isChecked, int controlId);

    bool pointerPressed(int x, int y) override;
    bool pointerReleased(int x, int y) override;
    bool pointerDragged(int x, int y) override;
    void onPaint(DBufferGraphics* graphics) override;

    /// Sends nothing.
    void setChecked(bool isChecked) { checked = isChecked; }
    bool getChecked() const { return checked; }
    // One way: no setter here turns the label black again.
    void setstringwhite() { whiteText = true; }

private:
    std::string label;
    bool checked;
    bool pressed = false;
    bool hovered = false;
    bool whiteText = false;
    // The base layer; pressedBoxImage replaces it during a press, while hoverImage and markImage
    // are drawn over either one.
    ImagePtr boxImage = CreateGlobalImage("ui/Dialog/1");
    ImagePtr markImage = CreateGlobalImage("ui/Dialog/2");
    ImagePtr hoverImage = CreateGlobalImage("ui/Dialog/3");
    ImagePtr pressedBoxImage = CreateGlobalImage("ui/Dialog/4");
};
