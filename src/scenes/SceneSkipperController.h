#pragma once

namespace engine {
class Node;
}
namespace widgets {
class Widget;
}

/// The button that skips a story scene, and the black that covers the scene while it races on.
class SceneSkipperController {
public:
    static SceneSkipperController* getInstance();

    void skipStart();
    /// Does nothing unless a skip runs.
    void skipEnd();
    void showSkipSceneButton(bool shown);
    void show(bool shown);
    bool getSkipping() const { return skipping; }

private:
    void init();

    engine::Node* layer = nullptr;
    widgets::Widget* skipButton = nullptr;
    widgets::Widget* touchBlocker = nullptr;
    widgets::Widget* blackCover = nullptr;
    bool skipping = false;
};
