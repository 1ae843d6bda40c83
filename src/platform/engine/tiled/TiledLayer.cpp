/*
 * Builds the triangles of a tile layer once, in the constructor, and hands the same list to the
 * renderer at each draw. rectOf finds a tile's place in the tileset picture, and buildQuads turns
 * it into texture coordinates. Ids are stored with their flip bits, so they are masked before use
 * as a tile number.
 */
#include "platform/engine/tiled/TiledLayer.h"

#include <array>

namespace engine {

Rect TiledTileset::rectOf(uint32_t tile) const {
    // With firstTile 1, 8 columns, 16-pixel tiles, margin 1 and spacing 2, tile 11 has index 10,
    // so column 2 and row 1, and its corner is at (1 + 2 * 18, 1 + 18) = (37, 19).
    const int index = static_cast<int>(tile - firstTile);
    const int column = columns > 0 ? index % columns : 0, row = columns > 0 ? index / columns : 0;
    return Rect(static_cast<float>(margin + column * (tileWidth + spacing)),
                static_cast<float>(margin + row * (tileHeight + spacing)), static_cast<float>(tileWidth),
                static_cast<float>(tileHeight));
}

TiledLayer::TiledLayer(std::string layerName, int columns, int rows, std::vector<uint32_t> tiles, TiledTileset tileset)
    : columns_(columns), rows_(rows), tiles_(std::move(tiles)), tileset_(std::move(tileset)) {
    setName(std::move(layerName));
    setAnchorPoint({0, 0});
    // Reads the members, as the tileset parameter has been moved from.
    setContentSize(
        Size(static_cast<float>(columns_ * tileset_.tileWidth), static_cast<float>(rows_ * tileset_.tileHeight)));
    buildQuads();
}

uint32_t TiledLayer::getTileAt(int column, int row) const {
    if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return 0;
    return tiles_[static_cast<size_t>(row * columns_ + column)] & ~kFlipBits;
}

void TiledLayer::buildQuads() {
    const Texture* picture = tileset_.picture.get();
    // Without a picture there is nothing to divide by or draw; getTileAt still answers.
    if (!picture || picture->getContentSize().isEmpty()) return;
    const Size whole = picture->getContentSize();
    const float width = static_cast<float>(tileset_.tileWidth), height = static_cast<float>(tileset_.tileHeight);
    for (int row = 0; row < rows_; ++row) {
        for (int column = 0; column < columns_; ++column) {
            const uint32_t stored = tiles_[static_cast<size_t>(row * columns_ + column)];
            const uint32_t tile = stored & ~kFlipBits;
            if (tile == 0) continue;
            const Rect part = tileset_.rectOf(tile);
            float left = part.minX() / whole.width, right = part.maxX() / whole.width;
            float top = part.minY() / whole.height, bottom = part.maxY() / whole.height;
            // Swapping the texture's edges mirrors the picture while the corners stay in place.
            if (stored & kFlippedAcross) std::swap(left, right);
            if (stored & kFlippedDown) std::swap(top, bottom);
            // Row 0 is the top row, and the world's y goes up.
            const float x = static_cast<float>(column) * width, y = static_cast<float>(rows_ - 1 - row) * height;
            const Vertex bottomLeft{{x, y}, {left, bottom}}, bottomRight{{x + width, y}, {right, bottom}},
                topRight{{x + width, y + height}, {right, top}}, topLeft{{x, y + height}, {left, top}};
            // Two triangles that share the diagonal from bottom left to top right.
            quads_.insert(quads_.end(), {bottomLeft, bottomRight, topRight, bottomLeft, topRight, topLeft});
        }
    }
}

void TiledLayer::draw(Renderer& renderer, const Transform& toWorld) {
    renderer.drawTriangles(Paint::of(*this, tileset_.picture.get()), toWorld, quads_);
}

}  // namespace engine
