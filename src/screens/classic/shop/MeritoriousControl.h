#pragma once

/// Keeps the merit (gong xun) points: `merit_points` is the balance, and `merit_total` what has been gained since the
/// last summary.
class MeritoriousControl {
public:
    static MeritoriousControl* getControl();

    void ADDMeritoriousScreen(int scheme);
    void ADDSumScreen();
    /// Grants the battle's award and opens the summary.
    void BattleWinSummaryMeritorious();
    /// Adds to both counters.
    static void SetMeritorious(int points);
    // These two also report the change.
    static void earn(int points, const char* reason);
    static void spend(int points, const char* reason);
};
