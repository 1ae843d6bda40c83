#pragma once

class ImageSlots;

/// A save mostly shows the generals of the game before it, and reading and decoding their pictures again was most of
/// a load's time. While a load holds the pictures, those that the old game lets go of are kept by file, and a picture
/// is taken up again only while its file is as it was when it was read. What the loaded game does not take is freed
/// when the load ends.
namespace kept_pictures {

class Holding {
public:
    Holding();
    ~Holding();
    Holding(const Holding&) = delete;
    Holding& operator=(const Holding&) = delete;
};

/// Empties the slots, keeping their pictures while a load holds them.
void release(ImageSlots& slots);

}  // namespace kept_pictures
