#pragma once

#include <string>

namespace engine {
class Sprite;
}
namespace widgets {
class Widget;
}
class HistoryGood;

/// The item's picture, or the one that the player chose for it.
std::string ownedItemPicture(const HistoryGood& good);
/// Plays an item's "item_effect" on the sprite again and again; 0 hides the sprite.
void showItemEffect(engine::Sprite* sprite, int effect);
/// Fills a copy of the equipment row with an item that has a record.
void fillEquipmentRow(widgets::Widget* row, HistoryGood& good);
