#pragma once

#include "battle/view/panels/GeneralPanel.h"

class HistoryGood;

/// Runs a general's numbers from their old values to the new ones, then sends its id. The items' experience has changed
/// already; the rest is still to change.
class AttackEffectInfo : public GeneralPanel {
public:
    /// A number on its way.
    struct Counter {
        Counter(int64_t from, int64_t change);
        /// False when it had arrived.
        bool advance();

        int64_t shown, rest, step;
    };

    AttackEffectInfo(HistoryActor* general, int64_t hpChange, int mpChange, int expChange, int coatExpChange,
                     int weaponExpChange, int messageId);

    void onPaint(DBufferGraphics* graphics) override;

    Counter hp, mp, exp, coatExp, weaponExp;

private:
    void paintGrowth(DBufferGraphics* graphics);
    void advance();

    ImagePtr expIcon, expSegment, coatIcon, weaponIcon;
};
