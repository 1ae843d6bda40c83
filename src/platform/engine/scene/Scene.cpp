/*
 * Fixes a scene's size from the director's window size once, while the scene is constructed.
 */
#include "platform/engine/scene/Scene.h"

#include "platform/engine/Director.h"

namespace engine {

Scene::Scene() {
    setAnchorPoint(anchor::kCenter);
    setIgnoreAnchorPointForPosition(true);
    setContentSize(Director::getInstance()->getWinSize());
}

}  // namespace engine
