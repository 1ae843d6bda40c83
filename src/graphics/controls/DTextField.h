#pragma once

#include "platform/engine/input/Events.h"
#include "platform/engine/text/TextField.h"

/// A one-line input for a name. It has no listener of its own: its owner passes the touches on.
class DTextField : public engine::TextField {
public:
    static DTextField* create(std::string placeholder, std::string fontName, float fontSize);

    bool onTouchBegan(const engine::Touch& touch);
    /// A tap opens the keyboard inside the field and closes it outside.
    void onTouchEnded(const engine::Touch& touch);

    /// The touchable area, measured from the anchor point.
    engine::Rect getRect() const;
    void setDesignedSize(engine::Size size) { designedSize = size; }
    engine::Size getDesignedSize() const { return designedSize; }
    bool isInTextField(const engine::Touch& touch) const;

    void openIME() { attachWithIME(); }
    void closeIME() { detachWithIME(); }

    /// In bytes.
    void setLimitNum(int bytes) { limit = bytes; }
    int getLimitNum() const { return limit; }

private:
    bool accepts(std::string_view typed) const;

    engine::Vec2 touchStart;
    engine::Size designedSize;
    int limit = 16;
};
