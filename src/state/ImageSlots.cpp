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

std::optional<PictureFile> PictureFile::of(std::string path) {
    std::error_code failed;
    const auto size = std::filesystem::file_size(path, failed);
    if (failed) return std::nullopt;
    const auto written = std::filesystem::last_write_time(path, failed);
    if (failed) return std::nullopt;
    return PictureFile{std::move(path), size, written};
}

void ImageSlots::set(int slot, ImagePtr image) {
    set(slot, std::move(image), std::nullopt);
}

void ImageSlots::set(int slot, ImagePtr image, std::optional<PictureFile> file) {
    files_.erase(slot);
    if (!image || !exists(slot)) {
        images_.erase(slot);
        return;
    }
    images_[slot] = std::move(image);
    if (file) files_.emplace(slot, std::move(*file));
}

void ImageSlots::remove(int first, int count) {
    for (int i = 0; i < count; ++i) {
        images_.erase(first + i);
        files_.erase(first + i);
    }
}

void ImageSlots::clear() {
    images_.clear();
    files_.clear();
}

std::vector<std::pair<PictureFile, ImagePtr>> ImageSlots::takeFiled() {
    std::vector<std::pair<PictureFile, ImagePtr>> filed;
    for (auto& [slot, file] : files_) filed.emplace_back(std::move(file), std::move(images_.at(slot)));
    clear();
    return filed;
}

void ImageSlots::fillFrom(ImageSlots&& other) {
    images_.merge(other.images_);
    // What stays in `other` is what this one had already; its files are no business of this one.
    for (auto& [slot, file] : other.files_)
        if (!other.images_.contains(slot)) files_.insert_or_assign(slot, std::move(file));
}
