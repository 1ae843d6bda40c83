#pragma once

#include <filesystem>
#include <string_view>

namespace support {

/// A folder laid out as the baked `variant`'s content, whose hall modules are smaller: each of their bitmaps of more
/// than a byte a pixel, but the smallest, is one of the same width and height, a byte a pixel of one grey and the
/// colour key where the picture had it, and each of their larger PNGs is one of the same size, grey over its own alpha,
/// each sealed again where it was sealed; their outline fonts are one of a few hundred KB without the Chinese
/// script, their pixel fonts keep only their Latin glyphs, and their sounds a tenth of a second of theirs; every other
/// file is the variant's own. The checks of an install read each picture whole and the game starts and marches on it,
/// while its package is some 33 MB where the whole one's is 98: for the tests of the hall's updates where the module's
/// size is not what they check. Made once per run under a lock, and again after the variant is baked anew.
std::filesystem::path smallModuleContent(std::string_view variant);

}  // namespace support
