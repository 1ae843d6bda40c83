#pragma once

/// The name of the menus' event (`online::postUiEvent`) that the pay gifts' words and goods have come from the service:
/// a screen that showed a gift without them fills it again.
inline constexpr const char* kPayGiftsArrived = "pay_gifts_arrived";
