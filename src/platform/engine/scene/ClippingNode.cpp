/*
 * Draws a node masked by a second one, the stencil, which it enters, exits and visits itself. The
 * stencil is recorded first, then the node's own content, and setStencil keeps a replaced
 * stencil's running state in step.
 */
#include "platform/engine/scene/ClippingNode.h"

#include "platform/engine/render/Renderer.h"

namespace engine {

ClippingNode* ClippingNode::create(Node* stencil) {
    auto* node = engine::create<ClippingNode>();
    node->setStencil(stencil);
    return node;
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil_ && stencil_->isRunning()) stencil_->onExit();
    if (stencil_) stencil_->keepUntilFrameEnd();
    stencil_ = stencil;
    if (stencil_ && isRunning()) stencil_->onEnter();
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_ && !stencil_->isRunning()) stencil_->onEnter();
}

void ClippingNode::onExit() {
    if (stencil_ && stencil_->isRunning()) stencil_->onExit();
    Node::onExit();
}

void ClippingNode::visit(Renderer& renderer, const Transform& parentToWorld) {
    if (!isVisible()) return;
    renderer.beginStencil(alphaThreshold_, inverted_);
    // The stencil lives in this node's space and so moves with it; Node::visit below gets the
    // parent's transform unchanged.
    if (stencil_) stencil_->visit(renderer, parentToWorld * getNodeToParentTransform());
    renderer.useStencil();
    Node::visit(renderer, parentToWorld);
    renderer.endStencil();
}

}  // namespace engine
