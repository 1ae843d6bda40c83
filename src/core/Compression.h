#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// The level of every block the game stores.
inline constexpr int kSaveCompressionLevel = 1;

/// Five LZMA property bytes, then the raw stream with no end marker; the caller stores the original size.
/// Nothing when the stream would be longer than the input.
std::optional<std::string> z7CompressData(std::string_view data, int level = kSaveCompressionLevel);

/// At most `expectedSize` bytes of the block. Nothing for a damaged block or a negative size; the warning then names
/// `source`, the file or copy that the block came from.
std::optional<std::string> z7DecompressData(std::string_view block, std::int64_t expectedSize,
                                            std::string_view source = {});

std::optional<std::string> zlibCompressData(std::string_view data, int level);
std::optional<std::string> zlibDecompressData(std::string_view stream);
