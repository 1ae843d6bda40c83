#pragma once

/// The leaderboards.
class RankNewView {
public:
    static RankNewView* getInstance();

    bool init();
};
