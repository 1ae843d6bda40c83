#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

namespace bake {

inline constexpr const char* kSansFontFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
inline constexpr const char* kSerifFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf";

/// An outline font. It belongs to one thread.
class Typeface {
public:
    explicit Typeface(const char* file);
    ~Typeface();
    Typeface(const Typeface&) = delete;
    Typeface& operator=(const Typeface&) = delete;

    FT_Face face() const { return face_; }

private:
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
};

/// A text as SVG path data, one unit high, starting at the origin of its baseline.
struct Lettering {
    std::string path;
    double width = 0;
};

Lettering letter(const std::string& text, bool serif);

/// Converts between character sets; empty when the text is not valid in `from`.
std::string recode(std::string text, const char* from, const char* to);

}  // namespace bake
