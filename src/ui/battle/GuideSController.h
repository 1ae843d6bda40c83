#pragma once

#include "ui/battle/guide/StepGuideController.h"

/// Plays a guide of "json/guideS.json" in a battle, when a script asks for it.
class GuideSController final : public StepGuideController {
public:
    static GuideSController* getInstance();
    /// For `getInstance`.
    GuideSController();

    /// After `show(true)`. It hides again at once when there is nothing to play.
    void setGuide(int guide);
};
