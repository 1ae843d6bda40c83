/*
 * Attaches and detaches `viewNode`; a view already under the parent keeps its z-order but counts
 * as shown, while adding with a null view or parent changes nothing.
 */
#include "scenes/dialogue/BaseController.h"

#include "platform/engine/scene/Node.h"

void BaseController::addToParent(engine::Node* parent, int zOrder) {
    if (!viewNode || !parent) return;
    if (viewNode->getParent() != parent) parent->addChild(viewNode, zOrder);
    shown = true;
}

void BaseController::removeFromParent() {
    if (viewNode && viewNode->getParent()) viewNode->removeFromParent();
    shown = false;
}

bool BaseController::init() {
    shown = false;
    return true;
}
