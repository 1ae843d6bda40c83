#pragma once

#include <string>

#include "platform/engine/scene/Layer.h"

namespace engine {
class Label;
}

/// The ticker: a line of text that crosses a box near the top of the screen a number of times.
class Marquee : public engine::Layer {
public:
    static Marquee* getInstance();
    bool init() override;

    /// Nothing moves until it is shown.
    void setDetail(const std::string& text, int count);
    /// Hiding drops the passes that are left.
    void show(bool visible);

private:
    void placeBox();
    void marqueeAction();
    float getActionTime(float charactersPerSecond) const;

    engine::Node* boxSprite = nullptr;
    engine::Label* label = nullptr;
    int repeatCount = 0;
};
