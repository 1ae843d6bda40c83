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
    glyphs_ = std::make_shared<Glyphs>();
    table_ = bitmaps_ = {};
    count_ = 0;
    DMemoryReader reader(file);
    std::string_view bytes;
    if (!reader.trySkip(kTagBytes) || !reader.tryReadBytes(bytes, kNameBytes)) return false;
    name = bytes.substr(0, bytes.find('\0'));

    int count = 0;
    if (!reader.tryRead(height) || !reader.tryRead(width) || !reader.tryRead(reserved) || !reader.tryRead(count)) {
        return false;
    }
    if (count > reader.remaining() / kTableEntryBytes) return false;

    count_ = std::max(count, 0);
    reader.tryReadBytes(table_, count_ * kTableEntryBytes);
    bitmaps_ = file.substr(reader.getIndex());
    // Checked now, so that a font cut short is refused as it loads.
    return readGlyphs(nullptr);
}

bool DPixelFont::readGlyphs(std::vector<GlyphItem>* into) const {
    DMemoryReader table(table_), bitmaps(bitmaps_);
    bool whole = true;
    for (int i = 0; i < count_; ++i) {
        GlyphItem glyph;
        table.tryRead(glyph.code);
        table.tryRead(glyph.width);
        // From the first bitmap that the file cuts short on, glyphs keep their widths and draw nothing.
        whole = whole &&
                bitmaps.tryReadBytes(glyph.bitmap, saturatingCast<int>(std::int64_t{height} * glyph.bytesPerRow()));
        if (!whole) glyph.bitmap = {};
        if (into) into->push_back(glyph);
    }
    return whole;
}

const DPixelFont::GlyphItem* DPixelFont::findGlyphItem(char16_t code) const {
    std::call_once(glyphs_->laidOut, [this] {
        glyphs_->items.reserve(count_);
        readGlyphs(&glyphs_->items);
    });
    const std::vector<GlyphItem>& glyphs = glyphs_->items;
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
