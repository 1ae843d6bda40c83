#pragma once

/// The leaderboards.
class RankController {
public:
    static RankController* getInstance();

    void uploadScore(int board, int score);
};
