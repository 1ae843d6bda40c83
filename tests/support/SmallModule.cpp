#include "support/SmallModule.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/SecretFile.h"
#include "graphics/Pixel.h"
#include "graphics/QVImage.h"
#include "platform/engine/render/Image.h"
#include "support/Paths.h"

namespace support {
namespace {

namespace fs = std::filesystem;

/// Pictures at least this large are rewritten; the small ones, most of them, are left as they are.
constexpr uintmax_t kLargeBitmap = 4 << 10, kLargePng = 8 << 10;
constexpr std::string_view kSealed = "BGT1";
/// Which way of making a small module the folder holds, beside the bake that it was made of: a module made another way
/// is made again.
constexpr std::string_view kMadeAs = "keyed-grey-latin-short";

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

/// A bitmap of the picture's width and height, a byte a pixel from a palette of two colours: one grey, and the colour
/// key where the picture had it, so that what the game draws of it keeps its shape. A byte a pixel where the picture
/// took two, three or four. None where it is no bitmap that the game reads, or a byte a pixel already.
std::optional<std::string> smallBitmap(const std::string& picture) {
    if (picture.size() < 54 || !picture.starts_with("BM") || little32(picture, 14) < 40) return std::nullopt;
    const auto width = static_cast<int32_t>(little32(picture, 18)),
               height = static_cast<int32_t>(little32(picture, 22));
    const uint16_t depth = static_cast<uint8_t>(picture[28]) | static_cast<uint8_t>(picture[29]) << 8;
    if (width <= 0 || height == 0 || depth <= 8) return std::nullopt;
    const ImagePtr decoded = QVImage::DecodeBMP32(picture);
    if (!decoded) return std::nullopt;
    constexpr uint32_t kHeader = 14 + 40 + 2 * 4;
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
    putLittle(bitmap, 46, 2, 4);  // colours in the palette
    putLittle(bitmap, 54, 0x00808080, 4);
    putLittle(bitmap, 58, 0x00ff00ff, 4);
    // The rows lie in the file's order, as the picture's did: the decoded picture's first row is the top one.
    const bool topDown = height < 0;
    for (uint32_t y = 0; y < rows; ++y) {
        const Pixel* line = decoded->row(static_cast<int>(topDown ? y : rows - 1 - y));
        char* into = bitmap.data() + kHeader + size_t{y} * rowBytes;
        for (int32_t x = 0; x < width; ++x) into[x] = QVImage::isBMPTransparent(line[x]) ? 1 : 0;
    }
    return bitmap;
}

/// A PNG of the picture's width and height, one grey where it shows and its own alpha, which a deflated PNG holds
/// in a few bytes a row. None where it does not decode.
std::optional<std::string> smallPng(const std::string& picture, const fs::path& beside) {
    std::optional<engine::Image> decoded = engine::Image::decode(picture.data(), picture.size());
    if (!decoded) return std::nullopt;
    for (size_t at = 0; at + 4 <= decoded->pixels.size(); at += 4) {
        decoded->pixels[at] = decoded->pixels[at + 1] = decoded->pixels[at + 2] = 0x80;
        if (!decoded->hasAlpha) decoded->pixels[at + 3] = 0xff;
    }
    const fs::path written = beside.string() + ".small.png";
    if (!decoded->savePng(written.string())) return std::nullopt;
    std::string small = readWhole(written);
    fs::remove(written);
    return small.size() < picture.size() ? std::optional(std::move(small)) : std::nullopt;
}

/// The picture made small, sealed again where it came sealed; none where it is left as it is.
std::optional<std::string> smaller(const fs::path& path, const std::string& bytes) {
    const std::string name = path.filename().string();
    const bool png = name.ends_with(".png") || name.ends_with(".PNG");
    const auto small = [&](const std::string& picture) { return png ? smallPng(picture, path) : smallBitmap(picture); };
    if (!bytes.starts_with(kSealed)) return small(bytes);
    SecretFile container;
    const std::optional<std::string> opened = container.decryptData(bytes);
    if (!opened) return std::nullopt;
    const std::optional<std::string> made = small(*opened);
    return made ? std::optional(SecretFile().encryptData(*made)) : std::nullopt;
}

/// An outline font of a few hundred KB that the bake's machine has: the module's own, of every script, is 5 MB a copy.
constexpr const char* kSmallOutlineFont = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf";
/// The pixel fonts keep their glyphs below this code, Latin and its dashes and bullets: the Chinese ones are the most
/// of their MB, and the module's texts are English.
constexpr char16_t kPastTheKeptGlyphs = u'\u2100';

/// The pixel font with only the glyphs that it keeps, its table and their bitmaps in their order; none where it does
/// not read as one.
std::optional<std::string> smallPixelFont(const std::string& font) {
    // The tag, the name, the height, the width, a word unused and the count, then a code and a width a glyph.
    constexpr size_t kHeader = 8 + 32 + 4 * 4, kEntry = 4;
    if (font.size() < kHeader || !font.starts_with("QVPF")) return std::nullopt;
    const uint32_t height = little32(font, kHeader - 16), count = little32(font, kHeader - 4);
    if (count > (font.size() - kHeader) / kEntry) return std::nullopt;
    std::string table, bitmaps;
    size_t bitmap = kHeader + size_t{count} * kEntry;
    for (uint32_t glyph = 0; glyph < count; ++glyph) {
        const size_t entry = kHeader + size_t{glyph} * kEntry;
        const auto code =
            static_cast<char16_t>(static_cast<uint8_t>(font[entry]) | static_cast<uint8_t>(font[entry + 1]) << 8);
        const uint32_t width = static_cast<uint8_t>(font[entry + 2]) | static_cast<uint8_t>(font[entry + 3]) << 8;
        const size_t bytes = size_t{height} * ((width + 7) / 8);
        if (bitmap + bytes > font.size()) return std::nullopt;
        if (code < kPastTheKeptGlyphs) {
            table += font.substr(entry, kEntry);
            bitmaps += font.substr(bitmap, bytes);
        }
        bitmap += bytes;
    }
    std::string small = font.substr(0, kHeader) + table + bitmaps;
    putLittle(small, kHeader - 4, static_cast<uint32_t>(table.size() / kEntry), 4);
    return small;
}

/// The sounds keep this much of their samples at most, a tenth of a second or so: the game plays them, and no test
/// listens to how long.
constexpr uint32_t kKeptSoundBytes = 4096;

/// The sound with its chunks up to its samples as they are, and the first of its samples alone; none where it does not
/// read as one, or is short already.
std::optional<std::string> shortSound(const std::string& sound) {
    if (sound.size() < 12 || !sound.starts_with("RIFF") || sound.compare(8, 4, "WAVE") != 0) return std::nullopt;
    uint32_t blockAlign = 1;
    for (size_t at = 12; at + 8 <= sound.size();) {
        const uint32_t length = little32(sound, at + 4);
        if (sound.compare(at, 4, "fmt ") == 0 && length >= 16 && at + 22 <= sound.size())
            blockAlign =
                std::max<uint32_t>(1, static_cast<uint8_t>(sound[at + 20]) | static_cast<uint8_t>(sound[at + 21]) << 8);
        if (sound.compare(at, 4, "data") != 0) {
            at += 8 + size_t{length} + (length & 1);
            continue;
        }
        const uint32_t kept = kKeptSoundBytes / blockAlign * blockAlign;
        if (length <= kept || at + 8 + kept > sound.size()) return std::nullopt;
        std::string small = sound.substr(0, at + 8 + kept);
        putLittle(small, at + 4, kept, 4);
        putLittle(small, 4, static_cast<uint32_t>(small.size() - 8), 4);
        return small;
    }
    return std::nullopt;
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
    // Links to the bake's files, which no test writes; the pictures that are rewritten are files of their own.
    fs::copy(content, into, fs::copy_options::recursive | fs::copy_options::create_hard_links);
    std::vector<fs::path> pictures, fonts, sounds;
    for (const auto& entry : fs::recursive_directory_iterator(into / "modules")) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name.ends_with(".wav")) sounds.push_back(entry.path());
        if (entry.is_regular_file() && (name.ends_with(".TTF") || name.ends_with(".ttf") ||
                                        (name.ends_with(".bin") && entry.path().parent_path().filename() == "fonts")))
            fonts.push_back(entry.path());
        const bool bitmap = name.ends_with(".bmp") || name.ends_with(".BMP"),
                   png = name.ends_with(".png") || name.ends_with(".PNG");
        if (entry.is_regular_file() &&
            ((bitmap && entry.file_size() >= kLargeBitmap) || (png && entry.file_size() >= kLargePng)))
            pictures.push_back(entry.path());
    }
    for (const fs::path& picture : pictures) {
        const std::optional<std::string> small = smaller(picture, readWhole(picture));
        if (!small) continue;
        fs::remove(picture);
        std::ofstream(picture, std::ios::binary | std::ios::trunc) << *small;
    }
    for (const fs::path& sound : sounds) {
        const std::optional<std::string> small = shortSound(readWhole(sound));
        if (!small) continue;
        fs::remove(sound);
        std::ofstream(sound, std::ios::binary | std::ios::trunc) << *small;
    }
    for (const fs::path& font : fonts) {
        const std::optional<std::string> small =
            font.extension() == ".bin" ? smallPixelFont(readWhole(font)) : readWhole(kSmallOutlineFont);
        if (!small || small->empty()) continue;
        fs::remove(font);
        std::ofstream(font, std::ios::binary | std::ios::trunc) << *small;
    }
}

}  // namespace

fs::path smallModuleContent(std::string_view variant) {
    const fs::path content = contentDir(variant);
    fs::path made;
    sharedFolder(fmt::format("small-module/{}", variant), [&](const fs::path& folder) {
        made = folder / fmt::format("{}-{}", bakeOf(content), kMadeAs);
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
