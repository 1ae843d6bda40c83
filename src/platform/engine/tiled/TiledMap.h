#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/scene/Node.h"
#include "platform/engine/tiled/TiledLayer.h"
#include "platform/engine/tiled/TiledObjectGroup.h"

namespace engine {

/// An orthogonal map of the Tiled editor's TMX format, with one tileset picture. Tile layers in CSV, XML or base64
/// (plain, zlib or gzip) become child nodes in the file's order, each named after its layer; object groups are kept as
/// data. The node's content size is the map's: its columns and rows times the tile size, in map units.
class TiledMap : public Node {
public:
    /// Null, and logged, when the file is missing or is no map of this kind. The tileset picture is looked for beside
    /// the file.
    static TiledMap* create(const std::string& file);
    /// From the text of a map file; `folder` is where its pictures lie.
    static TiledMap* createFromText(std::string_view tmx, const std::string& folder, const std::string& origin = "map");

    /// In tiles.
    Size getMapSize() const { return mapSize_; }
    /// In map units.
    Size getTileSize() const { return tileSize_; }
    /// Null when there is no tile layer of that name.
    TiledLayer* getLayer(std::string_view name) const;
    /// Null when there is no object group of that name.
    const TiledObjectGroup* getObjectGroup(std::string_view name) const;
    const std::vector<TiledObjectGroup>& getObjectGroups() const { return objectGroups_; }
    const std::vector<TiledLayer*>& getLayers() const { return layers_; }

private:
    friend class TmxReader;

    Size mapSize_, tileSize_;
    std::vector<TiledLayer*> layers_;  ///< children of this node
    std::vector<TiledObjectGroup> objectGroups_;
};

}  // namespace engine
