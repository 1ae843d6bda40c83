#pragma once

#include "graphics/DPoint.h"
#include "graphics/QVImage.h"
#include "graphics/controls/QVControl.h"

class HistoryActor;

/// Plays over a general whose state or ability changes, and sends its id when it has played.
class StateChangeAnimate : public QVControl {
public:
    enum Kind : int {
        // Looping strips
        kAttackUp,
        kDefenceUp,
        kBurstUp,
        kFortuneUp,
        kIntelligenceUp,
        kAttackDown,
        kDefenceDown,
        kBurstDown,
        kFortuneDown,
        kIntelligenceDown,
        kCure,
        kMovementUp,
        kMovementDown,
        // Floating marks
        kPoison,
        kConfusion,
        kParalysis,
        kSeal,
        kRisingMark,
        kComa,
        kBlindness,
        kWeakness,
        kHealReversal,
    };

    StateChangeAnimate(HistoryActor* general, int animationKind, int messageId);

    void onPaint(DBufferGraphics* graphics) override;

private:
    DPoint anchor;
    ImagePtr image;
    int kind;
    int frame = 0;
};
