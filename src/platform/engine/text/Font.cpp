#include "platform/engine/text/Font.h"

#include <fcntl.h>
#include <freetype/freetype.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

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
/// The light hinting that glyphs are drawn with, which moves only heights: a measured advance is a drawn one.
constexpr FT_Int32 kMeasuringLoad = FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT;

std::string systemFontPath() {
    for (const char* path : kSystemFonts) {
        if (FileUtils::isFileExist(path)) return path;
    }
    return kSystemFonts[0];
}

FT_Library outlines() {
    static const FT_Library library = [] {
        FT_Library started = nullptr;
        return FT_Init_FreeType(&started) == 0 ? started : nullptr;
    }();
    return library;
}

/// The font file is read where FreeType asks rather than mapped whole: a mapped page counts as the game's memory once
/// touched, and the file system may hand out a large font's pages a megabyte at a time. A few pages read last answer
/// the many small reads that come back to them, such as the glyphs' places in the location table.
struct FontFile {
    static constexpr unsigned long kPageBytes = 4096;
    static constexpr size_t kPages = 8;
    struct Page {
        unsigned long start = ~0ul;
        unsigned long size = 0;
        std::array<unsigned char, kPageBytes> bytes;
    };

    FT_StreamRec stream{};
    int descriptor = -1;
    std::array<Page, kPages> pages;
    size_t nextToReplace = 0;

    unsigned long readAt(unsigned char* into, unsigned long offset, unsigned long count) const {
        const ssize_t read = pread(descriptor, into, count, static_cast<off_t>(offset));
        return read > 0 ? static_cast<unsigned long>(read) : 0;
    }

    const Page& page(unsigned long start) {
        for (const Page& kept : pages)
            if (kept.start == start) return kept;
        Page& fresh = pages[nextToReplace++ % kPages];
        fresh.start = start;
        fresh.size = readAt(fresh.bytes.data(), start, kPageBytes);
        return fresh;
    }
};

unsigned long readFont(FT_Stream stream, unsigned long offset, unsigned char* into, unsigned long count) {
    // Asked for nothing, FreeType means a seek, and a non-zero answer is an error.
    if (count == 0) return offset > stream->size ? 1 : 0;
    FontFile& file = *static_cast<FontFile*>(stream->descriptor.pointer);
    const unsigned long start = offset / FontFile::kPageBytes * FontFile::kPageBytes;
    if (offset + count > start + FontFile::kPageBytes) return file.readAt(into, offset, count);
    const FontFile::Page& page = file.page(start);
    const unsigned long skipped = offset - start;
    const unsigned long available = page.size > skipped ? std::min(count, page.size - skipped) : 0;
    std::memcpy(into, page.bytes.data() + skipped, available);
    return available;
}

/// FreeType closes the stream with its face, or at once when the face does not open.
void closeFont(FT_Stream stream) {
    const FontFile* file = static_cast<FontFile*>(stream->descriptor.pointer);
    ::close(file->descriptor);
    delete file;
}

FT_Error openFace(const std::string& path, FT_Face* face) {
    if (!outlines()) return FT_Err_Invalid_Library_Handle;
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat status {};
    if (descriptor < 0 || fstat(descriptor, &status) != 0 || status.st_size <= 0) {
        if (descriptor >= 0) ::close(descriptor);
        return FT_Err_Cannot_Open_Resource;
    }
    auto* file = new FontFile{.descriptor = descriptor};
    file->stream.size = static_cast<unsigned long>(status.st_size);
    file->stream.descriptor.pointer = file;
    file->stream.read = readFont;
    file->stream.close = closeFont;
    FT_Open_Args arguments{};
    arguments.flags = FT_OPEN_STREAM;
    arguments.stream = &file->stream;
    return FT_Open_Face(outlines(), &arguments, 0, face);
}

/// Whole pixels, rounded up as drawing rounds them, from FreeType's 64ths.
float wholePixels(FT_Pos measure) {
    return static_cast<float>((measure + 63) >> 6);
}

struct Library {
    Font system{systemFontPath()};
    std::map<std::string, Font> byPath;
};

}  // namespace

Font::Font(std::string path) : path_(std::move(path)) {
    FT_Face face = nullptr;
    FT_Error error = openFace(path_, &face);
    if (!error) error = FT_Set_Char_Size(face, 0, kMeasuringSize * 64, kDotsPerInch, kDotsPerInch);
    if (error) {
        if (face) FT_Done_Face(face);
        log::warn("The font {} cannot be read: FreeType error {}", path_, error);
        return;
    }
    measuring_ = face;
    const FT_Fixed scale = face->size->metrics.y_scale;
    lineHeight_ = wholePixels(FT_MulFix(face->ascender - face->descender, scale)) / kMeasuringPixels;
    ascent_ = wholePixels(FT_MulFix(face->ascender, scale)) / kMeasuringPixels;
}

Font& Font::named(const std::string& name) {
    Library& library = immortal<Library>();
    const std::string path = name.empty() ? name : FileUtils::fullPathForFilename(name);
    if (path.empty()) return library.system;
    Font& font = library.byPath.try_emplace(path, path).first->second;
    return font.measuring_ ? font : library.system;
}

TTF_Font* Font::face(int quarterPixels) {
    const SdlText* text = sdlText();
    if (!text || !measuring_) return nullptr;
    const auto [entry, added] = faces_.try_emplace(quarterPixels, nullptr);
    if (!added) return entry->second;
    if (!text->wasInit()) text->init();
    entry->second = text->openFont(path_.c_str(), quarterPixels, kDotsPerInch, kDotsPerInch);
    if (entry->second) text->setHinting(entry->second, TTF_HINTING_LIGHT);
    return entry->second;
}

Font& Font::provider(char32_t character) {
    return measuring_ && FT_Get_Char_Index(measuring_, character) ? *this : named({});
}

float Font::advance(char32_t character) {
    if (character < U' ') return character == U'\t' ? advance(U' ') : 0;
    const auto [entry, added] = advances_.try_emplace(character, 0);
    if (!added) return entry->second;
    float pixels = kMeasuringPixels / 2;
    // A character that no font has is measured as the box that stands for it.
    FT_Face measuring = provider(character).measuring_;
    if (measuring && FT_Load_Glyph(measuring, FT_Get_Char_Index(measuring, character), kMeasuringLoad) == 0)
        pixels = wholePixels(measuring->glyph->metrics.horiAdvance);
    return entry->second = pixels / kMeasuringPixels;
}

const Font::Glyph& Font::glyph(char32_t character, float pixelSize) {
    if (glyphs_.size() > kMostCachedGlyphs) glyphs_.clear();
    const int size = std::clamp(static_cast<int>(std::lround(pixelSize * kQuarters)), kQuarters, 2 * kMeasuringSize);
    const auto [entry, added] = glyphs_.try_emplace({size, character});
    Glyph& result = entry->second;
    if (!added || character <= U' ') return result;

    TTF_Font* sized = provider(character).face(size);
    if (!sized) return result;
    const SdlText& text = *sdlText();
    const Surface surface(text.renderGlyph(sized, character, {255, 255, 255, 255}));
    if (!surface) return result;
    int leftmost = 0, highest = 0;
    text.glyphMetrics(sized, character, &leftmost, nullptr, nullptr, &highest, nullptr);
    result = {surface->w, surface->h, std::min(leftmost, 0), -std::max(text.ascent(sized), highest), {}};
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = static_cast<const Uint32*>(surface->pixels) + y * surface->pitch / sizeof(Uint32);
        for (int x = 0; x < surface->w; ++x)
            result.coverage.push_back(static_cast<uint8_t>(row[x] >> surface->format->Ashift));
    }
    return result;
}

}  // namespace engine
