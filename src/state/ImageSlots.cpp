/*
 * Stores pictures by slot number in three maps that share the slot as key: the picture, the file
 * it came from, and a function that can read it. A lookup returns the picture at hand or runs the
 * reader and keeps the result. Setters empty the slot first, so nothing of an earlier picture
 * lingers, and a file entry exists only beside a picture.
 */
#include "state/ImageSlots.h"

#include <climits>

#include "graphics/QVImage.h"

ImageSlots::ImageSlots() : ImageSlots(INT_MAX) {}
ImageSlots::ImageSlots(int capacity) : capacity_(capacity) {}
// The moves and the destructor are defined here because freeing a picture needs the full QVImage
// type, which the header only declares.
ImageSlots::ImageSlots(ImageSlots&&) noexcept = default;
ImageSlots& ImageSlots::operator=(ImageSlots&&) noexcept = default;
ImageSlots::~ImageSlots() = default;

// The slot keeps ownership; the pointer holds only until the slot is set again, removed, unloaded
// or cleared.
QVImage* ImageSlots::operator[](int slot) const {
    if (const auto found = images_.find(slot); found != images_.end()) return found->second.get();
    const auto later = readers_.find(slot);
    if (later == readers_.end()) return nullptr;
    // A copy: the reader stays for a read after an unload, unless it gives nothing.
    FiledPicture picture = std::function(later->second)();
    if (!picture.image) {
        readers_.erase(slot);
        return nullptr;
    }
    if (picture.file) files_.insert_or_assign(slot, std::move(*picture.file));
    return (images_[slot] = std::move(picture.image)).get();
}

void ImageSlots::forget(int slot) const {
    images_.erase(slot);
    files_.erase(slot);
    readers_.erase(slot);
}

std::optional<PictureFile> PictureFile::of(std::string path) {
    // With an error code the file calls report a missing file instead of throwing.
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
    // Runs before the checks, so a null picture still empties the slot.
    forget(slot);
    if (!image || !exists(slot)) return;
    images_[slot] = std::move(image);
    if (file) files_.emplace(slot, std::move(*file));
}

void ImageSlots::setLater(int slot, std::function<FiledPicture()> read) {
    forget(slot);
    if (read && exists(slot)) readers_.emplace(slot, std::move(read));
}

void ImageSlots::set(int slot, FiledPicture picture, std::function<FiledPicture()> readAgain) {
    set(slot, std::move(picture.image), std::move(picture.file));
    // Has to follow the set, which erases readers. Without a picture the reader is dropped too,
    // and the slot stays empty.
    if (readAgain && images_.contains(slot)) readers_.emplace(slot, std::move(readAgain));
}

void ImageSlots::unload() {
    // Pictures without a reader stay, since they could not be brought back.
    for (const auto& [slot, read] : readers_) {
        images_.erase(slot);
        files_.erase(slot);
    }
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
    // `at` relies on each file entry having its picture, and would throw otherwise.
    for (auto& [slot, file] : files_) filed.emplace_back(std::move(file), std::move(images_.at(slot)));
    clear();
    return filed;
}

void ImageSlots::fillFrom(ImageSlots&& other) {
    // The slots are collected first, because moving entries would disturb the loops over `other`
    // and make a slot look taken before its file and reader had followed.
    std::vector<int> free;
    for (const auto& [slot, image] : other.images_)
        if (isFree(slot)) free.push_back(slot);
    // A slot with both picture and reader was listed above, so it is skipped here.
    for (const auto& [slot, read] : other.readers_)
        if (isFree(slot) && !other.images_.contains(slot)) free.push_back(slot);
    for (const int slot : free) {
        if (auto image = other.images_.extract(slot)) images_.insert(std::move(image));
        if (auto file = other.files_.extract(slot)) files_.insert(std::move(file));
        if (auto read = other.readers_.extract(slot)) readers_.insert(std::move(read));
    }
    // Frees what was not taken: slots already in use here or beyond this capacity.
    other.clear();
}
