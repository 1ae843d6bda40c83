#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class QVImage;

/// The file that a picture was read from, as it was then.
struct PictureFile {
    std::string path;
    std::uintmax_t size = 0;
    std::filesystem::file_time_type written;

    /// Nothing for a file that is not there.
    static std::optional<PictureFile> of(std::string path);
    bool operator==(const PictureFile&) const = default;
};

/// A picture as a loader gives it, with the file that it was read from when that is a file on the disk.
struct FiledPicture {
    std::unique_ptr<QVImage> image;
    std::optional<PictureFile> file;
};

/// Pictures by number, owned. A slot that is empty or outside the capacity reads as null.
///
/// A slot may also hold the way to read its picture, which is then read when the slot is first asked for: most of
/// the pictures that a game may show are never shown, and decoding them all would hold them all.
class ImageSlots {
public:
    ImageSlots();
    explicit ImageSlots(int capacity);
    ImageSlots(ImageSlots&&) noexcept;
    ImageSlots& operator=(ImageSlots&&) noexcept;
    ~ImageSlots();

    /// Reads a picture left for later: a slot whose reading gave nothing is empty from then on.
    QVImage* operator[](int slot) const;
    /// Whether the slot exists and holds nothing yet, neither a picture nor a picture to read.
    bool isFree(int slot) const { return exists(slot) && !images_.contains(slot) && !readers_.contains(slot); }
    /// Frees the picture that the slot held. Null empties the slot.
    void set(int slot, std::unique_ptr<QVImage> image);
    /// The same, remembering the file that the picture was read from.
    void set(int slot, std::unique_ptr<QVImage> image, std::optional<PictureFile> file);
    /// Frees what the slot held and leaves it to `read` when it is first asked for.
    void setLater(int slot, std::function<FiledPicture()> read);
    /// Puts a picture at hand in the slot, with the way to read it again after an unload.
    void set(int slot, FiledPicture picture, std::function<FiledPicture()> readAgain);
    /// Frees the pictures that a slot knows how to read again, and reads each when it is next asked for.
    void unload();
    /// The file that the slot's picture was read from; nothing while it is still to be read.
    const PictureFile* fileOf(int slot) const;
    void remove(int first, int count = 1);
    void clear();
    /// Empties every slot and hands over the pictures whose files are known; those still to be read are dropped.
    std::vector<std::pair<PictureFile, std::unique_ptr<QVImage>>> takeFiled();
    /// Takes over the pictures of `other`, read or still to be read, for the slots that are still free.
    void fillFrom(ImageSlots&& other);

private:
    bool exists(int slot) const { return slot >= 0 && slot < capacity_; }
    void forget(int slot) const;

    int capacity_;
    // Asking for a slot may read its picture.
    mutable std::unordered_map<int, std::unique_ptr<QVImage>> images_;
    mutable std::unordered_map<int, PictureFile> files_;
    mutable std::unordered_map<int, std::function<FiledPicture()>> readers_;
};
