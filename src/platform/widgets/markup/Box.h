#pragma once

#include "platform/engine/scene/Node.h"
#include "platform/widgets/markup/Element.h"

namespace widgets {

/// An element on its way to a place on the screen. An unnamed container has no node.
struct Box {
    const Element* element = nullptr;
    engine::Node* node = nullptr;
    std::vector<Box> children;
};

/// Sizes and places the nodes of a tree. `room` is what the root's percentages refer to; `size` overrides its own.
void arrangeBoxes(const Box& root, engine::Size room, const engine::Size* size = nullptr);

}  // namespace widgets
