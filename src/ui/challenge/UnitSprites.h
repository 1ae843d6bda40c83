#pragma once

namespace widgets {
class Widget;
}
class HistoryActor;

namespace challenge {

/// A seat shows the unit striking over and over; the hero list its first walking picture.
enum class UnitPose { Strike, Still };

/// Loads the general's unit sheets into the game's battle pictures, so that the coming battle finds them, and puts
/// his unit into `holder`, sized by `frame`. Nothing is drawn when no sheet could be loaded.
void putUnitSprite(const HistoryActor& general, UnitPose pose, widgets::Widget* frame, widgets::Widget* holder);

}  // namespace challenge
