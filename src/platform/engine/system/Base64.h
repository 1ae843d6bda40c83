#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/engine/system/FileUtils.h"

namespace engine {

std::string base64Encode(std::span<const uint8_t> bytes);
std::string base64Encode(std::string_view text);

/// Line breaks are passed over; any other foreign character or a cut group gives nothing.
std::optional<Bytes> base64Decode(std::string_view text);

}  // namespace engine
