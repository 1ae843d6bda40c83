// The pixel fonts of the frame-buffer screens and the outline font of the others.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "../Steps.h"
#include "../art/Manifest.h"
#include "../art/Typeface.h"

namespace bake {
namespace {

constexpr std::size_t kNameBytes = 32;
constexpr int kFormatVersion = 1;
// FreeType gives advances in 64ths of a pixel.
constexpr int kSubpixels = 64;
/// The share of a row that lies below the baseline.
constexpr double kLatinDescent = 0.23, kChineseDescent = 0.16;

void putLittleEndian(Bytes& out, std::size_t value, int size) {
    for (int i = 0; i < size; ++i) out += char(value >> (8 * i));
}

// Leaves out 0x7F to 0xA0, the control codes and the no-break space, which makes 190 codes.
std::set<char16_t> latinCodes() {
    std::set<char16_t> codes;
    for (char16_t code = u' '; code <= u'ÿ'; ++code)
        if (code <= u'~' || code >= u'¡') codes.insert(code);
    return codes;
}

/// Latin, and everyday Chinese with its punctuation: the characters of GB 2312.
const std::set<char16_t>& chineseCodes() {
    // Built at the first call and kept, as it takes thousands of conversions.
    static const std::set<char16_t> all = [] {
        std::set<char16_t> codes = latinCodes();
        codes.insert({u'–', u'—', u'•'});
        for (int row = 0xA1; row <= 0xF7; ++row)
            for (int cell = 0xA1; cell <= 0xFE; ++cell) {
                const std::string code = recode({char(row), char(cell)}, "GB2312", "UTF-16LE");
                // Keeps only pairs that convert to a single UTF-16 unit. The low byte comes first:
                // 2D 4E is U+4E2D. The casts stop a byte above 0x7F from turning negative.
                if (code.size() == 2) codes.insert(char16_t(std::uint8_t(code[0]) | std::uint8_t(code[1]) << 8));
            }
        return codes;
    }();
    return all;
}

/// The loaded glyph in a cell of width x height. Ink that would fall outside is moved in rather than cut off.
Bytes glyphRows(FT_GlyphSlot glyph, int width, int height, int baseline) {
    const FT_Bitmap& ink = glyph->bitmap;
    // Rows of the cell start on a whole byte, so a width of 12 takes two bytes a row.
    const int rows = int(ink.rows), columns = int(ink.width), pitch = (width + 7) / 8;
    // A glyph that starts left of its origin moves to column 0, and one that would pass the right
    // edge moves left. Ink larger than the cell itself starts at 0 and is cut by the loops below.
    const int left = std::max(0, std::min(glyph->bitmap_left, width - columns));
    const int top = std::max(0, std::min(baseline - glyph->bitmap_top, height - rows));
    Bytes cell(std::size_t(pitch * height), '\0');
    char* const bits = cell.data();
    for (int y = 0; y < rows && top + y < height; ++y)
        for (int x = 0; x < columns && left + x < width; ++x)
            if (ink.buffer[y * ink.pitch + x / 8] & (0x80 >> x % 8))
                bits[(top + y) * pitch + (left + x) / 8] |= char(0x80 >> (left + x) % 8);
    return cell;
}

// Writes a header, a table of code and width for each glyph, then the bitmaps in the same order.
// No offsets are stored: a bitmap's place follows from the widths before it, so table and bitmaps
// must grow together, in the set's ascending order.
Bytes pixelFont(int size, bool chinese) {
    const Typeface font(kSansFontFile);
    const FT_Face face = font.face();
    Bytes table, bitmaps;
    for (const char16_t code : chinese ? chineseCodes() : latinCodes()) {
        // Latin is set a little smaller, so that its descenders fit into the square of a Chinese character.
        const bool latin = code <= u'ÿ';
        // Size 12 sets Latin at 11 pixels and size 24 at 22; below 12 nothing is taken off.
        const int pixels = latin ? size - size / 12 : size;
        if (face->size->metrics.y_ppem != pixels) FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixels));
        // Without this, characters that the font lacks would be drawn as its missing-glyph
        // picture.
        if (FT_Get_Char_Index(face, code) == 0) continue;
        const int hinting = latin ? FT_LOAD_FORCE_AUTOHINT : FT_LOAD_NO_AUTOHINT;
        if (FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO | hinting) != 0) continue;
        // Rounds to the nearest pixel: 416, or 6.5 pixels, gives (416 + 32) / 64 = 7.
        const int advance = int((face->glyph->advance.x + kSubpixels / 2) / kSubpixels);
        const int width = latin ? std::max(advance, int(face->glyph->bitmap.width)) : advance;
        putLittleEndian(table, code, 2);
        putLittleEndian(table, std::size_t(width), 2);
        // At size 12 this is 3 rows for Latin and 2 for Chinese, which puts the baselines at rows
        // 9 and 10.
        const int descent = int(std::lround(size * (latin ? kLatinDescent : kChineseDescent)));
        bitmaps += glyphRows(face->glyph, width, size, size - descent);
    }

    Bytes file = "QVPF";
    putLittleEndian(file, kFormatVersion, 4);
    std::string name = fmt::format("{} {}", face->family_name, size);
    // Cuts or zero-pads the name to its fixed width, so that the fields after it stay in place.
    name.resize(kNameBytes);
    file += name;
    // The last field counts the glyphs written, at four table bytes each, not the codes tried,
    // since some are skipped.
    for (const int field : {size, size, 0, int(table.size() / 4)}) putLittleEndian(file, std::size_t(field), 4);
    return file + table + bitmaps;
}

}  // namespace

void planFonts(Plan& plan) {
    for (const auto& file : filesUnder(plan.shared.source, ".fonts")) {
        for (const Recipe& recipe : readManifest(file)) {
            Job job = recipe.job(plan.shared);
            job.inputs.add(std::to_string(fs::file_size(kSansFontFile)));
            // Only the first layer of a recipe is used, and every output gets the same bytes. The
            // values are copied because the recipe ends with the loop.
            job.make = [layer = recipe.layers.front(), count = recipe.outputs.size()] {
                if (layer.name == "outline") return std::vector(count, readFile(kSansFontFile));
                if (layer.name != "pixels") throw std::invalid_argument("a font is 'outline' or 'pixels'");
                Scope scope;
                scope.setAll(layer.parameters);
                return std::vector(count, pixelFont(int(scope.number("height", 12)), scope.number("chinese", 1) != 0));
            };
            plan.add(std::move(job));
        }
    }
}

}  // namespace bake
