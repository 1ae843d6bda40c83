/*
 * Draws a picture as three by three quads, so that the borders keep their size and the middle
 * takes up the stretch. draw calls cut once for each axis, and neighbouring cuts bound the source
 * and target of each quad.
 */
#include "platform/engine/scene/NineSlice.h"

#include <algorithm>

#include "platform/engine/render/Renderer.h"

namespace engine {
namespace {

/// Where the three bands of one axis begin and end, in the picture and on the node.
struct Cuts {
    // Band i runs from entry i to entry i + 1.
    std::array<float, 4> source, target;
};

// A picture of 30 with its middle from 10 to 20 on a node of 100 gives source 0, 10, 20, 30 and
// target 0, 10, 90, 100. On a node of 10 the squeeze is 0.5 and the target 0, 5, 5, 10.
Cuts cut(float pictureLength, float middleFrom, float middleTo, float nodeLength) {
    const float head = std::clamp(middleFrom, 0.0f, pictureLength);
    const float tail = pictureLength - std::clamp(middleTo, head, pictureLength);
    // A node smaller than its two borders squeezes them alike.
    const float squeeze = head + tail > nodeLength ? nodeLength / (head + tail) : 1;
    return {{0, head, pictureLength - tail, pictureLength},
            {0, head * squeeze, nodeLength - tail * squeeze, nodeLength}};
}

}  // namespace

NineSlice* NineSlice::create(const std::string& file, const Rect& capInsets) {
    NineSlice* node = create();
    node->setCapInsets(capInsets);
    return node->setTexture(file) ? node : nullptr;
}

void NineSlice::draw(Renderer& renderer, const Transform& toWorld) {
    if (!slicing_) return Sprite::draw(renderer, toWorld);
    const Size picture = getTextureRect().size;
    const Size size = getContentSize();
    if (!getTexture() || picture.isEmpty() || size.isEmpty()) return;

    const Rect middle = middle_.size.isEmpty() ? Rect({picture.width / 3, picture.height / 3}, picture / 3) : middle_;
    const Cuts across = cut(picture.width, middle.minX(), middle.maxX(), size.width);
    const Cuts down = cut(picture.height, middle.minY(), middle.maxY(), size.height);
    const Paint paint = Paint::of(*this, getTexture());
    const Transform transform = flipped(toWorld);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const Rect source(across.source[column], down.source[row],
                              across.source[column + 1] - across.source[column],
                              down.source[row + 1] - down.source[row]);
            // The picture is measured from its top but the node from its bottom, so rows are
            // turned over: with target cuts 0, 10, 90, 100, row 0 lands at y 90 to 100.
            const Rect target(across.target[column], size.height - down.target[row + 1],
                              across.target[column + 1] - across.target[column],
                              down.target[row + 1] - down.target[row]);
            renderer.drawQuad(paint, transform, target, region().corners(source));
        }
    }
}

}  // namespace engine
