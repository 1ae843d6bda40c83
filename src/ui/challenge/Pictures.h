#pragma once

#include <json/value.h>

#include <string>

/// The pictures of the challenge screens. Names that come from the service pass the path check first.
namespace challenge {

inline constexpr const char* kBackground = "MissingDefaults/BattleChallenge/bg_1.png";

/// The group's "stagebg" below `folder`, else that folder's "moren.png".
std::string groupPicture(const std::string& folder, const Json::Value& group);
/// A label's background, else the screen's own.
std::string labelPicture(const std::string& stagebg);

}  // namespace challenge
