/*
 * Finds the texture region behind a name and paints it into a rectangle, as one stretched quad or
 * as nine parts with fixed edges. The constructor settles region, density and slicing; `draw` then
 * measures the source in pixels and the target in units, with `density_` linking the two.
 */
#include "platform/widgets/parts/Picture.h"

#include <algorithm>

#include "platform/engine/render/SpriteFrameCache.h"

namespace widgets {
namespace {

using namespace engine;

constexpr float kFineDensity = 3;

/// The edges of the three bands of a length whose outer two are `border` wide, or as wide as fits.
std::array<float, 4> bands(float length, float border) {
    // A length of 15 with a border of 10 gives 0, 7.5, 7.5, 15: the middle band is empty.
    border = std::min(border, length / 2);
    return {0, border, length - border, length};
}

}  // namespace

Picture::Picture(const std::string& name) : name_(name) {
    const std::string file = name.starts_with("ui://") && resolveAddress ? resolveAddress(name) : name;
    if (file.empty()) return;
    // A frame of a loaded sheet goes before a file of the same name.
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(file);
    if (!frame) frame = SpriteFrame::create(file);
    if (frame) region_ = frame->getRegion();
    if (file.starts_with("theme/") || file.find("@3x") != file.npos) density_ = kFineDensity;
    sliced_ = file.ends_with("_9.png");
}

Picture::Picture(SpriteFrame* frame) {
    if (frame) region_ = frame->getRegion();
}

Rect Picture::fittedInto(const Rect& area) const {
    // Avoids dividing by zero for an empty picture. Otherwise 100 by 50 in a 60 by 60 area becomes
    // 60 by 30, 15 above the bottom.
    if (size().isEmpty()) return area;
    const Size fitted = size() * std::min(area.size.width / size().width, area.size.height / size().height);
    return {area.center() - fitted.center(), fitted};
}

void Picture::draw(Renderer& renderer, Paint paint, const Transform& toWorld, const Rect& area, float border) const {
    const Size original = region_.originalSize, part = region_.rect.size;
    if (!region_.texture || original.isEmpty() || area.size.isEmpty()) return;
    paint.texture = region_.texture;
    if (!sliced_ && border <= 0) {
        // Stretches the original size, not the trimmed part, so that trimmed margins keep their
        // share. With an original width of 100, a part of 60 and an offset of 10, the part covers
        // 30 to 90.
        const Transform stretch{
            {area.size.width / original.width, 0}, {0, area.size.height / original.height}, area.origin};
        return renderer.drawQuad(paint, toWorld * stretch,
                                 Rect(original.center() + region_.offset - part.center(), part),
                                 region_.corners(Rect({}, part)));
    }

    // In units: 90 pixels at density 3 give edges of 10, cut from the source at 30 and 60.
    const Size edge = border > 0 ? Size(border, border) : part / density_ / 3;
    const auto fromX = bands(part.width, edge.width * density_), fromY = bands(part.height, edge.height * density_);
    const auto toX = bands(area.size.width, edge.width), toY = bands(area.size.height, edge.height);
    for (size_t row = 0; row < 3; ++row) {
        for (size_t column = 0; column < 3; ++column) {
            const Rect source(fromX[column], fromY[row], fromX[column + 1] - fromX[column],
                              fromY[row + 1] - fromY[row]);
            // Source rows count down from the top while y grows upwards, hence the subtraction
            // from `maxY`.
            const Rect target(area.minX() + toX[column], area.maxY() - toY[row + 1], toX[column + 1] - toX[column],
                              toY[row + 1] - toY[row]);
            if (!target.size.isEmpty()) renderer.drawQuad(paint, toWorld, target, region_.corners(source));
        }
    }
}

}  // namespace widgets
