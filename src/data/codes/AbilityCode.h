#pragma once

/// The five abilities by index. The tables list them in another order: attack, defence, intelligence.
namespace AbilityIndex {
enum Value : int {
    Power = 0,         ///< "atk", attack.
    Intelligence = 1,  ///< "ints", spirit.
    Defence = 2,       ///< "def".
    Burst = 3,         ///< "burst", explosion.
    Fortune = 4,       ///< "fortune", morale.
    Movement = 5,      ///< Only as a kind of range effect.
};
inline constexpr int kCount = 5;
}  // namespace AbilityIndex

/// How special effects and scripts name an ability.
namespace AbilityCode {
enum Value : int {
    Power = 951,
    Intelligence = 952,
    Defence = 953,
    Burst = 954,
    Fortune = 955,
    Movement = 956,
    Hp = 957,
    Mp = 958,
    All = 959,
};

constexpr int fromIndex(int index) {
    return Power + index;
}

constexpr int toIndex(int code) {
    return code - Power;
}

constexpr bool matches(int code, int index) {
    return code == fromIndex(index) || code == All;
}
}  // namespace AbilityCode
