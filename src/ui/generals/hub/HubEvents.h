#pragma once

/// The events on which the hub of the generals redraws itself. Neither carries anything that it reads.
namespace hub_events {

/// Posted by each screen of the hub as it closes, and by the hub when it shows another general.
inline constexpr const char* kRefreshMain = "REFRESH_MAIN";
/// Posted when a general puts on or takes off a piece.
inline constexpr const char* kCharaEquip = "chara_equip";

void post(const char* name);

}  // namespace hub_events
