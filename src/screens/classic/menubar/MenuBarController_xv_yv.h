#pragma once

namespace engine {
class Node;
}

/// The menu bar of a battle.
class MenuBarController_xv_yv {
public:
    static MenuBarController_xv_yv* getInstance();
    void setViewShowChoiceBox(bool shown);
    void addParent(engine::Node* parent);

    bool viewIsVisible();
    void setViewVisible(bool visible);
};
