/*
 * Looks animations up by name in a shared map; a pointer it hands out stays valid until that entry
 * is removed.
 */
#include "platform/engine/render/Animation.h"

#include "platform/engine/base/Immortal.h"

namespace engine {

AnimationCache* AnimationCache::getInstance() {
    return &immortal<AnimationCache>();
}

const Animation* AnimationCache::getAnimation(const std::string& name) const {
    const auto found = animations_.find(name);
    return found == animations_.end() ? nullptr : &found->second;
}

}  // namespace engine
