#include "support/SmallModule.h"

#include <cstdint>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

#include <fmt/format.h>

#include "core/SecretFile.h"
#include "support/Paths.h"

namespace support {
namespace {

namespace fs = std::filesystem;

/// Bitmaps at least this large are rewritten; the small ones, most of them, are left as they are.
constexpr uintmax_t kLargeBitmap = 64 << 10;
constexpr std::string_view kSealed = "BGT1";

std::string readWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

uint32_t little32(const std::string& bytes, size_t at) {
    return static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8 |
           static_cast<uint8_t>(bytes[at + 2]) << 16 | static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + 3])) << 24;
}

void putLittle(std::string& bytes, size_t at, uint32_t value, int count) {
    for (int i = 0; i < count; ++i) bytes[at + i] = static_cast<char>(value >> (8 * i) & 0xff);
}

/// A bitmap of the picture's width and height, of one grey from a palette of one colour: a byte a pixel where the
/// picture took three or four. None where it is no bitmap with a header of the usual kind, or a byte a pixel already.
std::optional<std::string> smallBitmap(const std::string& picture) {
    if (picture.size() < 54 || !picture.starts_with("BM") || little32(picture, 14) < 40) return std::nullopt;
    const auto width = static_cast<int32_t>(little32(picture, 18)),
               height = static_cast<int32_t>(little32(picture, 22));
    const uint16_t depth = static_cast<uint8_t>(picture[28]) | static_cast<uint8_t>(picture[29]) << 8;
    if (width <= 0 || height == 0 || depth <= 8) return std::nullopt;
    constexpr uint32_t kHeader = 14 + 40 + 4;
    const uint32_t rowBytes = (static_cast<uint32_t>(width) + 3) / 4 * 4;
    const auto rows = static_cast<uint32_t>(height < 0 ? -int64_t{height} : int64_t{height});
    std::string bitmap(kHeader + rowBytes * rows, '\0');
    bitmap[0] = 'B';
    bitmap[1] = 'M';
    putLittle(bitmap, 2, static_cast<uint32_t>(bitmap.size()), 4);
    putLittle(bitmap, 10, kHeader, 4);
    putLittle(bitmap, 14, 40, 4);
    putLittle(bitmap, 18, static_cast<uint32_t>(width), 4);
    putLittle(bitmap, 22, static_cast<uint32_t>(height), 4);
    putLittle(bitmap, 26, 1, 2);  // planes
    putLittle(bitmap, 28, 8, 2);  // bits a pixel
    putLittle(bitmap, 34, rowBytes * rows, 4);
    putLittle(bitmap, 46, 1, 4);  // colours in the palette
    putLittle(bitmap, 54, 0x00808080, 4);
    return bitmap;
}

/// The bitmap made small, sealed again where it came sealed; none where it is left as it is.
std::optional<std::string> smaller(const std::string& bytes) {
    if (!bytes.starts_with(kSealed)) return smallBitmap(bytes);
    SecretFile container;
    const std::optional<std::string> opened = container.decryptData(bytes);
    if (!opened) return std::nullopt;
    const std::optional<std::string> small = smallBitmap(*opened);
    return small ? std::optional(SecretFile().encryptData(*small)) : std::nullopt;
}

/// What tells one bake of the variant from another: each file's path, size and time of change.
std::string bakeOf(const fs::path& content) {
    std::string files;
    for (const auto& entry : fs::recursive_directory_iterator(content))
        if (entry.is_regular_file())
            files += fmt::format("{} {} {}\n", entry.path().lexically_relative(content).generic_string(),
                                 entry.file_size(), entry.last_write_time().time_since_epoch().count());
    return fmt::format("{:016x}", std::hash<std::string>()(files));
}

void make(const fs::path& content, const fs::path& into) {
    // Links to the bake's files, which no test writes; the bitmaps that are rewritten are files of their own.
    fs::copy(content, into, fs::copy_options::recursive | fs::copy_options::create_hard_links);
    for (const auto& entry : fs::recursive_directory_iterator(into / "modules")) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || entry.file_size() < kLargeBitmap ||
            !(name.ends_with(".bmp") || name.ends_with(".BMP")))
            continue;
        const std::optional<std::string> small = smaller(readWhole(entry.path()));
        if (!small) continue;
        fs::remove(entry.path());
        std::ofstream(entry.path(), std::ios::binary | std::ios::trunc) << *small;
    }
}

}  // namespace

fs::path smallModuleContent(std::string_view variant) {
    const fs::path content = contentDir(variant);
    fs::path made;
    sharedFolder(fmt::format("small-module/{}", variant), [&](const fs::path& folder) {
        made = folder / bakeOf(content);
        const fs::path whole = made / ".whole";
        if (fs::exists(whole)) return;
        fs::remove_all(made);
        fs::create_directories(made);
        make(content, made / "content");
        std::ofstream(whole) << "made\n";
        if (!fs::exists(whole)) throw std::runtime_error("cannot make the small module of " + std::string(variant));
    });
    return made / "content";
}

}  // namespace support
