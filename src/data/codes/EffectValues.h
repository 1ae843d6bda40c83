#pragma once

#include "data/codes/Effect.h"

/// The number of values that an effect of a type reads from its `special_effe`, for the types that refuse a row with
/// another number; zero for the others, which read what they are given and take a missing value as 0.
constexpr int valuesRead(Effect type) {
    return type == Effect::StealAbility ? 10 : 0;
}
