#pragma once

/// Shops, rewards and purchases name goods by gold id. Outside these ranges it stands for an item of the malls.
namespace GoldId {

struct Range {
    int first, last;

    constexpr bool contains(int goldId) const { return goldId >= first && goldId <= last; }
};

/// The first is gold itself.
inline constexpr Range kSpecialItems{100000, 109999};
inline constexpr int kGold = kSpecialItems.first;
/// What the platform's payments may sell: the mall's items and gold, never a special item, a box or a piece of
/// appearance.
inline constexpr Range kPayable{0, kGold};
/// The platform's coins, which pay for goods at a coin a yuan.
inline constexpr int kPlatformCoins = 109995;
inline constexpr Range kAvatars{200001, 219999}, kFrames{220000, 229999};
/// Of the showcase.
inline constexpr Range kScenes{230000, 239999}, kCharacters{240000, 249999};
inline constexpr Range kAppearance{kAvatars.first, kCharacters.last};
inline constexpr Range kBlindBoxes{400000, 429999}, kSelectBoxes{430000, 459999};
inline constexpr Range kBoxes{kBlindBoxes.first, kSelectBoxes.last};

/// The ids of a kind of appearance that the services deal, each kind's pieces numbered from 1, picture n the nth (the
/// sample's first frame is 220001): the kind's range but its round first id, which the older pictures' lookups read
/// as the kind before it (220000 as an avatar, 240000 as a scene). Every account owns the first of each kind.
constexpr Range dealt(Range kind) {
    return {kind.first % 10000 == 0 ? kind.first + 1 : kind.first, kind.last};
}

/// The tables whose rows a gold id names. A special item's, a box's or a piece of appearance's is a row of the
/// special items or of the services' own lists; any other's is a row of the mall, whose rows the rewards pay, and the
/// shops of the mall's classes ("json_name" of their rows) sell theirs, as the world boss's exchange its own.
inline constexpr const char* kSpecialItemTable = "dic_specialItem";
inline constexpr const char* kMallTable = "dic_goldMall";
inline constexpr const char* kShopsTable = "dic_goldMall_class";

/// Described by a table of its own, not by an item.
constexpr bool isSpecial(int goldId) {
    return kSpecialItems.contains(goldId) || goldId >= kAppearance.first;
}

/// Counted by the game itself when a reward grants it: gold comes, as the other goods, through the mall's row.
constexpr bool isCountedReward(int goldId) {
    return goldId != kSpecialItems.first && isSpecial(goldId);
}

}  // namespace GoldId
