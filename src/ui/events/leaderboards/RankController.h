#pragma once

namespace engine {
class Node;
}

/// The older leaderboard screen, and the score uploads of scene scripts.
class RankController {
public:
    /// Made with its view on first use, also by a script's upload, and kept for the run.
    static RankController* getInstance();

    /// Adds the view to the first parent given; later calls change nothing.
    virtual void addParent(engine::Node* parent) = 0;
    /// Shows or hides the screen; either way the boards are asked for again.
    virtual void show(bool visible) = 0;
    /// Shows the screen on that board, such as a world boss's, when the boards hold it; else as `show(true)`.
    virtual void showBoard(int lbNum) = 0;
    /// Works whether the screen shows or not; the outcome is a toast on the running scene.
    virtual void uploadScore(int lbNum, int score) = 0;

protected:
    ~RankController() = default;
};
