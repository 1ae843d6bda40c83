#include "Picture.h"

#include <mutex>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/engine/backend/ThreadData.h"

namespace bake {
namespace {

constexpr int kJpegQuality = 90;
constexpr std::size_t kHeaderRoom = 4096;
constexpr std::uint8_t kHalfOpaque = 128;

void startCodecs() {
    [[maybe_unused]] static const int started = IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
}

/// The image library reads the processor's features at its first need, from the first surface that it makes, into
/// statics that it marks as read before it has read them and that it fills in one at a time, under no lock. A thread
/// that asks while another reads them is told of fewer features, and may leave them so for the whole process: every
/// blend after it is then made by the plain blitter, which rounds a shade apart from the MMX one, and the terrain of
/// the battle maps and the big map came out otherwise than in every other bake. The bake's threads make their first
/// surfaces together, so the features are read here once, behind the guard of a local static, before any surface is
/// made: a thread that comes meanwhile waits until they are read whole.
void readTheProcessorsFeatures() {
    [[maybe_unused]] static const bool read = SDL_HasMMX();
}

SDL_Surface* blankSurface(int width, int height) {
    readTheProcessorsFeatures();
    return SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
}

std::uint8_t* row(const SDL_Surface& surface, int y) {
    return static_cast<std::uint8_t*>(surface.pixels) + y * surface.pitch;
}

void blit(SDL_Surface* from, SDL_Surface* to, int x, int y, SDL_BlendMode mode) {
    SDL_Rect where{x, y, from->w, from->h};
    SDL_SetSurfaceBlendMode(from, mode);
    SDL_BlitSurface(from, nullptr, to, &where);
}

}  // namespace

void Picture::Free::operator()(SDL_Surface* surface) const {
    SDL_FreeSurface(surface);
}

Picture::Picture(SDL_Surface* surface) : surface_(surface) {
    if (surface_ && surface_->format->format != SDL_PIXELFORMAT_RGBA32)
        surface_.reset(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0));
    if (!surface_) throw std::runtime_error(SDL_GetError());
}

Picture::Picture(int width, int height) : Picture(blankSurface(width, height)) {}

Picture Picture::fromSvg(const std::string& svg) {
    readTheProcessorsFeatures();
    engine::freeSdlDataAtThreadEnd();
    // The image library's SVG reader is not safe to run on two threads at once: run side by side, it painted a pixel
    // here and there a shade apart from one bake to the next.
    static std::mutex reading;
    const std::scoped_lock one(reading);
    return Picture(IMG_LoadTyped_RW(SDL_RWFromConstMem(svg.data(), int(svg.size())), 1, "SVG"));
}

Picture Picture::decode(const Bytes& file) {
    readTheProcessorsFeatures();
    startCodecs();
    engine::freeSdlDataAtThreadEnd();
    return Picture(IMG_Load_RW(SDL_RWFromConstMem(file.data(), int(file.size())), 1));
}

int Picture::width() const {
    return surface_->w;
}

int Picture::height() const {
    return surface_->h;
}

std::uint32_t Picture::pixel(int x, int y) const {
    const std::uint8_t* rgba = row(*surface_, y) + 4 * x;
    return std::uint32_t(rgba[0]) << 24 | rgba[1] << 16 | rgba[2] << 8 | rgba[3];
}

void Picture::paste(const Picture& other, int x, int y) {
    blit(other.surface_.get(), surface_.get(), x, y, SDL_BLENDMODE_NONE);
}

void Picture::draw(const Picture& other, int x, int y) {
    blit(other.surface_.get(), surface_.get(), x, y, SDL_BLENDMODE_BLEND);
}

Picture::Surface Picture::keyed() const {
    Surface bitmap(SDL_ConvertSurfaceFormat(surface_.get(), SDL_PIXELFORMAT_BGR24, 0));
    if (!bitmap) throw std::runtime_error(SDL_GetError());
    for (int y = 0; y < bitmap->h; ++y) {
        const std::uint8_t* from = row(*surface_, y);
        std::uint8_t* to = row(*bitmap, y);
        for (const std::uint8_t* end = to + 3 * bitmap->w; to != end; from += 4, to += 3) {
            if (from[3] >= kHalfOpaque) continue;
            to[0] = to[2] = 255;
            to[1] = 0;
        }
    }
    return bitmap;
}

Bytes Picture::encode(const std::string& name) const {
    startCodecs();
    Bytes file(std::size_t(width() + 1) * std::size_t(height()) * 5 + kHeaderRoom, '\0');
    const std::unique_ptr<SDL_RWops, int (*)(SDL_RWops*)> out(SDL_RWFromMem(file.data(), int(file.size())),
                                                              SDL_RWclose);
    int status = 0;
    if (name.ends_with(".png"))
        status = IMG_SavePNG_RW(surface_.get(), out.get(), 0);
    else if (name.ends_with(".jpg"))
        status = IMG_SaveJPG_RW(surface_.get(), out.get(), 0, kJpegQuality);
    else if (name.ends_with(".bmp"))
        status = SDL_SaveBMP_RW(keyed().get(), out.get(), 0);
    else
        throw std::invalid_argument(name + " should end in .png, .jpg or .bmp");
    if (status != 0) throw std::runtime_error(SDL_GetError());
    file.resize(std::size_t(SDL_RWtell(out.get())));
    return file;
}

}  // namespace bake
