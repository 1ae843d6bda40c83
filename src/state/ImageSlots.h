#pragma once

#include <cstdint>
#include <filesystem>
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

/// Pictures by number, owned. A slot that is empty or outside the capacity reads as null.
class ImageSlots {
public:
    ImageSlots();
    explicit ImageSlots(int capacity);
    ImageSlots(ImageSlots&&) noexcept;
    ImageSlots& operator=(ImageSlots&&) noexcept;
    ~ImageSlots();

    QVImage* operator[](int slot) const;
    /// Whether the slot exists and holds nothing yet.
    bool isFree(int slot) const { return exists(slot) && !(*this)[slot]; }
    /// Frees the picture that the slot held. Null empties the slot.
    void set(int slot, std::unique_ptr<QVImage> image);
    /// The same, remembering the file that the picture was read from.
    void set(int slot, std::unique_ptr<QVImage> image, std::optional<PictureFile> file);
    void remove(int first, int count = 1);
    void clear();
    /// Empties every slot and hands over the pictures whose files are known.
    std::vector<std::pair<PictureFile, std::unique_ptr<QVImage>>> takeFiled();
    /// Takes over the pictures of `other` for the slots that are still empty.
    void fillFrom(ImageSlots&& other);

private:
    bool exists(int slot) const { return slot >= 0 && slot < capacity_; }

    int capacity_;
    std::unordered_map<int, std::unique_ptr<QVImage>> images_;
    std::unordered_map<int, PictureFile> files_;
};
