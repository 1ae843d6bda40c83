#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/scene/Node.h"
#include "platform/engine/text/TextLayout.h"
#include "platform/widgets/Text.h"

namespace support {

/// Where a node stands on the screen: its own box through every move and scale of the nodes above it.
inline engine::Rect screenBoxOf(const engine::Node* node) {
    return node->getNodeToWorldTransform().apply(engine::Rect({}, node->getContentSize()));
}

/// Every edge of `inner` lies within `outer`.
inline void expectWithin(const engine::Rect& inner, const engine::Rect& outer, std::string_view name) {
    EXPECT_GE(inner.minX(), outer.minX()) << name;
    EXPECT_LE(inner.maxX(), outer.maxX()) << name;
    EXPECT_GE(inner.minY(), outer.minY()) << name;
    EXPECT_LE(inner.maxY(), outer.maxY()) << name;
}

/// A shade that reaches every edge of a screen of that size, leaving no bare band.
inline void expectCoversScreen(const engine::Rect& shade, engine::Size screen, std::string_view name) {
    expectWithin(engine::Rect({}, screen), shade, name);
}

/// The visible texts below the node that read one of the words.
inline std::vector<const widgets::Text*> textsReading(const engine::Node* node, const std::vector<std::string>& words) {
    std::vector<const widgets::Text*> found;
    if (!node || !node->isVisible()) return found;
    if (const auto* text = dynamic_cast<const widgets::Text*>(node);
        text && std::find(words.begin(), words.end(), text->getText()) != words.end())
        found.push_back(text);
    for (const engine::Node* child : node->getChildren()) {
        const std::vector<const widgets::Text*> below = textsReading(child, words);
        found.insert(found.end(), below.begin(), below.end());
    }
    return found;
}

/// A one-line text whose letters stand smaller than its style says, as a text too long for its box is shrunk.
inline bool isShrunk(const widgets::Text& text) {
    return text.getTextSize().height < engine::TextLayout::of(text.getText(), text.getStyle()).size.height;
}

}  // namespace support
