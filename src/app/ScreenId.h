#pragma once

/// What a hand-drawn screen is found by on the stack.
enum class ScreenId : int {
    Armor = 18,
    Buy = 19,
    Sell = 20,
};
