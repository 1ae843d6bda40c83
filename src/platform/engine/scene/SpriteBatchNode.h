#pragma once

#include <string>

#include "platform/engine/render/Texture.h"
#include "platform/engine/scene/Node.h"

namespace engine {

/// A node for sprites cut from one picture. The renderer needs no batching of its own, so it only holds the picture
/// and the room asked for, and draws its children as any node does.
class SpriteBatchNode : public Node {
public:
    /// Null, and logged, when the picture is missing.
    static SpriteBatchNode* create(const std::string& file, int capacity);

    Texture* getTexture() const { return texture_.get(); }
    int getCapacity() const { return capacity_; }

private:
    Ref<Texture> texture_;
    int capacity_ = 0;
};

}  // namespace engine
