#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/engine/base/Ref.h"
#include "ui/common/badges/RedDotData.h"

namespace widgets {
class Widget;
}

/// A named place in the tree of badges. Its parent owns it; one without a parent lasts until the end of the frame.
class RedDotNode : public engine::RefCounted {
public:
    using CalculateFunc = std::function<RedDotData()>;
    using Children = std::map<std::string, engine::Ref<RedDotNode>>;

    explicit RedDotNode(std::string key = "root") : name(std::move(key)) {}
    ~RedDotNode() override { removeChildren(); }
    static RedDotNode* create(std::string name = "root") { return engine::create<RedDotNode>(std::move(name)); }

    /// Leaves the present parent; only `addChild` puts the node among the new one's children.
    void setParent(RedDotNode* node);
    RedDotNode* getParent() const { return parent; }
    Children getChildren() const { return children; }
    RedDotNode* getChildNode(const std::string& key) const;
    /// Replaces a child of the same name. False for null.
    bool addChild(RedDotNode* node);
    void removeChild(RedDotNode* node);
    void removeChildByName(const std::string& key) { removeChild(getChildNode(key)); }
    void removeChildren();

    /// A screen that captures itself here clears the function, or removes the node, when it closes.
    void setCalculateFunc(CalculateFunc function) { calculateFunc = std::move(function); }
    CalculateFunc getCalculateFunc() const { return calculateFunc; }
    RedDotData getCalResult() const { return calResult; }
    RedDotData getReCalResult();
    /// A plain dot with the sum of the children's last counts, when there is any.
    RedDotData getReCalResultByChildrenDots();

    widgets::Widget* getUI() const { return ui; }
    void setUI(widgets::Widget* component);

    /// Set before the node gets a parent.
    std::string name;

private:
    RedDotNode* parent = nullptr;
    engine::Ref<widgets::Widget> ui;
    Children children;
    RedDotData calResult;
    CalculateFunc calculateFunc;
};
