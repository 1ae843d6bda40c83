#pragma once

#include <string>

inline constexpr const char* kMissingItemImage = "MissingDefaults/Items/item.png";
inline constexpr const char* kMissingFaceImage = "MissingDefaults/Face/face.png";

/// The icon of any reward id, whose range tells its kind; the default icon when there is no such file.
std::string getItemImageString(int id);

/// Kanban: the showcase character and the scene behind it.
std::string getGameKanbanImageString(int id);
/// An avatar or an avatar frame.
std::string getGameHeadImageString(int id);
/// Both are empty for an unknown id.
std::string getSpecailImageString(int goldId);
std::string getGoldMallImageString(int goldId);

/// The path, or the default picture when it names no file.
std::string loadMissedItemImgPath(const std::string& path);
std::string loadMissedFaceImgPath(const std::string& path);
