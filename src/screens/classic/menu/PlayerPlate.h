#pragma once

#include <string>
#include <string_view>

namespace widgets {
class Button;
class Widget;
}  // namespace widgets

// The player's head, name and VIP badge, which the layout bars show under the same widget names.
namespace menu {

/// Name, account id and VIP badge.
void showPlayer(widgets::Widget* plate);
/// The chosen avatar and its frame, in a game that has them.
void showPlayerHead(widgets::Widget* plate);

/// The files of the chosen avatar, of its frame and of the ground behind them.
struct HeadPictures {
    std::string avatar, frame, ground;
};
HeadPictures headPictures();

/// A picture name that the service sent, unless it is empty or could lead out of its folder.
std::string pictureName(const std::string& sent, std::string_view fallback);

}  // namespace menu
