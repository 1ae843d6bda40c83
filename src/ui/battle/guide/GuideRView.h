#pragma once

#include "ui/battle/guide/GuideList.h"

/// Leads through the screens of a story scene.
class GuideRView : public GuideList<GuideData> {
public:
    /// Plays the stage's guides, unless the player has saved there or they were the last to play.
    void setScene(int stage);

private:
    std::vector<const GuideTalk*> locationsOf(int guide) const override;
    std::optional<Target> aimAt(int guide, int location) override;

    bool letsThrough() override;
    void onTouchEnded(engine::Vec2 point) override;

    int currentScene = -1;
};
