#pragma once

namespace engine {
class Node;
}

/// The older leaderboard screen, and the score uploads of scene scripts.
class RankController {
public:
    static RankController* getInstance();

    /// Works whether the screen shows or not; the outcome is a toast on the running scene.
    void uploadScore(int lbNum, int score);
    void addParent(engine::Node* parent);
    void show(bool visible);
};
