#pragma once

namespace engine {
class Node;
}

/// Draws the node in shades of grey, without its colour and opacity. Null is ignored, here and below.
void addSpriteGray(engine::Node* node);
void removeSpriteGray(engine::Node* node);

/// With every descendant, but for the subtree of the child at `skipIndex`.
void addSpriteGrayAndChild(engine::Node* node, int skipIndex = -1);
void removeSpriteGrayAndChild(engine::Node* node, int skipIndex = -1);
