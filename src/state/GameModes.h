#pragma once

#include <cstdint>

/// What the game is showing.
enum class GameState : int32_t {
    None = -1,
    Story = 2,  ///< a story scene, the scene hub or the big map
    Battle = 3,
    StageCleared = 4,  ///< a battle has ended and the next scene is about to start
};

/// The kind of battle being fought. Values not named here are story or challenge battles.
enum class BattleKind : int32_t { None = -1, Ordinary = 0, WorldBoss = 4, Tower = 5, Decisive = 6 };

/// Rows of the weather table.
namespace Weather {
inline constexpr int16_t Clear = 0, Cloudy = 1, Rain = 2, HeavyRain = 3, Snow = 4;
/// Stays until a script or a strategy ends it.
inline constexpr int16_t Eclipse = 5;
}  // namespace Weather

/// The player's settings, numbered as in the settings file.
enum class Setting : int {
    Music = 0,
    Sound = 1,
    HpBars = 2,
    AutoMinimap = 3,
    ManualPaging = 4,  ///< the dialogue box does not turn its pages by itself
    MessageSpeed = 5,  ///< a Speed
    MoveSpeed = 6,     ///< a Speed
    HoldToFastForward = 7,
    CloseAdverts = 8,
    FullScreen = 9,
    BlindBoxDay = 10,            ///< the day in UTC+8, from 1970, on which the next setting was last reset
    OpenBlindBoxesUnasked = 11,  ///< 1: blind boxes open without a question until that day ends
    SavesMigrated = 12,          ///< the predecessor game's saves have been taken over
    ShowSpeed = 13,              ///< a Speed
};

namespace Speed {
inline constexpr int Fast = 0, Medium = 1, Slow = 2;
}

namespace SaveSlot {
inline constexpr int FirstNumbered = 1, LastNumbered = 100;
inline constexpr int Auto = 100;
inline constexpr int PerRound = 101;
/// The scene left for a challenge is saved to this plus its number.
inline constexpr int ChallengeReturn = 200;
/// The game as it stood before a replay began to play.
inline constexpr int Snapshot = 999;

constexpr bool isChallengeReturn(int slot) {
    return slot >= ChallengeReturn && slot != Snapshot;
}
/// Whether the player loads a save of that slot himself: a numbered one, the autosave or the round's. The scene left
/// for a challenge and the game before a replay are put back by the game alone.
constexpr bool isThePlayers(int slot) {
    return slot >= FirstNumbered && slot <= PerRound;
}
}  // namespace SaveSlot

/// Side of a battle-map cell, in pixels.
inline constexpr int kCellSize = 48;
/// Move cost of land that cannot be entered.
inline constexpr int kImpassable = 255;
