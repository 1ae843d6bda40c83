#pragma once

#include <cstdint>

namespace play {

class Player;

/// Makes random inputs, aimed mostly at what is visible. It has a generator of its own, so the game's rolls stay put.
void runMonkey(Player& player, int inputs, uint32_t seed);

}  // namespace play
