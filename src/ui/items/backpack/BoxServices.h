#pragma once

#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>

/// What the box screens and the backpack say to each other about boxes: the custom event "EVENT_BLIND_BOX_OPEN", whose
/// user data is an event of one of these names.
namespace boxes {

inline constexpr const char* kEventName = "EVENT_BLIND_BOX_OPEN";
/// The answers to the requests for a box's contents have arrived.
inline constexpr const char* kBlindBoxOpen = "blind_box_open";
inline constexpr const char* kSelectBoxOpen = "select_box_open";
/// A box was opened; the inner event carries the service's answer.
inline constexpr const char* kBoxOpened = "blind_box_opened";

void announce(const char* what, nlohmann::json* answer = nullptr);

/// The goods of an answer, those of one id summed.
std::map<int, int> goodsOf(const nlohmann::json& answer);
/// Puts what an opened box gave into the bag, once, whether or not a screen is there to show it, and tells the screens.
void takeOpenedGoods(const nlohmann::json& answer);

}  // namespace boxes
