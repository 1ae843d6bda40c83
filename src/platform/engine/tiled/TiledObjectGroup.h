#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A marked place of a tiled map. Positions are in map units with y upwards from the map's bottom edge: (x, y) is the
/// bottom left corner of the object's box, so a point object lies at (x, y) and an area spans to (x + width, y +
/// height).
struct TiledObject {
    std::string name;
    std::string type;
    float x = 0, y = 0, width = 0, height = 0;
    std::map<std::string, std::string, std::less<>> properties;

    /// The property's text, or `fallback` without it.
    std::string property(std::string_view key, std::string fallback = {}) const;
};

/// An object group of a tiled map: its objects in the file's order.
struct TiledObjectGroup {
    std::string name;
    bool visible = true;
    std::vector<TiledObject> objects;
    std::map<std::string, std::string, std::less<>> properties;

    /// The first object of that name, or null.
    const TiledObject* find(std::string_view objectName) const;
};

}  // namespace engine
