#pragma once

/// Shops, rewards and purchases name goods by gold id. Outside these ranges it stands for an item of the malls.
namespace GoldId {

struct Range {
    int first, last;

    constexpr bool contains(int goldId) const { return goldId >= first && goldId <= last; }
};

/// The first is gold itself.
inline constexpr Range kSpecialItems{100000, 109999};
/// The platform's coins, which pay for goods at a coin a yuan.
inline constexpr int kPlatformCoins = 109995;
inline constexpr Range kAvatars{200001, 219999}, kFrames{220000, 229999};
/// Of the showcase.
inline constexpr Range kScenes{230000, 239999}, kCharacters{240000, 249999};
inline constexpr Range kAppearance{kAvatars.first, kCharacters.last};
inline constexpr Range kBlindBoxes{400000, 429999}, kSelectBoxes{430000, 459999};
inline constexpr Range kBoxes{kBlindBoxes.first, kSelectBoxes.last};

/// Described by a table of its own, not by an item.
constexpr bool isSpecial(int goldId) {
    return kSpecialItems.contains(goldId) || goldId >= kAppearance.first;
}

/// Counted by the game itself when a reward grants it: gold comes, as the other goods, through the mall's row.
constexpr bool isCountedReward(int goldId) {
    return goldId != kSpecialItems.first && isSpecial(goldId);
}

}  // namespace GoldId
