#pragma once

namespace engine {
class Node;
}

/// The menu bar of the story scenes, in its layout form.
class MenuBarController_yv {
public:
    static MenuBarController_yv* getInstance();

    void addParent(engine::Node* parent);
    void setViewVisible(bool visible);
};
