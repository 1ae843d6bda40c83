/*
 * Keeps the two directions of the badge tree in step: a parent owns its children by name, and a
 * child points back without owning. Each recalculation stores its result in the node, where the
 * parent's sum reads it.
 */
#include "ui/common/badges/RedDotNode.h"

#include "platform/widgets/Widget.h"

void RedDotNode::setParent(RedDotNode* node) {
    // Leaving the parent may drop the last reference to this node while the method still runs.
    keepUntilFrameEnd();
    if (parent) std::erase_if(parent->children, [this](const auto& entry) { return entry.second == this; });
    parent = node;
}

RedDotNode* RedDotNode::getChildNode(const std::string& key) const {
    const auto found = children.find(key);
    return found == children.end() ? nullptr : found->second.get();
}

bool RedDotNode::addChild(RedDotNode* node) {
    if (!node) return false;
    if (getChildNode(node->name) == node) return true;
    node->setParent(this);
    // An older child of the same name must lose its parent pointer before its entry is
    // overwritten.
    removeChild(node);
    children[node->name] = node;
    return true;
}

void RedDotNode::removeChild(RedDotNode* node) {
    if (RedDotNode* child = node ? getChildNode(node->name) : nullptr) child->setParent(nullptr);
}

void RedDotNode::removeChildren() {
    for (auto& [key, child] : children) child->parent = nullptr;
    children.clear();
}

RedDotData RedDotNode::getReCalResult() {
    // The copy lets the function clear or replace itself while it runs.
    if (const CalculateFunc calculate = calculateFunc) calResult = calculate();
    return calResult;
}

RedDotData RedDotNode::getReCalResultByChildrenDots() {
    int sum = 0;
    // Counts of -1, 3 and 2 give 5.
    for (const auto& [key, child] : children) sum += std::max(0, child->calResult.num);
    return calResult = sum > 0 ? RedDotData{eRedDotNormal, sum} : RedDotData{};
}

void RedDotNode::setUI(widgets::Widget* component) {
    ui = component;
}
