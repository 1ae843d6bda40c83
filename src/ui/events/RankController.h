/*
 * Declares the calls that send a board's score and attach and show the boards.
 */
#pragma once

namespace engine {
class Node;
}

/// The leaderboards.
class RankController {
public:
    static RankController* getInstance();

    void uploadScore(int board, int score);
    void addParent(engine::Node* parent);
    void show(bool visible);
};
