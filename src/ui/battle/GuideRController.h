#pragma once

#include "ui/battle/guide/StepGuideController.h"

/// Plays the guides of "json/guideR.json" that a stage lists, as its story scene opens the menu.
class GuideRController final : public StepGuideController {
public:
    static GuideRController* getInstance();
    /// For `getInstance`.
    GuideRController();

    /// After `show(true)`. It hides again at once when there is nothing to play.
    void setScene(int scene);
};
