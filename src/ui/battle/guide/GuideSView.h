#pragma once

#include "ui/battle/guide/GuideList.h"

/// Leads through the map and the menus of a battle.
class GuideSView : public GuideList<GuideDataS> {
public:
    void setGuide(int id);

private:
    std::vector<const GuideTalk*> locationsOf(int guide) const override;
    std::optional<Target> aimAt(int guide, int location) override;
    void cancelAdvance() override;

    bool letsThrough() override;
    void onTouchEnded(engine::Vec2 point) override;
    void advanceLater();

    float advanceDelay = 1;
    bool advancePending = false;
};
