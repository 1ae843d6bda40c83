#pragma once

#include <optional>

#include "ui/battle/guide/GuideData.h"
#include "ui/battle/guide/GuideVeil.h"

/// Plays the guides of a file step by step: a framed hole, a pointer, and a general's words. Each message of a location
/// is a step, and a location without any is one.
class StepGuideView : public GuideVeil {
public:
    void show(bool visible) override;
    void playNextGuide();

    /// The controller's `show`.
    std::function<void(bool)> closeCallback;

protected:
    /// Where a step points, in the scene.
    struct Target {
        engine::Rect touch, highlight;
        engine::Vec2 bubble;
    };

    // The guides of the run.
    virtual int guideCount() const = 0;
    /// Empty for a guide whose condition fails.
    virtual std::vector<const GuideTalk*> locationsOf(int guide) const = 0;
    virtual bool canSkip(int guide) const = 0;
    /// Nothing ends the run.
    virtual std::optional<Target> aimAt(int guide, int location) = 0;
    virtual void dropGuides(int count) = 0;
    /// The run ends or is about to skip ahead.
    virtual void cancelAdvance() {}

    void notePress();
    /// The finger has stayed in place, and for less than a second.
    bool isTap(engine::Vec2 end) const;
    /// All has been read, and only the target is left to tap.
    bool awaitsTarget() const { return lastMessageShown || !talkBubble || !talkBubble->isVisible(); }
    bool hitsTarget(engine::Vec2 point) const { return touchRect.containsPoint(point) && isVeiled() && awaitsTarget(); }
    void showArrowAni();

    engine::Rect touchRect;
    bool lastMessageShown = false;

private:
    void playStep(int location, const GuideTalk& talk, int message);
    void showCurrStep(const Target& target, const std::string& message, int speaker);
    void addHighlightFrame(const engine::Rect& area);
    void addTalkBubble(engine::Vec2 position, const std::string& message, int speaker);
    void showEndImage();
    void askToSkip();
    void setStepShown(bool shown);

    engine::Ref<engine::Node> stepContainer, highlightFrame, talkBubble;
    int stepIndex = 0;  ///< The step to show next.
    int currentGuide = 0;
    std::string endImage;
    int64_t touchTime = 0;  ///< Milliseconds.
};
