#pragma once

/// The groups of challenge stages.
class BattleChallengeView {
public:
    static BattleChallengeView* getInstance();

    bool init();
};
