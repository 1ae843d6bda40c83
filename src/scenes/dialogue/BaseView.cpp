/*
 * Loads a layout tree and keeps a map from node to the visibility it had when recorded, so later
 * setVisible calls do not change the answer of testNodeStatus. Loading fills the map, and
 * cloneNode extends it for the copies.
 */
#include "scenes/dialogue/BaseView.h"

#include <string>
#include <string_view>

#include "platform/engine/scene/Sprite.h"
#include "platform/widgets/Layout.h"

using engine::Node;

namespace {

// "ui/box.csb" gives "box"; a name without a dot is kept whole, since substr then runs to the end.
std::string stemOf(std::string_view path) {
    if (const size_t slash = path.rfind('/'); slash != path.npos) path.remove_prefix(slash + 1);
    return std::string(path.substr(0, path.rfind('.')));
}

Node* copyOf(Node* source) {
    if (auto* widget = dynamic_cast<widgets::Widget*>(source)) return widget->clone();

    auto* sprite = dynamic_cast<engine::Sprite*>(source);
    Node* copy =
        sprite && sprite->getTexture() ? engine::Sprite::createWithTexture(sprite->getTexture()) : Node::create();
    copy->setAnchorPoint(source->getAnchorPoint());
    copy->setPosition(source->getPosition());
    copy->setScale(source->getScaleX(), source->getScaleY());
    copy->setContentSize(source->getContentSize());
    copy->setVisible(source->isVisible());
    copy->setLocalZOrder(source->getLocalZOrder());
    copy->setName(source->getName());
    return copy;
}

}  // namespace

bool BaseView::loadCsbFile(const char* path) {
    if (!path) return false;
    rootNode = widgets::loadLayout(path);
    if (!rootNode) return false;

    rootNode->setName(stemOf(path));
    operatNodeStatus(rootNode, rootNode->isVisible());
    if (auto* mask = rootNode->getChildByName<widgets::Widget>("maskLayer"); testNodeStatus(mask))
        mask->setSwallowTouches(true);
    return true;
}

void BaseView::operatNodeStatus(const Node* node, bool visible) {
    // A hidden parent hides its whole branch: a visible label under a hidden panel is recorded as
    // false.
    visible = visible && node->isVisible();
    nodeStatus[node] = visible;
    for (const Node* child : node->getChildren()) operatNodeStatus(child, visible);
}

bool BaseView::testNodeStatus(const Node* node) const {
    const auto found = nodeStatus.find(node);
    return found != nodeStatus.end() && found->second;
}

Node* BaseView::cloneNode(Node* source, Node* parent, Node* target) {
    if (!target) {
        target = copyOf(source);
        parent->addChild(target);
    }
    nodeStatus[target] = testNodeStatus(source);
    // A widget's clone may already hold copies of the children. Looking them up by name reuses
    // those, and a child not found there is copied anew.
    for (Node* child : source->getChildren()) cloneNode(child, target, target->getChildByName(child->getName()));
    return target;
}
