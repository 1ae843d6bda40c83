#pragma once

#include <string_view>

#include "graphics/controls/QVControl.h"

/// The hand-drawn dialogue box.
class RichLabel : public QVControl {
public:
    RichLabel(std::string_view text, int controlId, int style);

    /// Not 0: the box turns its pages by itself.
    void setDelay(int delay);
};
