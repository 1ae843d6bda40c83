/*
 * Takes the picture from the shared texture cache before making the node, so a batch from `create`
 * has a texture; the capacity is only recorded.
 */
#include "platform/engine/scene/SpriteBatchNode.h"

#include "platform/engine/render/TextureCache.h"

namespace engine {

SpriteBatchNode* SpriteBatchNode::create(const std::string& file, int capacity) {
    Texture* texture = TextureCache::getInstance()->addImage(file);
    if (!texture) return nullptr;
    auto* batch = engine::create<SpriteBatchNode>();
    batch->texture_ = texture;
    batch->capacity_ = capacity;
    return batch;
}

}  // namespace engine
