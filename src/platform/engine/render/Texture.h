#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/base/Geometry.h"
#include "platform/engine/base/Ref.h"
#include "platform/engine/render/Image.h"

namespace engine {

/// A picture that nodes can draw. Its pixels are decoded and uploaded only when a frame is really shown.
class Texture : public RefCounted {
public:
    ~Texture() override;

    static Texture* createWithImage(Image image);
    /// From the bytes of a picture file; null when they are no picture.
    static Texture* createWithEncoded(std::string bytes);
    /// From RGBA 8888 pixels, top row first; null pixels give a transparent picture.
    static Texture* createWithPixels(const void* rgba, int width, int height);
    /// `paint` is asked for the pixels at the first showing; they may be finer than `size`.
    static Texture* createDeferred(Size size, std::function<Image()> paint);

    /// Replaces size and pixels with a copy. `rowPixels` is the source's row length, 0 for `width`. A caller that
    /// knows that no pixel outside `within` (in pixels from the top left) changed since the last copy has only that
    /// part compared and copied.
    void updatePixels(const void* rgba, int width, int height, int rowPixels = 0,
                      const std::optional<Rect>& within = std::nullopt);
    /// The same, but the copy is taken only when the texture is next shown, or when copyPending is called: until
    /// then the caller leaves the pixels as they are. A frame that nothing shows, as in a headless run, costs no copy.
    /// The parts that the calls before the copy say their changes lie within add up.
    void updatePixelsLater(const void* rgba, int width, int height, const std::optional<Rect>& within = std::nullopt);
    /// The same where the changes lie within any of several places, as the figures and texts of a hand-drawn screen
    /// far apart on it: only those are compared, not the box around them all. None says that nothing changed.
    void updatePixelsLater(const void* rgba, int width, int height, std::span<const Rect> within);
    /// Takes the copy that updatePixelsLater left for later, if any.
    void copyPending();

    Size getContentSize() const { return size_; }
    int getPixelsWide() const { return static_cast<int>(size_.width); }
    int getPixelsHigh() const { return static_cast<int>(size_.height); }
    /// Grows whenever the pixels may have changed. A copy taken later counts only when its pixels are new.
    unsigned getRevision() const { return revision_; }
    bool hasPendingCopy() const { return pending_.has_value(); }
    /// The pixels that changed since `takeShownChange`, in pixels from the top left; empty when none did. A picture
    /// that changed its size or is painted changed whole.
    const Rect& getShownChange() const { return shownChange_; }
    void takeShownChange() { shownChange_ = {}; }
    /// Whether every pixel is opaque: known once the device has taken the picture, or once its pixels were copied.
    bool isOpaque() const { return opaque_; }
    /// Linear filtering (the default) or hard pixels.
    void setSmooth(bool smooth) { smooth_ = smooth; }
    bool isSmooth() const { return smooth_; }

private:
    friend class GlDevice;

    struct Pending {
        const void* rgba;
        int width, height;
        std::optional<std::vector<Rect>> within;
    };

    Size size_;
    Image image_;
    std::function<Image()> paint_;
    std::optional<Pending> pending_;
    bool smooth_ = true;
    bool opaque_ = false;
    std::optional<int64_t> clearPixels_;  ///< Of `image_`, once counted.
    bool stale_ = true;                   ///< The device uploads the whole picture.
    Rect unsent_;                         ///< Else this part of it.
    Rect shownChange_;
    unsigned revision_ = 0;
    unsigned deviceName_ = 0;
    unsigned deviceGeneration_ = 0;
};

}  // namespace engine
