#include "platform/engine/text/Font.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/backend/Surface.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/engine/system/Log.h"

namespace engine {
namespace {

constexpr const char* kSystemFonts[] = {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
                                        "/system/fonts/NotoSansCJK-Regular.ttc", "/system/fonts/DroidSansFallback.ttf"};

/// Sizes are whole points, so at a quarter of the usual 72 dots per inch a point is a quarter of a pixel.
constexpr int kQuarters = 4;
constexpr unsigned kDotsPerInch = 72 / kQuarters;
/// Large enough that rounding to pixels does not show in the measures.
constexpr int kMeasuringPixels = 256;
constexpr int kMeasuringSize = kMeasuringPixels * kQuarters;
constexpr size_t kMostCachedGlyphs = 8192;

std::string systemFontPath() {
    for (const char* path : kSystemFonts) {
        if (FileUtils::isFileExist(path)) return path;
    }
    return kSystemFonts[0];
}

struct Library {
    Font system{systemFontPath()};
    std::map<std::string, Font> byPath;
};

}  // namespace

Font::Font(std::string path) : path_(std::move(path)) {
    if (!TTF_WasInit()) TTF_Init();
    TTF_Font* measuring = face(kMeasuringSize);
    if (!measuring) {
        log::warn("The font {} cannot be read: {}", path_, TTF_GetError());
        return;
    }
    lineHeight_ = static_cast<float>(TTF_FontHeight(measuring)) / kMeasuringPixels;
    ascent_ = static_cast<float>(TTF_FontAscent(measuring)) / kMeasuringPixels;
}

Font& Font::named(const std::string& name) {
    Library& library = immortal<Library>();
    const std::string path = name.empty() ? name : FileUtils::fullPathForFilename(name);
    if (path.empty()) return library.system;
    Font& font = library.byPath.try_emplace(path, path).first->second;
    return font.face(kMeasuringSize) ? font : library.system;
}

TTF_Font* Font::face(int quarterPixels) {
    const auto [entry, added] = faces_.try_emplace(quarterPixels, nullptr);
    if (added) entry->second = TTF_OpenFontDPI(path_.c_str(), quarterPixels, kDotsPerInch, kDotsPerInch);
    if (added && entry->second) TTF_SetFontHinting(entry->second, TTF_HINTING_LIGHT);
    return entry->second;
}

Font& Font::provider(char32_t character) {
    TTF_Font* measuring = face(kMeasuringSize);
    return measuring && TTF_GlyphIsProvided32(measuring, character) ? *this : named({});
}

float Font::advance(char32_t character) {
    if (character < U' ') return character == U'\t' ? advance(U' ') : 0;
    const auto [entry, added] = advances_.try_emplace(character, 0);
    if (!added) return entry->second;
    int pixels = kMeasuringPixels / 2;
    if (TTF_Font* measuring = provider(character).face(kMeasuringSize)) {
        TTF_GlyphMetrics32(measuring, character, nullptr, nullptr, nullptr, nullptr, &pixels);
    }
    return entry->second = static_cast<float>(pixels) / kMeasuringPixels;
}

const Font::Glyph& Font::glyph(char32_t character, float pixelSize) {
    if (glyphs_.size() > kMostCachedGlyphs) glyphs_.clear();
    const int size = std::clamp(static_cast<int>(std::lround(pixelSize * kQuarters)), kQuarters, 2 * kMeasuringSize);
    const auto [entry, added] = glyphs_.try_emplace({size, character});
    Glyph& result = entry->second;
    if (!added || character <= U' ') return result;

    TTF_Font* sized = provider(character).face(size);
    const Surface surface(sized ? TTF_RenderGlyph32_Blended(sized, character, {255, 255, 255, 255}) : nullptr);
    if (!surface) return result;
    int leftmost = 0, highest = 0;
    TTF_GlyphMetrics32(sized, character, &leftmost, nullptr, nullptr, &highest, nullptr);
    result = {surface->w, surface->h, std::min(leftmost, 0), -std::max(TTF_FontAscent(sized), highest), {}};
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = static_cast<const Uint32*>(surface->pixels) + y * surface->pitch / sizeof(Uint32);
        for (int x = 0; x < surface->w; ++x)
            result.coverage.push_back(static_cast<uint8_t>(row[x] >> surface->format->Ashift));
    }
    return result;
}

}  // namespace engine
