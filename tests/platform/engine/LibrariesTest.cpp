/*
 * Checks two engine pieces against the libraries they stand beside. Functions that SharedLibrary
 * finds at run time are compared with the zlib linked into the test, and its failures must leave
 * pointers null and name what was missing. Font's measurements are compared with SDL_ttf's for the
 * same font files, character by character. The font tests end with what Font must not leave mapped
 * in the process and what it does with a file that is no font.
 */
#include <SDL_ttf.h>
#include <gmock/gmock.h>
#include <zlib.h>

#include <fstream>
#include <vector>

#include "platform/engine/system/Log.h"
#include "platform/engine/system/SharedLibrary.h"
#include "platform/engine/text/Font.h"
#include "support/Paths.h"

namespace engine {
namespace {

using testing::HasSubstr;

constexpr const char* kSystemFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
constexpr const char* kLatinFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct Compression {
    const char* (*version)();
};

// Same shape as Compression but a type of its own, so table<Missing> is a separate instantiation
// from table<Compression>.
struct Missing {
    const char* (*version)();
};

TEST(SharedLibrary, FindsFunctionsAndSaysWhatIsMissing) {
    SharedLibrary zlib("libz.so.1");
    ASSERT_TRUE(zlib);
    const char* (*version)() = nullptr;
    ASSERT_TRUE(zlib.find("zlibVersion", version));
    EXPECT_STREQ(version(), zlibVersion());
    void (*none)() = nullptr;
    EXPECT_FALSE(zlib.find("zlibNoSuchFunction", none));
    EXPECT_EQ(none, nullptr);
    EXPECT_THAT(zlib.error(), HasSubstr("zlibNoSuchFunction"));

    const SharedLibrary absent("libqvgame-absent.so.7");
    EXPECT_FALSE(absent);
    EXPECT_THAT(absent.error(), HasSubstr("libqvgame-absent.so.7"));
    EXPECT_TRUE(SharedLibrary::isLoaded("libc.so.6"));
    EXPECT_FALSE(SharedLibrary::isLoaded("libqvgame-absent.so.7"));
}

TEST(SharedLibrary, ATableIsLoadedOnceAndAMissingOneIsReportedOnce) {
    std::vector<std::string> lines;
    log::setListener([&](log::Level, const std::string& line) { lines.push_back(line); });
    int fills = 0;
    const auto loadCompression = [&] {
        return SharedLibrary::table<Compression>("libz.so.1", "compression", [&](SharedLibrary& library, auto& f) {
            ++fills;
            return library.find("zlibVersion", f.version);
        });
    };
    const auto loadMissing = [] {
        return SharedLibrary::table<Missing>("libz.so.1", "a test's table", [](SharedLibrary& library, auto& f) {
            return library.find("zlibNoSuchFunction", f.version);
        });
    };
    // Pointer equality shows that the second call hands back the same table, and the fill count
    // that the callback did not run again.
    const Compression* first = loadCompression();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(loadCompression(), first);
    EXPECT_EQ(fills, 1);
    EXPECT_EQ(loadMissing(), nullptr);
    EXPECT_EQ(loadMissing(), nullptr);
    // The listener refers to the local vector, so it is taken off before that vector goes away.
    log::setListener({});
    // Four calls leave two lines, one for the load and one for the failure; neither repeated call
    // adds another.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "mapped libz.so.1 for compression");
    EXPECT_THAT(lines[1], HasSubstr("no a test's table"));
    EXPECT_THAT(lines[1], HasSubstr("zlibNoSuchFunction"));
}

/// Text is laid out from the outlines alone, and drawn by the text library: the two must agree to the pixel, or a
/// line would wrap where its drawing does not fit.
TEST(Font, MeasuresEveryCharacterAsTheDrawingLibraryDoes) {
    constexpr int kMeasuringPixels = 256;
    ASSERT_EQ(TTF_Init(), 0);
    const auto open = [](const char* path) {
        // Points are 1/72 inch, so 1024 points at 18 dpi come to 1024 * 18 / 72 = 256 pixels.
        TTF_Font* font = TTF_OpenFontDPI(path, kMeasuringPixels * 4, 18, 18);
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        return font;
    };
    TTF_Font* system = open(kSystemFont);
    TTF_Font* latin = open(kLatinFont);
    ASSERT_TRUE(system && latin);

    // Latin, punctuation, full-width forms, a spread of ideographs, and some that neither font has.
    std::vector<char32_t> characters = {U'\uE000', U'\U0001F600', U'\uFFFD'};
    for (char32_t c = U' '; c < U'\u0250'; ++c) characters.push_back(c);
    for (char32_t c = U'\u3000'; c < U'\u3040'; ++c) characters.push_back(c);
    for (char32_t c = U'\uFF00'; c < U'\uFFF0'; ++c) characters.push_back(c);
    // A step of 13 takes 1,615 ideographs across the range instead of nearly 21,000.
    for (char32_t c = U'\u4E00'; c < U'\u9FFF'; c += 13) characters.push_back(c);

    const auto expectSame = [&](Font& font, TTF_Font* drawn) {
        // Font measures in fractions of the font size. As 256 is a power of two, a whole pixel
        // count over it is exact in binary: 133 / 256 * 256 gives 133 again, so no tolerance is
        // needed.
        EXPECT_EQ(font.lineHeight() * kMeasuringPixels, TTF_FontHeight(drawn));
        EXPECT_EQ(font.ascent() * kMeasuringPixels, TTF_FontAscent(drawn));
        for (const char32_t c : characters) {
            // Font falls back to the system font for a character its own file lacks, so the
            // expected advance comes from there too.
            TTF_Font* provider = TTF_GlyphIsProvided32(drawn, c) ? drawn : system;
            int advance = 0;
            ASSERT_EQ(TTF_GlyphMetrics32(provider, c, nullptr, nullptr, nullptr, nullptr, &advance), 0);
            EXPECT_EQ(font.advance(c) * kMeasuringPixels, advance) << "U+" << std::hex << uint32_t{c};
        }
    };
    expectSame(Font::named({}), system);
    Font dejaVu(kLatinFont);
    expectSame(dejaVu, latin);
    const std::string ownPath = support::contentDir("classic") / "GameResources/globalres/hyqtsj.TTF";
    TTF_Font* own = open(ownPath.c_str());
    ASSERT_TRUE(own);
    Font gameFont(ownPath);
    expectSame(gameFont, own);
    for (TTF_Font* font : {system, latin, own}) TTF_CloseFont(font);

    // Measured fonts are read, not mapped: a mapped font's touched pages would count as the game's memory.
    std::ifstream maps("/proc/self/maps");
    // Both Font objects are still in scope here, so a mapping that they kept would be listed under
    // its path.
    for (std::string line; std::getline(maps, line);)
        for (const std::string& path : {std::string(kSystemFont), std::string(kLatinFont), ownPath})
            EXPECT_THAT(line, testing::Not(HasSubstr(path)));
}

TEST(Font, AFileThatIsNoFontFallsBackToTheSystemFont) {
    // This file exists and can be read, so it is its content that fails as a font, not the
    // opening.
    Font broken("/proc/self/status");
    EXPECT_EQ(broken.advance(U'W'), Font::named({}).advance(U'W'));
    // Without this, two widths of zero would pass as equal.
    EXPECT_GT(broken.advance(U'W'), 0);
}

}  // namespace
}  // namespace engine
