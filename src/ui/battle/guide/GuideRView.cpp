/*
 * Plays the guides of a story stage over its screens. setScene loads them, locationsOf drops a
 * guide whose condition fails, and aimAt turns the file's areas into places on the screen. When a
 * tap ends, it either moves the guide on or points the player back to the target.
 */
#include "ui/battle/guide/GuideRView.h"

#include <algorithm>

#include "data/ChessData.h"
#include "state/History.h"
#include "ui/common/ScreenTools.h"

void GuideRView::setScene(int stage) {
    if (stage == currentScene || std::ranges::count(history->gksR, stage) > 0) return closeCallback(false);
    currentScene = stage;
    guides = loadSceneGuides(qvData->dicGk[stage].guideRid.rows());
    playNextGuide();
}

std::vector<const GuideTalk*> GuideRView::locationsOf(int guide) const {
    const GuideData& data = guides[guide];
    if (data.limitKind == GuideData::kVariableEquals && history->var(data.limitVariable) != data.limitValue) return {};
    std::vector<const GuideTalk*> locations;
    for (const LocationData& location : data.locations) locations.push_back(&location);
    return locations;
}

std::optional<StepGuideView::Target> GuideRView::aimAt(int guide, int location) {
    constexpr float kBandWidth = 640, kBubbleShift = 100;
    const engine::Size screen = visibleSize();
    // A screen 960 wide leaves (960 - 640) / 2 = 160 beside the band, which is added to x.
    const int designOffsetX = static_cast<int>((screen.width - kBandWidth) / 2);
    const auto onScreen = [&](const engine::Rect& area) {
        // The file counts y downwards, the screen upwards: on a screen 1000 high, an area from y
        // 100 to 150 starts at 1000 - 150 = 850.
        return engine::Rect({area.minX() + designOffsetX, screen.height - area.maxY()}, area.size);
    };
    const LocationData& place = guides[guide].locations[location];
    const float shift = place.type == LocationData::kBubbleAbove ? kBubbleShift : -kBubbleShift;
    return Target{onScreen(place.touchArea), onScreen(place.highlightArea), screen.center() + engine::Vec2(0, shift)};
}

bool GuideRView::letsThrough() {
    notePress();
    return hitsTarget(touchStart);
}

void GuideRView::onTouchEnded(engine::Vec2 point) {
    if (!isTap(point)) return;
    if (hitsTarget(point))
        lastMessageShown = false;
    else if (!touchRect.containsPoint(point) && awaitsTarget())
        return showArrowAni();
    playNextGuide();
}
