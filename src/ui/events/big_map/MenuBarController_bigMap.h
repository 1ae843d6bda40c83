#pragma once

#include <memory>

namespace engine {
class Node;
}
class MenuBarView_bigMap;

/// The menu bar of the big map: saving and loading, the army, the shops, the guild's pages and the rest. Built hidden
/// with the map, and shown by its menu button.
class MenuBarController_bigMap {
public:
    /// Made once, by `getInstance`.
    MenuBarController_bigMap();
    static MenuBarController_bigMap* getInstance();
    /// Only the first parent counts.
    void addParent(engine::Node* parent);
    /// Either way the second row folds.
    void show(bool visible);
    /// Hides the bar when it shows.
    bool popView();

private:
    MenuBarView_bigMap* view = nullptr;
    bool addedToParent = false;
};
