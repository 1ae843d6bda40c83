#pragma once

#include <cstdint>

#include "platform/engine/base/Geometry.h"
#include "platform/engine/base/Ref.h"
#include "platform/engine/render/Texture.h"

namespace engine {

/// The one picture of a tiled map's tiles, cut into a grid.
struct TiledTileset {
    Ref<Texture> picture;
    uint32_t firstTile = 1;  ///< the global id of its first tile
    int tileCount = 0;
    int columns = 0;
    int tileWidth = 0, tileHeight = 0;
    int spacing = 0, margin = 0;

    bool holds(uint32_t tile) const { return tile >= firstTile && tile - firstTile < static_cast<uint32_t>(tileCount); }
    /// The tile's rectangle of the picture, in pixels from its top left.
    Rect rectOf(uint32_t tile) const;
};

}  // namespace engine
