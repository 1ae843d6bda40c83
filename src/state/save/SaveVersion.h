#pragma once

/// Versions of the save format that change more than the presence of a field. A field that was simply added names
/// its version where the record is described.
namespace SaveVersion {

inline constexpr int Current = 1144;

inline constexpr int OwnBattleImages = 1034;    ///< before: a general's battle image comes from the tables
inline constexpr int Eclipse = 1036;            ///< before: the weather ends at snow
inline constexpr int FullBaseAbilities = 1040;  ///< before: base abilities were stored halved
inline constexpr int WideConsumables = 1045;
inline constexpr int WideItemIds = 1057;
inline constexpr int WideAbilities = 1075;
inline constexpr int WideVariables = 1077;
inline constexpr int LastPavrudLayout = 1083;
inline constexpr int GeneralNames = 1095;
inline constexpr int LongForbiddenList = 1098;  ///< before: only the first 30 entries were filled with -1
inline constexpr int WideHp = 1099;             ///< also the two name parts
inline constexpr int WideHpInTomvel = 1098;
inline constexpr int SecondReceivedHalf = 1114;
inline constexpr int ReceivedGoodsMap = 1118;
inline constexpr int Token = 1119;
inline constexpr int VariableMaps = 1119;
inline constexpr int SkinItem = 1123;
inline constexpr int AssetMapped = 1132;
inline constexpr int ConsumableMap = 1132;
inline constexpr int Sparse = 1139;
inline constexpr int Compressed = 1139;
/// Before: a save of the story kept no word of whether it ran on from its list, and a load let the hub rest there.
inline constexpr int StoryGoesOn = 1143;
/// Before: a save named neither its playthrough nor the service's grants that it holds; a load gives the playthrough
/// an id of its own, and the device's records alone tell what it holds.
inline constexpr int GrantsHeld = 1144;

/// One edition went its own way up to version 1083.
bool isPavrudLayout(int version);
/// Whether generals have 64-bit HP and their two name parts; one edition got both a version early.
bool hasWideHp(int version);

}  // namespace SaveVersion
