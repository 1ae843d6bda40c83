#pragma once

/// The exchange of merit points.
class MeritoriousControl {
public:
    static MeritoriousControl* getControl();

    void ADDMeritoriousScreen(int scheme);
    void BattleWinSummaryMeritorious();
    /// Adds to both merit totals.
    static void SetMeritorious(int points);
};
