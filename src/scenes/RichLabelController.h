#pragma once

#include <string>

namespace engine {
class Node;
}

/// The dialogue box.
class RichLabelController {
public:
    static RichLabelController* getInstance();

    void setInfo(const std::string& text, int control, int kind);
    void addToParent(engine::Node* parent, int zOrder);
    /// Not 0: the box turns its pages by itself.
    void setDelay(int delay);

    bool isShow() const;
    void press();
};
