#pragma once

#include "ui/battle/guide/StepGuideView.h"

/// Leads through the map and the menus of a battle.
class GuideSView : public StepGuideView {
public:
    void setGuide(int id);

private:
    int guideCount() const override { return static_cast<int>(guides.size()); }
    std::vector<const GuideTalk*> locationsOf(int guide) const override;
    bool canSkip(int guide) const override { return guides[guide].skip == 1; }
    std::optional<Target> aimAt(int guide, int location) override;
    void dropGuides(int count) override { guides.erase(guides.begin(), guides.begin() + count); }
    void cancelAdvance() override;

    bool letsThrough() override;
    void onTouchEnded(engine::Vec2 point) override;
    void advanceLater();

    std::vector<GuideDataS> guides;
    float advanceDelay = 1;
    bool advancePending = false;
};
