#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/render/Renderer.h"
#include "platform/engine/scene/Node.h"
#include "platform/engine/tiled/TiledTileset.h"

namespace engine {

/// A tile layer of a tiled map, drawn from the map's one tileset. Its node is named after the layer and covers the
/// whole map; columns count from the left and rows from the top, as in the map file.
class TiledLayer : public Node {
public:
    /// `tiles` holds a global tile id for each place, row by row, with the flip bits of the file; 0 is empty.
    TiledLayer(std::string layerName, int columns, int rows, std::vector<uint32_t> tiles, TiledTileset tileset);

    int getColumns() const { return columns_; }
    int getRows() const { return rows_; }
    /// The tile's global id without its flip bits: 0 for an empty place and outside the layer.
    uint32_t getTileAt(int column, int row) const;
    bool hasTileAt(int column, int row) const { return getTileAt(column, row) != 0; }

    void draw(Renderer& renderer, const Transform& toWorld) override;

    /// The bits of a global id that mirror the tile.
    static constexpr uint32_t kFlippedAcross = 0x80000000, kFlippedDown = 0x40000000, kFlippedDiagonally = 0x20000000,
                              kRotatedHexagon = 0x10000000;
    static constexpr uint32_t kFlipBits = kFlippedAcross | kFlippedDown | kFlippedDiagonally | kRotatedHexagon;

private:
    void buildQuads();

    int columns_, rows_;
    std::vector<uint32_t> tiles_;
    TiledTileset tileset_;
    std::vector<Vertex> quads_;
};

}  // namespace engine
