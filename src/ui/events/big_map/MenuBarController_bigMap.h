#pragma once

namespace engine {
class Node;
}

/// The menu bar of the big map: saving and loading, the army, the shops and the rest.
class MenuBarController_bigMap {
public:
    static MenuBarController_bigMap* getInstance();
    void addParent(engine::Node* parent);
    void show(bool visible);
};
