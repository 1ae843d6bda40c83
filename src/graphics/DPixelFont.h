#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "core/InPlace.h"

/// A 1-bit bitmap font with one height and a width for each glyph.
class DPixelFont {
public:
    struct GlyphItem {
        char16_t code = 0;
        std::uint16_t width = 0;
        /// Rows from the top, each of whole bytes; bit 7 is the leftmost pixel.
        std::string_view bitmap;

        int bytesPerRow() const { return (width + 7) / 8; }
    };

    /// Both keep what they read before a failure.
    bool loadGlobalFile(std::string_view path);
    bool parse(std::string_view file);

    const GlyphItem* findGlyphItem(char16_t code) const;

    std::string name;
    int height = 0;
    /// The advance of a character that has no glyph.
    int width = 0;
    int reserved = 0;

private:
    /// A font file on the disk, whose bitmaps are read a glyph at a time when they are first shown.
    struct DiskFile;
    /// In ascending code order; laid out from the file when first looked up in, since a game shows few of its fonts.
    struct Glyphs {
        std::once_flag laidOut;
        std::vector<GlyphItem> items;
        /// For a font on the disk: where each glyph's bitmap lies among the bitmaps, -1 where the file cuts it short;
        /// and the bitmaps read so far, which the items' views show.
        std::vector<std::int64_t> offsets;
        std::deque<std::string> read;
        std::mutex reading;
    };

    bool parse(std::shared_ptr<const std::string> owner, std::shared_ptr<DiskFile> disk, std::int64_t diskBitmapBytes);
    /// Reads the table of codes and widths and places the bitmaps; false where the file ends too soon.
    bool readGlyphs(Glyphs* into) const;
    const GlyphItem* readBitmap(std::size_t index) const;

    /// The file from its start to the end of its table, or the whole file when it was handed over in memory.
    std::shared_ptr<const std::string> file_;
    std::shared_ptr<DiskFile> disk_;
    /// The table, and the bitmaps after it when they are in memory.
    std::string_view table_, bitmaps_;
    std::int64_t bitmapBytes_ = 0;
    int count_ = 0;
    std::shared_ptr<Glyphs> glyphs_ = std::make_shared<Glyphs>();
};

/// The slots, named after their files.
enum FontSlot : int { kFont12, kFont13, kFont14, kFont15, kFont16, kFont20, kFont67, kFont72, kFontSlotCount };

/// Each slot's file, fonts/kqN.bin, by its number; `assets/shared/fonts/game.fonts` bakes it.
struct FontFile {
    FontSlot slot;
    int number;
};
inline constexpr FontFile kFontFiles[] = {{kFont12, 12}, {kFont13, 13}, {kFont14, 14}, {kFont15, 15},
                                          {kFont16, 16}, {kFont20, 20}, {kFont67, 67}, {kFont72, 72}};
static_assert(rowsInPlace(kFontFiles, &FontFile::slot, kFontSlotCount),
              "kFontFiles gives each FontSlot its file in the slot's own place");

/// Loads every slot. A slot whose file is missing holds an empty font.
void InitFont();

/// Null for an unknown slot.
const DPixelFont* GUI_GetPixelFont(int slot);
