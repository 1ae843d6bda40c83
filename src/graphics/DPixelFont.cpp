#include "graphics/DPixelFont.h"

#include <algorithm>
#include <array>
#include <fstream>

#include "core/Arithmetic.h"
#include "core/ChessFile.h"
#include "core/DMemoryReader.h"
#include "core/TextUtils.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/engine/system/Log.h"

namespace {

constexpr int kTagBytes = 8;
constexpr int kNameBytes = 32;
constexpr int kTableEntryBytes = 4;
/// The tag, the name, then height, width, a reserved word and the count of glyphs.
constexpr int kHeaderBytes = kTagBytes + kNameBytes + 4 * 4;

struct FontSlots {
    std::array<DPixelFont, kFontSlotCount> slots;
};

std::array<DPixelFont, kFontSlotCount>& fonts() {
    return engine::immortal<FontSlots>().slots;
}

}  // namespace

struct DPixelFont::DiskFile {
    std::ifstream in;
    std::int64_t bitmapStart = 0;

    /// Nothing when the file no longer gives the bytes.
    std::optional<std::string> read(std::int64_t offset, int size) {
        std::string bytes(static_cast<std::size_t>(size), '\0');
        in.clear();
        if (in.seekg(bitmapStart + offset) && in.read(bytes.data(), size)) return bytes;
        return std::nullopt;
    }
};

bool DPixelFont::loadGlobalFile(std::string_view path) {
    // Read a glyph at a time, not whole nor mapped: of the megabytes of the larger fonts a game shows only a few
    // hundred glyphs, and a mapping holds every page that lies near one of them.
    const std::string found =
        engine::FileUtils::fullPathForFilename(ChessFile::getResourcePath(path, false, kGlobalResource));
    if (found.empty()) return false;
    auto disk = std::make_shared<DiskFile>();
    disk->in.open(found, std::ios::binary | std::ios::ate);
    const std::int64_t size = disk->in ? static_cast<std::int64_t>(disk->in.tellg()) : -1;
    if (size <= 0) return false;

    // The header and, as far as the file holds it, the table that its count announces.
    std::string start(static_cast<std::size_t>(std::min<std::int64_t>(size, kHeaderBytes)), '\0');
    disk->in.seekg(0);
    disk->in.read(start.data(), static_cast<std::streamsize>(start.size()));
    if (start.size() == kHeaderBytes) {
        const std::int64_t count = bytesToInt(start, kHeaderBytes - 4);
        if (count > 0 && count <= (size - kHeaderBytes) / kTableEntryBytes) {
            start.resize(kHeaderBytes + count * kTableEntryBytes);
            disk->in.read(start.data() + kHeaderBytes, count * kTableEntryBytes);
        }
    }
    if (!disk->in) return false;
    disk->bitmapStart = static_cast<std::int64_t>(start.size());
    const std::int64_t bitmapBytes = size - disk->bitmapStart;
    return parse(std::make_shared<const std::string>(std::move(start)), std::move(disk), bitmapBytes);
}

bool DPixelFont::parse(std::string_view file) {
    return parse(std::make_shared<const std::string>(file), nullptr, 0);
}

bool DPixelFont::parse(std::shared_ptr<const std::string> owner, std::shared_ptr<DiskFile> disk,
                       std::int64_t diskBitmapBytes) {
    file_ = std::move(owner);
    disk_ = std::move(disk);
    glyphs_ = std::make_shared<Glyphs>();
    table_ = bitmaps_ = {};
    bitmapBytes_ = 0;
    count_ = 0;
    const std::string_view file = *file_;
    DMemoryReader reader(file);
    std::string_view bytes;
    if (!reader.trySkip(kTagBytes) || !reader.tryReadBytes(bytes, kNameBytes)) return false;
    name = bytes.substr(0, bytes.find('\0'));

    int count = 0;
    if (!reader.tryRead(height) || !reader.tryRead(width) || !reader.tryRead(reserved) || !reader.tryRead(count)) {
        return false;
    }
    const std::int64_t past = disk_ ? diskBitmapBytes : 0;
    if (count > (reader.remaining() + past) / kTableEntryBytes) return false;

    count_ = std::max(count, 0);
    reader.tryReadBytes(table_, count_ * kTableEntryBytes);
    bitmaps_ = file.substr(reader.getIndex());
    bitmapBytes_ = disk_ ? past : static_cast<std::int64_t>(bitmaps_.size());
    // Checked now, so that a font cut short is refused as it loads.
    return readGlyphs(nullptr);
}

bool DPixelFont::readGlyphs(Glyphs* into) const {
    DMemoryReader table(table_);
    std::int64_t offset = 0;
    bool whole = true;
    for (int i = 0; i < count_; ++i) {
        GlyphItem glyph;
        table.tryRead(glyph.code);
        table.tryRead(glyph.width);
        // From the first bitmap that the file cuts short on, glyphs keep their widths and draw nothing.
        const int size = saturatingCast<int>(std::int64_t{height} * glyph.bytesPerRow());
        whole = whole && size >= 0 && offset + size <= bitmapBytes_;
        if (into) {
            if (whole && !disk_) glyph.bitmap = bitmaps_.substr(offset, size);
            if (disk_) into->offsets.push_back(whole ? offset : -1);
            into->items.push_back(glyph);
        }
        if (whole) offset += size;
    }
    return whole;
}

const DPixelFont::GlyphItem* DPixelFont::findGlyphItem(char16_t code) const {
    std::call_once(glyphs_->laidOut, [this] {
        glyphs_->items.reserve(count_);
        readGlyphs(glyphs_.get());
    });
    const std::vector<GlyphItem>& glyphs = glyphs_->items;
    const auto found = std::ranges::lower_bound(glyphs, code, {}, &GlyphItem::code);
    if (found == glyphs.end() || found->code != code) return nullptr;
    return disk_ ? readBitmap(found - glyphs.begin()) : &*found;
}

const DPixelFont::GlyphItem* DPixelFont::readBitmap(std::size_t index) const {
    const std::lock_guard lock(glyphs_->reading);
    GlyphItem& glyph = glyphs_->items[index];
    const std::int64_t offset = glyphs_->offsets[index];
    const int size = height * glyph.bytesPerRow();
    if (!glyph.bitmap.empty() || offset < 0 || size <= 0) return &glyph;
    // A file that no longer reads leaves the glyph blank, as a file cut short does.
    if (std::optional<std::string> bytes = disk_->read(offset, size))
        glyph.bitmap = glyphs_->read.emplace_back(std::move(*bytes));
    return &glyph;
}

void InitFont() {
    for (const auto& [slot, number] : kFontFiles) {
        const std::string path = ChessSprintf("fonts/kq%d.bin", number);
        fonts()[slot] = {};
        if (!fonts()[slot].loadGlobalFile(path)) engine::log::warn("cannot load the font {}", path);
    }
}

const DPixelFont* GUI_GetPixelFont(int slot) {
    return slot >= 0 && slot < kFontSlotCount ? &fonts()[slot] : nullptr;
}
