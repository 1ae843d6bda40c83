#include "state/ImageSlots.h"

#include <climits>

#include "graphics/QVImage.h"

ImageSlots::ImageSlots() : ImageSlots(INT_MAX) {}
ImageSlots::ImageSlots(int capacity) : capacity_(capacity) {}
ImageSlots::ImageSlots(ImageSlots&&) noexcept = default;
ImageSlots& ImageSlots::operator=(ImageSlots&&) noexcept = default;
ImageSlots::~ImageSlots() = default;

QVImage* ImageSlots::operator[](int slot) const {
    if (const auto found = images_.find(slot); found != images_.end()) return found->second.get();
    const auto later = readers_.find(slot);
    if (later == readers_.end()) return nullptr;
    const std::function<FiledPicture()> read = std::move(later->second);
    readers_.erase(later);
    FiledPicture picture = read();
    if (!picture.image) return nullptr;
    if (picture.file) files_.insert_or_assign(slot, std::move(*picture.file));
    return (images_[slot] = std::move(picture.image)).get();
}

void ImageSlots::forget(int slot) const {
    images_.erase(slot);
    files_.erase(slot);
    readers_.erase(slot);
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
    forget(slot);
    if (!image || !exists(slot)) return;
    images_[slot] = std::move(image);
    if (file) files_.emplace(slot, std::move(*file));
}

void ImageSlots::setLater(int slot, std::function<FiledPicture()> read) {
    forget(slot);
    if (read && exists(slot)) readers_.emplace(slot, std::move(read));
}

const PictureFile* ImageSlots::fileOf(int slot) const {
    const auto found = files_.find(slot);
    return found == files_.end() ? nullptr : &found->second;
}

void ImageSlots::remove(int first, int count) {
    for (int i = 0; i < count; ++i) forget(first + i);
}

void ImageSlots::clear() {
    images_.clear();
    files_.clear();
    readers_.clear();
}

std::vector<std::pair<PictureFile, ImagePtr>> ImageSlots::takeFiled() {
    std::vector<std::pair<PictureFile, ImagePtr>> filed;
    for (auto& [slot, file] : files_) filed.emplace_back(std::move(file), std::move(images_.at(slot)));
    clear();
    return filed;
}

void ImageSlots::fillFrom(ImageSlots&& other) {
    for (auto& [slot, image] : other.images_) {
        if (!isFree(slot)) continue;
        if (const auto file = other.files_.find(slot); file != other.files_.end())
            files_.insert_or_assign(slot, std::move(file->second));
        images_[slot] = std::move(image);
    }
    for (auto& [slot, read] : other.readers_)
        if (isFree(slot)) readers_[slot] = std::move(read);
    other.clear();
}
