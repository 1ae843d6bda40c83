#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/Pixel.h"

namespace engine {
struct Image;
}

class QVImage;
using ImagePtr = std::unique_ptr<QVImage>;

/// A decoded picture for the frame buffer. Every loader gives null for a file it cannot read or decode.
/// `kind` is a ResourceKind.
class QVImage {
public:
    /// Transparent black.
    QVImage(int imageWidth, int imageHeight);

    /// Reads name + ".bmp".
    static ImagePtr Create(std::string_view name, int kind);
    /// Reads a PNG or JPEG file.
    static ImagePtr CreateByFileName(std::string_view name, int kind, bool writable = false);
    /// The same, but a picture without alpha comes out at a tenth of its brightness.
    static ImagePtr CreateByFileNameAndAlhpa(std::string_view name, int kind, int unused = 0);
    static ImagePtr CreateShrinkImageByFileName(std::string_view name, int x, int y, int w, int h, int outWidth,
                                                int outHeight);
    /// Reads a bitmap file or, with engineFormat, a PNG or JPEG file, by its full name.
    static ImagePtr CreateBMPShrinkImageByFileName(std::string_view name, int divisor, bool engineFormat);
    static ImagePtr CreateBMPShrinkImageByFileName(std::string_view name, float scale, bool engineFormat);

    static ImagePtr DecodeBMP32(std::string_view file);
    static ImagePtr DecodeEngineImage(const engine::Image& source);
    static ImagePtr DecodeEngineImageByAlpha(const engine::Image& source);
    static ImagePtr DecodeShrinkEngineImage(const engine::Image& source, int x, int y, int w, int h, int outWidth,
                                            int outHeight);

    /// A copy `divisor` times smaller, nearest neighbour: the pixels that a shrinking loader gives from this
    /// picture's file.
    ImagePtr shrunk(int divisor) const;

    int getWidth() const { return width; }
    int getHeight() const { return height; }
    /// Writing through a row forgets the runs.
    Pixel* row(int y) {
        runStarts.clear();
        stamp = ++lastStamp;
        return pixels.data() + static_cast<std::ptrdiff_t>(y) * width;
    }
    /// Taken anew whenever the pixels may change: it tells this picture from one that took its place in memory, and
    /// from itself before the change.
    std::uint64_t getStamp() const { return stamp; }
    const Pixel* row(int y) const { return pixels.data() + static_cast<std::ptrdiff_t>(y) * width; }

    /// Columns [begin, end) of a row whose pixels are all visible; `opaque` when none of them lets the ground through.
    struct Run {
        int32_t begin;
        int32_t end;
        bool opaque;
    };
    /// The runs of visible pixels of one row, left to right, each of them opaque throughout or nowhere. Found when
    /// first asked for after the pixels were last written.
    std::span<const Run> runs(int y) const {
        // Asked for by every row of every unit in every frame, hence in the header.
        if (runStarts.empty()) findRuns();
        if (y < 0 || y >= height) return {};
        return {allRuns.data() + runStarts[y], allRuns.data() + runStarts[y + 1]};
    }

    bool hasAlpha() const { return alpha; }
    /// Bitmaps are transparent by colour key, other pictures by their alpha channel.
    bool isBMPType() const { return bitmap; }
    static bool isBMPTransparent(Pixel pixel) { return pixel.isColorKey(); }
    void computeBMPAlpha();

    const int width;
    const int height;

private:
    void findRuns() const;
    /// Nearest neighbour.
    ImagePtr resampled(int x, int y, int w, int h, int outWidth, int outHeight) const;
    template <class Shrink>
    static ImagePtr loadShrunk(std::string_view name, bool engineFormat, Shrink shrink);

    std::vector<Pixel> pixels;
    /// The runs of all rows, and where each row's begin: `height` + 1 entries, or none until they are found.
    mutable std::vector<Run> allRuns;
    mutable std::vector<int32_t> runStarts;
    bool alpha = true;
    bool bitmap = true;
    static inline std::atomic<std::uint64_t> lastStamp = 0;
    std::uint64_t stamp = ++lastStamp;
};

inline void DelImage(ImagePtr& image) {
    image.reset();
}

/// name + ".bmp", from the game's resources or from the shared ones.
ImagePtr CreateImage(std::string_view name);
ImagePtr CreateGlobalImage(std::string_view name);

/// A PNG or JPEG file by its full name.
ImagePtr CreateImageFile(std::string_view path);
ImagePtr CreateGlobalImageFile(std::string_view path);
/// Through CreateByFileNameAndAlhpa.
ImagePtr CreateGlobalImageFile(std::string_view path, int unused);

/// name + ".jpg" or ".png" when the flag is set, else name + ".bmp".
ImagePtr CreateImage(std::string_view name, bool jpeg);
ImagePtr CreateImageByPNG(std::string_view name, bool png);

ImagePtr CreateShrinkImageFile(std::string_view name, float scale, bool engineFormat);
ImagePtr CreateShrinkImageFile(std::string_view name, int divisor, bool engineFormat);
