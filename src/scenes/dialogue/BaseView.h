#pragma once

#include <map>

#include "platform/engine/scene/Layer.h"

/// A layer made from one layout file. It remembers which nodes the file shows, whatever the code hides later.
class BaseView : public engine::Layer {
public:
    /// Loads the tree into `rootNode`, without adding it to the view. False for a null path or a bad file.
    bool loadCsbFile(const char* path);

    /// Records the tree; a node counts as visible only with all its ancestors.
    void operatNodeStatus(const engine::Node* node, bool visible);
    /// False also for null and for a node never recorded.
    bool testNodeStatus(const engine::Node* node) const;
    void clearNodeStatus() { nodeStatus.clear(); }

    /// Copies the tree into `parent`, with its recorded visibility. What `target` already has is reused.
    engine::Node* cloneNode(engine::Node* source, engine::Node* parent, engine::Node* target = nullptr);

    engine::Node* getRootNode() const { return rootNode; }

protected:
    engine::Ref<engine::Node> rootNode;

private:
    std::map<const engine::Node*, bool> nodeStatus;
};
