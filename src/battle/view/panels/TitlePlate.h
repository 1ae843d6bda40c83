#pragma once

/// The plate that heads a battle, with the battle's name and the round counter after it. The plate's picture is
/// `kPlateWidth` wide; the bake measures a stage's name against it.
namespace title_plate {

inline constexpr int kMargin = 10, kTitleX = 5, kRoundX = kMargin + 125;
/// The least room between the end of a long battle title and the round counter that follows it.
inline constexpr int kTitleGap = 12;
/// The room of the counter's word and its frame, besides the numbers, in each style of the battle's information.
inline constexpr int kCounterRoom = 180, kStyleRoom[] = {45, 90};
inline constexpr float kTitlePoints = 18, kRoundPoints = 16;
inline constexpr int kPlateWidth = 360;

}  // namespace title_plate
