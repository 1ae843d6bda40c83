/*
 * Turns encoded pictures into tightly packed RGBA pixels, and such pixels back into a PNG, through
 * SDL and its image codecs. Loading reads a file's bytes and passes them to decoding, which checks
 * the announced size before any codec runs. Failures come back as an empty optional or false.
 * Pixel access relies on rows of exactly width times four bytes, without padding.
 */
#include "platform/engine/render/Image.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <mutex>

#include <fmt/format.h>
#include <unistd.h>

#include "platform/engine/backend/Surface.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/engine/system/Log.h"

#include "platform/engine/backend/ThreadData.h"

namespace engine {

// Negative sides become 0 before the buffer is sized from them, so a picture of -3 by 5 has no
// pixels.
Image::Image(int w, int h, Color4B fill)
    : width(std::max(w, 0)), height(std::max(h, 0)), pixels(static_cast<size_t>(width) * height * sizeof(Color4B)) {
    if (fill == Color4B()) return;
    for (size_t i = 0; i < pixels.size(); i += sizeof fill) std::memcpy(&pixels[i], &fill, sizeof fill);
}

namespace {

/// The largest picture we decode. Decoders size their pixels from the header before they read them, so a damaged or
/// hostile header would otherwise cost gigabytes.
constexpr int64_t kLargestSide = 16384;
// 33,554,432 pixels, or 128 MiB at four bytes each: 16384 by 2048 just fits, 16384 by 2049
// doesn't.
constexpr int64_t kMostPixels = int64_t{32} << 20;

uint32_t littleEndian(const uint8_t* at) {
    // The top byte is cast before its shift, as 128 or more shifted by 24 would not fit a signed
    // int.
    return at[0] | at[1] << 8 | at[2] << 16 | static_cast<uint32_t>(at[3]) << 24;
}

uint32_t bigEndian(const uint8_t* at) {
    return static_cast<uint32_t>(at[0]) << 24 | at[1] << 16 | at[2] << 8 | at[3];
}

/// False when a BMP or PNG header announces more than we decode.
bool plausibleSize(const uint8_t* bytes, size_t size) {
    int64_t width = 0, height = 0;
    if (size >= 26 && bytes[0] == 'B' && bytes[1] == 'M') {
        width = static_cast<int32_t>(littleEndian(bytes + 18));
        // Signed, as a BMP stores its rows top first when its height is negative; only the
        // magnitude counts below.
        height = static_cast<int32_t>(littleEndian(bytes + 22));
    } else if (size >= 24 && std::memcmp(bytes, "\x89PNG", 4) == 0) {
        width = bigEndian(bytes + 16);
        height = bigEndian(bytes + 20);
    } else {
        return true;
    }
    width = width < 0 ? -width : width;
    height = height < 0 ? -height : height;
    // The sides are tested first, so that the product is only formed from small numbers and can't
    // overflow.
    return width <= kLargestSide && height <= kLargestSide && width * height <= kMostPixels;
}

}  // namespace

std::optional<Image> Image::decode(const void* bytes, size_t size) {
    // SDL takes the length as an int, so a longer buffer would be cut by the cast below.
    if (size == 0 || size > INT_MAX) return std::nullopt;
    if (!plausibleSize(static_cast<const uint8_t*>(bytes), size)) {
        log::warn("a picture's header announces more than {} pixels", kMostPixels);
        return std::nullopt;
    }
    const SdlImage* codecs = sdlImage();
    if (!codecs) return std::nullopt;
    static std::once_flag started;
    // Threads that decode at the same time wait here until the first has set the codecs up.
    std::call_once(started, codecs->init, IMG_INIT_PNG | IMG_INIT_JPG);
    freeSdlDataAtThreadEnd();
    // The 1 has the loader close the stream, also when it fails.
    const Surface source(codecs->load(sdl()->readFromMemory(bytes, static_cast<int>(size)), 1));
    if (!source) return std::nullopt;

    Image image(source->w, source->h);
    const SDL_Palette* palette = source->format->palette;
    const bool keyed = sdl()->hasColorKey(source.get());
    // Palette formats have no alpha mask, so their entries are searched for one that isn't opaque.
    image.hasAlpha = source->format->Amask != 0 || keyed ||
                     (palette && std::any_of(palette->colors, palette->colors + palette->ncolors,
                                             [](SDL_Color entry) { return entry.a != SDL_ALPHA_OPAQUE; }));
    const int row = image.width * static_cast<int>(sizeof(Color4B));
    // Straight into our pixels, which saves a third copy of a large picture; a palette or a colour key needs the
    // conversion of a whole surface.
    if (!palette && !keyed) {
        if (sdl()->convertPixels(image.width, image.height, source->format->format, source->pixels, source->pitch,
                                 SDL_PIXELFORMAT_RGBA32, image.pixels.data(), row) != 0)
            return std::nullopt;
        return image;
    }
    const Surface rgba(sdl()->convertSurfaceFormat(source.get(), SDL_PIXELFORMAT_RGBA32, 0));
    if (!rgba) return std::nullopt;
    for (size_t y = 0; y < static_cast<size_t>(image.height); ++y) {
        // Copied row by row, because the surface may pad its rows while ours are packed.
        std::memcpy(&image.pixels[y * row], static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch, row);
    }
    return image;
}

std::optional<Image> Image::load(const std::string& file) {
    const auto bytes = FileUtils::readBytes(file);
    return bytes ? decode(bytes->data(), bytes->size()) : std::nullopt;
}

bool Image::savePng(const std::string& path) const {
    const SdlImage* codecs = sdlImage();
    if (!codecs) return false;
    // The surface borrows our pixels instead of copying them, and saving only reads them.
    const Surface surface(sdl()->createSurfaceFrom(const_cast<uint8_t*>(pixels.data()), width, height, 32, width * 4,
                                                   SDL_PIXELFORMAT_RGBA32));
    if (!surface) return false;
    // Written beside its place and renamed into it, so that a reader never sees half a picture.
    const std::string temporary = fmt::format("{}.{}.tmp", path, getpid());
    if (codecs->savePng(surface.get(), temporary.c_str()) == 0 && rename(temporary.c_str(), path.c_str()) == 0)
        return true;
    // Reached when either the writing or the renaming failed, so no temporary file is left behind.
    unlink(temporary.c_str());
    return false;
}

Color4B Image::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {};
    // For example, x 2 and y 1 in a picture 4 wide is pixel 6, at byte 24.
    const uint8_t* pixel = &pixels[(static_cast<size_t>(y) * width + x) * sizeof(Color4B)];
    return {pixel[0], pixel[1], pixel[2], pixel[3]};
}

void Image::set(int x, int y, Color4B value) {
    // A write outside the picture is dropped, so callers may draw across its edges.
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    std::memcpy(&pixels[(static_cast<size_t>(y) * width + x) * sizeof value], &value, sizeof value);
}

}  // namespace engine
