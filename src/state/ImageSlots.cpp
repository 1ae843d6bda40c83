#include "state/ImageSlots.h"

#include <climits>

#include "graphics/QVImage.h"

ImageSlots::ImageSlots() : ImageSlots(INT_MAX) {}
ImageSlots::ImageSlots(int capacity) : capacity_(capacity) {}
ImageSlots::ImageSlots(ImageSlots&&) noexcept = default;
ImageSlots& ImageSlots::operator=(ImageSlots&&) noexcept = default;
ImageSlots::~ImageSlots() = default;

QVImage* ImageSlots::operator[](int slot) const {
    const auto found = images_.find(slot);
    return found == images_.end() ? nullptr : found->second.get();
}

void ImageSlots::set(int slot, ImagePtr image) {
    if (image && exists(slot))
        images_[slot] = std::move(image);
    else
        images_.erase(slot);
}

void ImageSlots::remove(int first, int count) {
    for (int i = 0; i < count; ++i) images_.erase(first + i);
}

void ImageSlots::clear() {
    images_.clear();
}

void ImageSlots::fillFrom(ImageSlots&& other) {
    images_.merge(other.images_);
}
