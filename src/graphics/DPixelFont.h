#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

/// A 1-bit bitmap font with one height and a width for each glyph.
class DPixelFont {
public:
    struct GlyphItem {
        char16_t code = 0;
        std::uint16_t width = 0;
        /// Rows from the top, each of whole bytes; bit 7 is the leftmost pixel. It lies in the font's file.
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
    /// In ascending code order; laid out from the file when first looked up in, since a game shows few of its fonts.
    struct Glyphs {
        std::once_flag laidOut;
        std::vector<GlyphItem> items;
    };

    bool parse(std::shared_ptr<const void> owner, std::string_view file);
    /// Reads the table of codes and widths and then the bitmaps; false where the file ends too soon.
    bool readGlyphs(std::vector<GlyphItem>* into) const;

    /// Kept whole: tens of thousands of glyphs, each a string of its own, would cost half as much again.
    std::shared_ptr<const void> file_;
    /// The table, and the bitmaps after it up to the end of the file.
    std::string_view table_, bitmaps_;
    int count_ = 0;
    std::shared_ptr<Glyphs> glyphs_ = std::make_shared<Glyphs>();
};

/// The slots, named after their files.
enum FontSlot : int { kFont12, kFont13, kFont14, kFont15, kFont16, kFont20, kFont67, kFont72, kFontSlotCount };

/// Loads every slot. A slot whose file is missing holds an empty font.
void InitFont();

/// Null for an unknown slot.
const DPixelFont* GUI_GetPixelFont(int slot);
