/*
 * Turns text into outlines, so that the SVG needs no fonts when it is drawn. The text is recoded
 * to wide characters, FreeType loads each glyph unscaled, and the pen's callbacks append it to one
 * path at the width reached so far.
 */
#include "Typeface.h"

#include FT_OUTLINE_H
#include <fmt/format.h>
#include <iconv.h>

#include <cstring>

#include "../Source.h"

namespace bake {
namespace {

struct Pen {
    Lettering lettering;
    double unit = 1;

    // Negates y, which grows upwards in a font and downwards in SVG. Returning 0 lets FreeType go
    // on; another value would stop the outline.
    template <class... Points>
    static int draw(void* user, char command, Points... points) {
        Pen& pen = *static_cast<Pen*>(user);
        pen.lettering.path += command;
        for (const FT_Vector* point : {points...})
            pen.lettering.path += fmt::format("{:.4f} {:.4f} ", pen.lettering.width + double(point->x) * pen.unit,
                                              -double(point->y) * pen.unit);
        return 0;
    }
};

using Point = const FT_Vector*;
constexpr FT_Outline_Funcs kTracer = {
    [](Point to, void* pen) { return Pen::draw(pen, 'M', to); },
    [](Point to, void* pen) { return Pen::draw(pen, 'L', to); },
    [](Point control, Point to, void* pen) { return Pen::draw(pen, 'Q', control, to); },
    [](Point first, Point second, Point to, void* pen) { return Pen::draw(pen, 'C', first, second, to); },
    0,
    0};

}  // namespace

Typeface::Typeface(const char* file) {
    if (FT_Init_FreeType(&library_) == 0 && FT_New_Face(library_, file, 0, &face_) == 0) return;
    // A constructor that throws gets no destructor call, so the library is released here.
    FT_Done_FreeType(library_);
    throw BakeError(file, "the font cannot be opened; install the packages of packages.txt");
}

Typeface::~Typeface() {
    // This also frees the face, which belongs to the library.
    FT_Done_FreeType(library_);
}

Lettering letter(const std::string& text, bool serif) {
    // A face has one glyph slot that each load overwrites, so every thread opens its own pair of
    // fonts at its first call.
    thread_local const Typeface sansFont(kSansFontFile), serifFont(kSerifFontFile);
    const std::string wide = recode(text, "UTF-8", "WCHAR_T");
    Pen pen;
    for (std::size_t at = 0; at < wide.size(); at += sizeof(wchar_t)) {
        wchar_t code = 0;
        std::memcpy(&code, &wide[at], sizeof code);
        // The choice is made for each character: one that the serif font lacks comes from the
        // other font.
        const bool useSerif = serif && FT_Get_Char_Index(serifFont.face(), FT_ULong(code)) != 0;
        const FT_Face face = (useSerif ? serifFont : sansFont).face();
        if (FT_Load_Char(face, FT_ULong(code), FT_LOAD_NO_SCALE) != 0) continue;
        // Fonts differ in units: an advance of 1024 in an em of 2048 adds 0.5 to the width.
        pen.unit = 1.0 / face->units_per_EM;
        FT_Outline_Decompose(&face->glyph->outline, &kTracer, &pen);
        pen.lettering.width += double(face->glyph->advance.x) * pen.unit;
    }
    return pen.lettering;
}

std::string recode(std::string text, const char* from, const char* to) {
    const iconv_t converter = iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1)) throw BakeError(from, "this character set is not installed");
    // One wide character for each byte is enough room for UTF-8. A character of three bytes gets
    // 12, uses 4 where wchar_t has four bytes, and the resize below drops the other 8.
    std::string result(text.size() * sizeof(wchar_t), '\0');
    char *in = text.data(), *out = result.data();
    std::size_t inLeft = text.size(), outLeft = result.size();
    const bool valid = iconv(converter, &in, &inLeft, &out, &outLeft) != std::size_t(-1);
    iconv_close(converter);
    result.resize(valid ? result.size() - outLeft : 0);
    return result;
}

}  // namespace bake
