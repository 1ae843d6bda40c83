#pragma once

#include "ui/battle/guide/StepGuideView.h"

/// Leads through the screens of a story scene.
class GuideRView : public StepGuideView {
public:
    /// Plays the stage's guides, unless the player has saved there or they were the last to play.
    void setScene(int stage);

private:
    int guideCount() const override { return static_cast<int>(guides.size()); }
    std::vector<const GuideTalk*> locationsOf(int guide) const override;
    bool canSkip(int guide) const override { return guides[guide].skip == 1; }
    std::optional<Target> aimAt(int guide, int location) override;
    void dropGuides(int count) override { guides.erase(guides.begin(), guides.begin() + count); }

    bool letsThrough() override;
    void onTouchEnded(engine::Vec2 point) override;

    std::vector<GuideData> guides;
    int currentScene = -1;
};
