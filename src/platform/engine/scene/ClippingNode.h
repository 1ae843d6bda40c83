#pragma once

#include "platform/engine/scene/Node.h"

namespace engine {

/// Shows its children only where the stencil node paints. For a plain rectangle use `Node::setClipsToBounds`.
class ClippingNode : public Node {
public:
    static ClippingNode* create(Node* stencil = nullptr);

    /// The stencil is placed in this node's space and is never seen itself.
    void setStencil(Node* stencil);
    Node* getStencil() const { return stencil_; }
    /// Shows the children where the stencil does not paint.
    void setInverted(bool inverted) { inverted_ = inverted; }
    bool isInverted() const { return inverted_; }
    /// Only stencil pixels with more alpha than this count; at 1, the default, all of them do.
    void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }
    float getAlphaThreshold() const { return alphaThreshold_; }

    void onEnter() override;
    void onExit() override;
    void visit(Renderer& renderer, const Transform& parentToWorld) override;

private:
    Ref<Node> stencil_;
    bool inverted_ = false;
    float alphaThreshold_ = 1;
};

}  // namespace engine
