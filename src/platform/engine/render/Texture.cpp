#include "platform/engine/render/Texture.h"

#include <cstring>

#include "platform/engine/backend/GlDevice.h"
#include "platform/engine/system/Log.h"

namespace engine {
namespace {

/// A PNG tells its size in its first bytes, which spares a headless run the decoding.
std::optional<Size> pngSize(std::string_view bytes) {
    constexpr std::string_view kSignature = "\x89PNG\r\n\x1a\n";
    constexpr size_t kWidthAt = 16, kHeightAt = 20, kHeaderEnd = 24;
    constexpr uint32_t kLargestSide = 1 << 15;
    if (bytes.size() < kHeaderEnd || !bytes.starts_with(kSignature)) return std::nullopt;
    const auto bigEndian = [&](size_t at) {
        uint32_t value = 0;
        for (char byte : bytes.substr(at, 4)) value = value << 8 | static_cast<uint8_t>(byte);
        return value;
    };
    const uint32_t width = bigEndian(kWidthAt), height = bigEndian(kHeightAt);
    if (width == 0 || height == 0 || width > kLargestSide || height > kLargestSide) return std::nullopt;
    return Size(width, height);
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
    if (const auto size = pngSize(bytes)) {
        return createDeferred(*size, [bytes = std::move(bytes)] {
            auto image = Image::decode(bytes.data(), bytes.size());
            if (!image) log::warn("A damaged PNG picture is left out");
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
    return texture;
}

void Texture::updatePixels(const void* rgba, int width, int height, int rowPixels) {
    if (!rgba || image_.width != width || image_.height != height) image_ = Image(width, height);
    size_ = {image_.width, image_.height};
    paint_ = nullptr;
    stale_ = true;
    if (!rgba || image_.pixels.empty()) return;
    const size_t row = width * sizeof(Color4B);
    const size_t sourceRow = rowPixels > 0 ? rowPixels * sizeof(Color4B) : row;
    for (size_t y = 0; y < static_cast<size_t>(height); ++y) {
        std::memcpy(&image_.pixels[y * row], static_cast<const uint8_t*>(rgba) + y * sourceRow, row);
    }
}

}  // namespace engine
