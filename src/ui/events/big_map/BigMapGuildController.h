#pragma once

namespace engine {
class Node;
}
class BigMapGuildView;

/// The guild's introduction: two pages that the player swipes through, a dot for each, and the way out. Built on
/// first use, added once to the menu bar, then only shown and hidden; every showing starts at the first page.
class BigMapGuildController {
public:
    /// Made once, by `getInstance`.
    BigMapGuildController();
    static BigMapGuildController* getInstance();
    /// Only the first parent counts.
    void addParent(engine::Node* parent);
    void show(bool visible);
    bool popView();

private:
    BigMapGuildView* view = nullptr;
    bool addedToParent = false;
};
