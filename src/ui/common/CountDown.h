#pragma once

#include <cstdint>
#include <string>

/// What a screen's count-down label says of `seconds` left: "Time left: 74:00:00" while the hours fit the two digits
/// that the labels hold, else the moment it ends, in the services' time, as in "Ends 06/30,23:59".
std::string timeLeftText(std::int64_t seconds);
