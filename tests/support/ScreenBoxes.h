#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "platform/engine/scene/Node.h"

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

}  // namespace support
