#pragma once

#include <array>
#include <string>
#include <vector>

#include "graphics/QVImage.h"
#include "graphics/controls/QVControl.h"

/// One item of a group, which routes to it.
class RadioButton {
public:
    RadioButton(const DRect& area, std::string text);

    void paint(DBufferGraphics* graphics) const;
    bool pointerPressed(int x, int y);
    /// True when the release selects it.
    bool pointerReleased(int x, int y);
    bool pointerDragged(int x, int y);

    enum class Touch { None, Pressed, Hovered };

    DRect rect;
    bool selected = false;
    Touch touch = Touch::None;
    bool whiteText = false;

private:
    std::string caption;
    /// By touch, then by selection.
    std::array<ImagePtr, 6> images;
};

/// Sends its id plus the index of the item that a tap selects.
class RadioButtonGroup : public QVControl {
public:
    RadioButtonGroup(const DRect& area, std::string text, int controlId);

    bool pointerPressed(int x, int y) override;
    bool pointerReleased(int x, int y) override;
    bool pointerDragged(int x, int y) override;
    void onPaint(DBufferGraphics* graphics) override;
    void move(int dx, int dy) override;

    void addButton(const DRect& area, std::string text) { buttons.emplace_back(area, std::move(text)); }
    /// Sends nothing. An index without an item is ignored.
    void setChoisedIndex(int index);
    /// -1 for none.
    int getChoisedIndex() const { return chosenIndex; }
    /// For the items added so far.
    void setstringwhite();

private:
    std::vector<RadioButton> buttons;
    int chosenIndex = -1;
    std::string caption;
};
