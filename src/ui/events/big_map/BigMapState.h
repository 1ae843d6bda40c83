#pragma once

#include <cstdint>

#include "state/History.h"

/// What the game keeps of the big map, in `History::big_map_pos`.
namespace big_map {

enum Slot { kNextStage = 0, kShown = 1, kActorX = 2, kActorY = 3 };

inline int16_t& kept(Slot slot) {
    return history->big_map_pos[slot];
}

/// Stages from this id on are free scenes, open whenever the map shows.
inline constexpr int kFirstFreeScene = 499;
/// The highest stage that the next-stage button points to: the first free scene is still one.
inline constexpr int kLastNextStage = 499;
inline constexpr int kMusic = 32;

}  // namespace big_map
