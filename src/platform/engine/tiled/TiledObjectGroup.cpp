#include "platform/engine/tiled/TiledObjectGroup.h"

#include <algorithm>

namespace engine {

std::string TiledObject::property(std::string_view key, std::string fallback) const {
    const auto found = properties.find(key);
    return found == properties.end() ? fallback : found->second;
}

const TiledObject* TiledObjectGroup::find(std::string_view objectName) const {
    const auto found = std::ranges::find(objects, objectName, &TiledObject::name);
    return found == objects.end() ? nullptr : &*found;
}

}  // namespace engine
