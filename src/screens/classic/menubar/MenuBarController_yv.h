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
    void setViewShowChoiceBox(bool shown);
    void setMenuBarTouchEnable(bool enabled);
};

/// A touch has hit a button of the bar; the scene hub clears it.
inline bool isTouchedMenuButton = false;
/// The second-level (er ji) menu shows.
inline bool isShowErJiMenu = true;
