#pragma once

namespace engine {
class Node;
}

/// Lists the resistances of the enemies of a mutation (tu bian) stage.
class TubianView {
public:
    static TubianView* getInstance();
    void addParent(engine::Node* parent);
    void show(bool visible);
    void removeFromParent();
    static void setNull();
};
