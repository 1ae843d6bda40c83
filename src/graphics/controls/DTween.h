#pragma once

#include <memory>
#include <vector>

#include "graphics/Geometry.h"

class QVControl;

/// Counts time for a control in steps of one frame, along a curve that overshoots and settles.
class DTweenAnimation {
public:
    enum AnimationEvent { kStarted, kFinished };

    explicit DTweenAnimation(float seconds = 1) : duration(seconds) {}
    virtual ~DTweenAnimation() = default;

    virtual void update();
    virtual void startWithTarget(QVControl* control);

    bool isDone() const { return elapsed >= duration; }
    QVControl* getTarget() const { return target; }
    float computeCurrentPosition(float distance) const;
    static float computePosition(float distance, float progress);

protected:
    QVControl* target = nullptr;
    float duration;
    float elapsed = 0;
};

class DTweenMoveBy : public DTweenAnimation {
public:
    DTweenMoveBy(float seconds, DSizeF by) : DTweenAnimation(seconds), distance(by) {}
    static std::unique_ptr<DTweenMoveBy> create(float seconds, DSizeF by) {
        return std::make_unique<DTweenMoveBy>(seconds, by);
    }

    void update() override;
    void startWithTarget(QVControl* control) override;

private:
    DPointF start;
    DSizeF distance;
};

/// The running tweens of one screen.
class DTweenManager {
public:
    void addAnimation(std::unique_ptr<DTweenAnimation> tween, QVControl* control);
    /// Drops a control's tweens without reporting them.
    void removeAnimations(const QVControl* control);
    /// Newest first. A tween that a handler adds waits for the next call.
    void update();

private:
    /// Dropped tweens leave a gap until the end of the next update, as a handler may drop them in mid-walk.
    std::vector<std::shared_ptr<DTweenAnimation>> animations;
};
