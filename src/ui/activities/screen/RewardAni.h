#pragma once

#include "platform/engine/base/Geometry.h"

namespace engine {
class Node;
}
namespace widgets {
class Widget;
}

/// A reward item shown over a parent: a copy of the item layout (children "Image_icon", "Text_itemNum" and
/// "Text_icon_name") filled with the goods of an item row, placed at the point.
class RewardAni {
public:
    RewardAni(int goodsRow, int count, engine::Vec2 position, const widgets::Widget* itemLayout, engine::Node* parent);
};
