#pragma once

#include <string>

#include "ui/common/badges/RedDotNode.h"

/// The fixed first level of the tree: the entries of the main menu.
enum eDotNode {
    eDotRoot = 0,
    eDotEmail = 1,
    eDotQitianle = 2,      ///< The seven-day event.
    eDotRenwuhuodong = 3,  ///< The task activity.
    eDotHuodong = 4,       ///< The activity centre.
    eDotShangcheng = 7,    ///< The mall.
    eDotChongzhi = 8,      ///< The recharge shop.
    eDotXunlongtanbao = 9  ///< The treasure hunt.
};

/// Puts red dots on package components, directly or from a tree of nodes that compute them. Everything accepts null.
class RedDots {
public:
    /// The name of the badge among its host's children.
    static constexpr const char* kBadgeName = "redDotBadge";

    RedDots();
    static RedDots* getInstance();

    RedDotNode* getRootNode() const { return rootNode; }
    void setRootNode(RedDotNode* node) { rootNode = node; }
    /// A null parent is the root.
    void addDotNodeToParent(RedDotNode* node, RedDotNode* parent);
    void addDotNodeToParentByTag(RedDotNode* node, int tag);
    RedDotNode* getDotNodeByName(const std::string& name) const { return getDotNodeByName(name, rootNode); }
    RedDotNode* getDotNodeByName(const std::string& name, const RedDotNode* start) const;
    RedDotNode* getDotNodeByTag(int tag) const;

    /// Everything below the node, deepest first.
    void refreshChildrenDots(RedDotNode* node);
    void refreshSingleDot(RedDotNode* node);
    void refreshSingleDotByTag(int tag) { refreshSingleDot(getDotNodeByTag(tag)); }
    void refreshSingleDotByChildrenDots(RedDotNode* node);

    void setRedDotByDotData(widgets::Widget* component, RedDotData data) { setRedDot(component, data.type, data.num); }
    /// Replaces the component's badge; `type` is a RedDotType.
    void setRedDot(widgets::Widget* component, int type, int num = 0);
    void removeRedDot(widgets::Widget* component);

private:
    void generateDotTree();
    void addNormalRedDot(widgets::Widget* component);
    void addWithNumDot(widgets::Widget* component, int num);

    engine::Ref<RedDotNode> rootNode;
};
