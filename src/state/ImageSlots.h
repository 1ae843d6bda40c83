#pragma once

#include <memory>
#include <unordered_map>

class QVImage;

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
    void remove(int first, int count = 1);
    void clear();
    /// Takes over the pictures of `other` for the slots that are still empty.
    void fillFrom(ImageSlots&& other);

private:
    bool exists(int slot) const { return slot >= 0 && slot < capacity_; }

    int capacity_;
    std::unordered_map<int, std::unique_ptr<QVImage>> images_;
};
