/*
 * Keeps a tree of badge nodes and draws their states on package components. A refresh makes a node
 * recompute its state, then passes that state and the node's component to `setRedDot`, which takes
 * the old badge off before it adds a new one. The constructor fills the first level from a table
 * that also turns tags into names.
 */
#include "ui/common/RedDots.h"

#include "platform/engine/base/Immortal.h"
#include "platform/ui/Package.h"

namespace {

// Larger counts are cut to this: 1500 shows as "999".
constexpr int kLargestCount = 999;
// Both the tree and the lookup by tag read this table, so an entry added here gets its node and
// its tag together. A tag without an entry, such as 5, finds null.
constexpr std::pair<eDotNode, const char*> kFirstLevel[] = {
    {eDotEmail, "email"},
    {eDotQitianle, "qitianle"},
    {eDotRenwuhuodong, "renwuhuodong"},
    {eDotHuodong, "huodong"},
    {eDotShangcheng, "shangcheng"},
    {eDotChongzhi, "chongzhi"},
    {eDotXunlongtanbao, "xunlongtanbao"},
};

ui::Component* addBadge(ui::Object* host, const char* kind) {
    ui::Component* badge = ui::createObject("CommonUI", kind);
    if (!badge) return nullptr;
    // `removeRedDot` finds the badge by this name alone; under another name, badges would pile up
    // on the host.
    badge->setName(RedDots::kBadgeName);
    badge->setPivot(0.8f, 0.2f, true);
    badge->setPosition(host->getWidth(), 0);
    host->addChild(badge);
    return badge;
}

}  // namespace

RedDots::RedDots() : rootNode(RedDotNode::create()) {
    generateDotTree();
}

RedDots* RedDots::getInstance() {
    return &engine::immortal<RedDots>();
}

void RedDots::generateDotTree() {
    for (const auto& [tag, name] : kFirstLevel) rootNode->addChild(RedDotNode::create(name));
}

void RedDots::addDotNodeToParent(RedDotNode* node, RedDotNode* parent) {
    if (RedDotNode* target = parent ? parent : rootNode.get()) target->addChild(node);
}

// An unknown tag leaves the node without a parent, so it lasts only until the end of the frame
// unless someone else holds it.
void RedDots::addDotNodeToParentByTag(RedDotNode* node, int tag) {
    if (RedDotNode* parent = getDotNodeByTag(tag)) parent->addChild(node);
}

// Looks at the direct children first and then goes down each branch in the order of the names, so
// a near match wins over a deeper one. `start` itself is never a match.
RedDotNode* RedDots::getDotNodeByName(const std::string& name, const RedDotNode* start) const {
    if (!start) return nullptr;
    if (RedDotNode* child = start->getChildNode(name)) return child;
    for (const auto& [key, child] : start->getChildren()) {
        if (RedDotNode* found = getDotNodeByName(name, child)) return found;
    }
    return nullptr;
}

RedDotNode* RedDots::getDotNodeByTag(int tag) const {
    if (tag == eDotRoot || !rootNode) return rootNode;
    for (const auto& [known, name] : kFirstLevel) {
        if (known == tag) return rootNode->getChildNode(name);
    }
    return nullptr;
}

void RedDots::refreshChildrenDots(RedDotNode* node) {
    if (!node) return;
    for (const auto& [key, child] : node->getChildren()) {
        // The children are done before their parent, so a function that reads their results finds
        // the new ones. The node passed in at first is not refreshed itself.
        refreshChildrenDots(child);
        refreshSingleDot(child);
    }
}

void RedDots::refreshSingleDot(RedDotNode* node) {
    if (!node) return;
    const RedDotData state = node->getReCalResult();
    // A node without a component still stores its new result, which its parent's sum can use.
    setRedDotByDotData(node->getUI(), state);
}

void RedDots::refreshSingleDotByChildrenDots(RedDotNode* node) {
    if (node) setRedDotByDotData(node->getUI(), node->getReCalResultByChildrenDots());
}

// The old badge goes first in every case, so `eRedDotNone` just clears it and repeated calls never
// stack badges.
void RedDots::setRedDot(widgets::Widget* component, int type, int num) {
    if (!component) return;
    removeRedDot(component);
    if (type == eRedDotWithNum)
        addWithNumDot(component, num);
    else if (type != eRedDotNone)
        addNormalRedDot(component);
}

void RedDots::addNormalRedDot(widgets::Widget* component) {
    addBadge(component, "view_red");
}

void RedDots::addWithNumDot(widgets::Widget* component, int num) {
    // A count of zero or less, such as the default -1 of `RedDotData`, leaves the component
    // without a badge.
    if (num <= 0) return;
    if (ui::Component* badge = addBadge(component, "view_redWithNum"))
        badge->setText(std::to_string(std::min(num, kLargestCount)));
}

void RedDots::removeRedDot(widgets::Widget* component) {
    if (component) component->removeChildByName(kBadgeName);
}
