#include "platform/engine/render/Texture.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/engine/backend/GlDevice.h"
#include "platform/engine/system/Log.h"

namespace engine {
namespace {

constexpr uint32_t kLargestSide = 1 << 15;
/// The places that updatePixelsLater keeps for one copy, above what a shown picture gathers between two frames.
constexpr std::size_t kMostPendingPlaces = 64;

/// The box around both; a box without area adds nothing.
void unite(Rect& into, const Rect& more) {
    if (more.size.width <= 0 || more.size.height <= 0) return;
    if (into.size.width <= 0 || into.size.height <= 0) return void(into = more);
    const float minX = std::min(into.minX(), more.minX()), minY = std::min(into.minY(), more.minY());
    into = Rect(minX, minY, std::max(into.maxX(), more.maxX()) - minX, std::max(into.maxY(), more.maxY()) - minY);
}

uint32_t bigEndian(std::string_view bytes, size_t at, size_t length) {
    uint32_t value = 0;
    for (char byte : bytes.substr(at, length)) value = value << 8 | static_cast<uint8_t>(byte);
    return value;
}

std::optional<Size> plausible(uint32_t width, uint32_t height) {
    if (width == 0 || height == 0 || width > kLargestSide || height > kLargestSide) return std::nullopt;
    return Size(width, height);
}

std::optional<Size> pngSize(std::string_view bytes) {
    constexpr std::string_view kSignature = "\x89PNG\r\n\x1a\n";
    constexpr size_t kWidthAt = 16, kHeightAt = 20, kHeaderEnd = 24;
    if (bytes.size() < kHeaderEnd || !bytes.starts_with(kSignature)) return std::nullopt;
    return plausible(bigEndian(bytes, kWidthAt, 4), bigEndian(bytes, kHeightAt, 4));
}

/// A JPEG's size is in its frame header, the first SOF segment.
std::optional<Size> jpegSize(std::string_view bytes) {
    constexpr uint8_t kMarker = 0xFF, kStartOfScan = 0xDA;
    if (!bytes.starts_with("\xFF\xD8")) return std::nullopt;
    const auto isFrame = [](uint8_t code) {
        return code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
    };
    // Markers without a length: the restart markers, the start of the image and "TEM".
    const auto standsAlone = [](uint8_t code) { return (code >= 0xD0 && code <= 0xD8) || code == 0x01; };
    size_t at = 2;
    while (at + 4 <= bytes.size()) {
        if (static_cast<uint8_t>(bytes[at]) != kMarker) return std::nullopt;
        const auto code = static_cast<uint8_t>(bytes[at + 1]);
        if (code == kMarker) {
            ++at;
            continue;
        }
        if (standsAlone(code)) {
            at += 2;
            continue;
        }
        if (code == kStartOfScan) return std::nullopt;
        const uint32_t length = bigEndian(bytes, at + 2, 2);
        if (isFrame(code)) {
            if (length < 8 || at + 2 + length > bytes.size()) return std::nullopt;
            return plausible(bigEndian(bytes, at + 7, 2), bigEndian(bytes, at + 5, 2));
        }
        at += 2 + length;
    }
    return std::nullopt;
}

/// PNG and JPEG pictures tell their size in their headers, which spares a headless run the decoding, and a
/// window the copy of the pixels that it keeps once they are uploaded.
std::optional<Size> encodedSize(std::string_view bytes) {
    if (auto size = pngSize(bytes)) return size;
    return jpegSize(bytes);
}

/// The pixels that are not opaque.
int64_t clearIn(const Image& image) {
    int64_t clear = 0;
    for (size_t alpha = 3; alpha < image.pixels.size(); alpha += sizeof(Color4B)) clear += image.pixels[alpha] != 255;
    return clear;
}

}  // namespace

Texture::~Texture() {
    GlDevice::forget(*this);
}

Texture* Texture::createWithImage(Image image) {
    auto* texture = create<Texture>();
    texture->size_ = {image.width, image.height};
    texture->image_ = std::move(image);
    return texture;
}

Texture* Texture::createWithEncoded(std::string bytes) {
    if (const auto size = encodedSize(bytes)) {
        return createDeferred(*size, [bytes = std::move(bytes)] {
            auto image = Image::decode(bytes.data(), bytes.size());
            if (!image) log::warn("A damaged picture is left out");
            return std::move(image).value_or(Image());
        });
    }
    auto image = Image::decode(bytes.data(), bytes.size());
    return image ? createWithImage(std::move(*image)) : nullptr;
}

Texture* Texture::createWithPixels(const void* rgba, int width, int height) {
    auto* texture = create<Texture>();
    texture->updatePixels(rgba, width, height);
    return texture;
}

Texture* Texture::createDeferred(Size size, std::function<Image()> paint) {
    auto* texture = create<Texture>();
    texture->size_ = size;
    texture->paint_ = std::move(paint);
    texture->shownChange_ = Rect({}, size);
    return texture;
}

void Texture::updatePixels(const void* rgba, int width, int height, int rowPixels, const std::optional<Rect>& within) {
    pending_.reset();
    const bool resized = !rgba || image_.width != width || image_.height != height || paint_;
    if (resized) image_ = Image(width, height);
    size_ = {image_.width, image_.height};
    paint_ = nullptr;
    // The same pixels again neither count as a change nor are uploaded again; of new ones, only the box around them
    // is uploaded and shown again.
    int left = image_.width, right = -1, top = image_.height, bottom = -1;
    // The picture is opaque once no pixel of it is clear, as a frame of the hand-drawn screens once it is painted
    // over whole: the clear ones are counted, and each change counts those that it clears or fills.
    if (resized) clearPixels_ = rgba ? 0 : static_cast<int64_t>(image_.width) * image_.height;
    if (!clearPixels_) clearPixels_ = clearIn(image_);
    int64_t& clear = *clearPixels_;
    if (rgba && !image_.pixels.empty()) {
        using Pixel = uint32_t;
        static_assert(sizeof(Pixel) == sizeof(Color4B));
        // Only the part that may have changed is looked at.
        const Rect part =
            within && !resized ? within->intersection(Rect(0, 0, width, height)) : Rect(0, 0, width, height);
        const int fromX = static_cast<int>(part.minX()), toX = static_cast<int>(part.maxX());
        const int fromY = static_cast<int>(part.minY()), toY = static_cast<int>(part.maxY());
        const size_t row = width * sizeof(Color4B), span = std::max(toX - fromX, 0) * sizeof(Color4B);
        const size_t sourceRow = rowPixels > 0 ? rowPixels * sizeof(Color4B) : row;
        for (int y = fromY; y < toY && span > 0; ++y) {
            uint8_t* target = image_.pixels.data() + y * row + fromX * sizeof(Pixel);
            const uint8_t* source = static_cast<const uint8_t*>(rgba) + y * sourceRow + fromX * sizeof(Pixel);
            if (!resized && std::memcmp(target, source, span) == 0) continue;
            const auto differs = [&](int x) {
                return resized || std::memcmp(target + (x - fromX) * sizeof(Pixel),
                                              source + (x - fromX) * sizeof(Pixel), sizeof(Pixel));
            };
            int first = fromX, last = toX - 1;
            while (first < toX && !differs(first)) ++first;
            while (last > first && !differs(last)) --last;
            for (int x = first; x <= last; ++x) {
                const size_t alpha = (x - fromX) * sizeof(Pixel) + 3;
                clear += (source[alpha] != 255) - (!resized && target[alpha] != 255);
            }
            left = std::min(left, first);
            right = std::max(right, last);
            top = std::min(top, y);
            bottom = y;
            std::memcpy(target, source, span);
        }
    }
    if (!resized && bottom < 0) return;
    opaque_ = clear == 0 && !image_.pixels.empty();
    const Rect whole(0, 0, image_.width, image_.height);
    const Rect changed = resized ? whole : Rect(left, top, right + 1 - left, bottom + 1 - top);
    if (resized) stale_ = true;
    if (!stale_) unite(unsent_, changed);
    unite(shownChange_, changed);
    ++revision_;
}

void Texture::updatePixelsLater(const void* rgba, int width, int height, const std::optional<Rect>& within) {
    if (!within) {
        if (!rgba) return updatePixels(rgba, width, height);
        pending_ = Pending{rgba, width, height, std::nullopt};
        size_ = {std::max(width, 0), std::max(height, 0)};
        return;
    }
    const bool none = within->size.width <= 0 || within->size.height <= 0;
    updatePixelsLater(rgba, width, height, none ? std::span<const Rect>() : std::span<const Rect>(&*within, 1));
}

void Texture::updatePixelsLater(const void* rgba, int width, int height, std::span<const Rect> within) {
    if (!rgba) return updatePixels(rgba, width, height);
    std::optional<std::vector<Rect>> all(std::in_place, within.begin(), within.end());
    // What an earlier call left to be looked at may have changed as much, but a place within one already named adds
    // nothing. A picture that is not shown, as in a run with no window, gathers the places of frame after frame, each
    // call copying them all again: past so many the copy looks at the whole picture, which finds the same changes.
    if (pending_ && pending_->within) {
        const auto named = [&](const Rect& place) {
            return std::ranges::any_of(*all, [&](const Rect& other) {
                return other.minX() <= place.minX() && other.minY() <= place.minY() && other.maxX() >= place.maxX() &&
                       other.maxY() >= place.maxY();
            });
        };
        for (const Rect& place : *pending_->within)
            if (all->size() <= kMostPendingPlaces && !named(place)) all->push_back(place);
    }
    if ((pending_ && !pending_->within) || all->size() > kMostPendingPlaces) all.reset();
    pending_ = Pending{rgba, width, height, std::move(all)};
    size_ = {std::max(width, 0), std::max(height, 0)};
}

void Texture::copyPending() {
    const std::optional<Pending> pending = std::exchange(pending_, std::nullopt);
    if (!pending) return;
    if (!pending->within) return updatePixels(pending->rgba, pending->width, pending->height);
    // The first call also takes a new size whole; with no place given, it only does that.
    if (pending->within->empty()) return updatePixels(pending->rgba, pending->width, pending->height, 0, Rect());
    for (const Rect& place : *pending->within) updatePixels(pending->rgba, pending->width, pending->height, 0, place);
}

}  // namespace engine
