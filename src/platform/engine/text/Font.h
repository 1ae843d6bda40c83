#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

struct _TTF_Font;
struct FT_FaceRec_;

namespace engine {

/// An outline font. Its measures are fractions of the font size, so text lays out alike at every resolution. They come
/// from the outlines alone, so that laying text out maps no drawing library: only a drawn glyph needs one.
class Font {
public:
    /// Coverage, 0 to 255, top row first.
    struct Glyph {
        int width = 0, height = 0;
        int left = 0;  ///< from the pen
        int top = 0;   ///< from the baseline, downwards
        std::vector<uint8_t> coverage;
    };

    explicit Font(std::string path);
    /// The system font for a name that is no font file.
    static Font& named(const std::string& name);

    float lineHeight() const { return lineHeight_; }
    float ascent() const { return ascent_; }
    /// A character that the font lacks is the system font's.
    float advance(char32_t character);
    const Glyph& glyph(char32_t character, float pixelSize);

private:
    _TTF_Font* face(int quarterPixels);
    Font& provider(char32_t character);

    std::string path_;
    FT_FaceRec_* measuring_ = nullptr;  // null when the file is no font
    std::map<int, _TTF_Font*> faces_;   // for drawing; open for the whole run, like the font itself
    std::unordered_map<char32_t, float> advances_;
    std::map<std::pair<int, char32_t>, Glyph> glyphs_;
    float lineHeight_ = 1.2f;
    float ascent_ = 0.95f;
};

}  // namespace engine
