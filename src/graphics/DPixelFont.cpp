#include "graphics/DPixelFont.h"

#include <algorithm>
#include <array>

#include "core/Arithmetic.h"
#include "core/ChessFile.h"
#include "core/DMemoryReader.h"
#include "core/TextUtils.h"
#include "platform/engine/system/Log.h"
#include "platform/engine/system/MappedFile.h"

namespace {

constexpr int kTagBytes = 8;
constexpr int kNameBytes = 32;
constexpr int kTableEntryBytes = 4;
constexpr std::array<int, kFontSlotCount> kFontNumbers{12, 13, 14, 15, 16, 20, 67, 72};

std::array<DPixelFont, kFontSlotCount>& fonts() {
    static std::array<DPixelFont, kFontSlotCount> slots;
    return slots;
}

}  // namespace

bool DPixelFont::loadGlobalFile(std::string_view path) {
    // Mapped, not read: of the megabytes of the larger fonts a game touches only the glyphs that it shows.
    auto file = engine::MappedFile::open(ChessFile::getResourcePath(path, false, kGlobalResource));
    if (!file) return false;
    const std::string_view bytes = file->bytes();
    return parse(std::move(file), bytes);
}

bool DPixelFont::parse(std::string_view file) {
    auto copy = std::make_shared<const std::string>(file);
    const std::string_view bytes = *copy;
    return parse(std::move(copy), bytes);
}

bool DPixelFont::parse(std::shared_ptr<const void> owner, std::string_view file) {
    file_ = std::move(owner);
    DMemoryReader reader(file);
    std::string_view bytes;
    if (!reader.trySkip(kTagBytes) || !reader.tryReadBytes(bytes, kNameBytes)) return false;
    name = bytes.substr(0, bytes.find('\0'));

    glyphs.clear();
    int count = 0;
    if (!reader.tryRead(height) || !reader.tryRead(width) || !reader.tryRead(reserved) || !reader.tryRead(count)) {
        return false;
    }
    if (count > reader.remaining() / kTableEntryBytes) return false;

    glyphs.resize(std::max(count, 0));
    for (GlyphItem& glyph : glyphs) {
        reader.tryRead(glyph.code);
        reader.tryRead(glyph.width);
    }
    for (GlyphItem& glyph : glyphs) {
        if (!reader.tryReadBytes(bytes, saturatingCast<int>(std::int64_t{height} * glyph.bytesPerRow()))) return false;
        glyph.bitmap = bytes;
    }
    return true;
}

const DPixelFont::GlyphItem* DPixelFont::findGlyphItem(char16_t code) const {
    const auto found = std::ranges::lower_bound(glyphs, code, {}, &GlyphItem::code);
    return found != glyphs.end() && found->code == code ? &*found : nullptr;
}

void InitFont() {
    for (int slot = 0; slot < kFontSlotCount; ++slot) {
        const std::string path = ChessSprintf("fonts/kq%d.bin", kFontNumbers[slot]);
        fonts()[slot] = {};
        if (!fonts()[slot].loadGlobalFile(path)) engine::log::warn("cannot load the font {}", path);
    }
}

const DPixelFont* GUI_GetPixelFont(int slot) {
    return slot >= 0 && slot < kFontSlotCount ? &fonts()[slot] : nullptr;
}
