#pragma once

#include "../art/Manifest.h"

namespace bake {

inline constexpr int kSampleRate = 22050;

/// Plays every layer's notes on the instrument it names and mixes them into mono samples.
std::vector<std::int16_t> synthesise(const std::vector<Layer>& layers);

}  // namespace bake
