#pragma once

#include <unordered_map>

class QVImage;

/// Pictures by number, owned. A slot that is empty or outside the capacity reads as null.
class ImageSlots {
public:
    explicit ImageSlots(int capacity = 1 << 30) : capacity_(capacity) {}
    ImageSlots(ImageSlots&& other) noexcept : capacity_(other.capacity_) { images_.swap(other.images_); }
    ImageSlots& operator=(ImageSlots&& other) noexcept;
    ~ImageSlots() { clear(); }

    QVImage* operator[](int slot) const {
        const auto found = images_.find(slot);
        return found == images_.end() ? nullptr : found->second;
    }
    /// Whether the slot exists and holds nothing yet.
    bool isFree(int slot) const { return slot >= 0 && slot < capacity_ && !(*this)[slot]; }
    /// Takes the picture over and frees the one that the slot held. Null empties the slot.
    void set(int slot, QVImage* image);
    void remove(int first, int count = 1);
    void clear();

private:
    int capacity_;
    std::unordered_map<int, QVImage*> images_;
};
