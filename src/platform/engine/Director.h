#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/scene/Scene.h"

namespace engine {

class Label;

enum class ResolutionPolicy {
    ShowAll,      ///< the whole design area, with borders
    FixedHeight,  ///< the design height; the width follows the frame
    ExactFit,     ///< stretched over the frame
};

/// Runs the scene stack at a fixed tick and maps the design area onto the frame.
class Director {
public:
    static constexpr int kTicksPerSecond = 60;
    static constexpr float kTickSeconds = 1.0f / kTicksPerSecond;

    Director();
    ~Director();
    static Director* getInstance();

    // The top of the stack becomes the running scene in the next tick.

    void runWithScene(Scene* scene) { pushScene(scene); }
    void pushScene(Scene* scene);
    void replaceScene(Scene* scene);
    /// Popping the last scene ends the program.
    void popScene();
    Scene* getRunningScene() const { return running_; }

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    /// The size of the world; the frame's size until a design resolution is set.
    Size getDesignResolutionSize() const;
    Size getWinSize() const { return getDesignResolutionSize(); }
    Size getVisibleSize() const { return getDesignResolutionSize(); }
    Vec2 getVisibleOrigin() const { return {}; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    /// The window or screenshot, in pixels.
    Size getFrameSize() const { return frameSize_; }
    /// The frame that the screens are laid out for: the window as the game was given it, whatever size the player
    /// has dragged it to since.
    Size getLayoutFrameSize() const { return layoutFrameSize_; }
    /// The frame, and the frame that the screens are laid out for.
    void setFrameSize(Size pixels);
    /// A window dragged to another size keeps the layout of its screens, the ones still to open too, and shows the
    /// world within borders.
    void resizeFrame(Size pixels);
    /// Where the world lies in the frame. Frame pixels count from the top left.
    Rect getViewport() const;
    Vec2 worldToFrame(Vec2 worldPoint) const;
    Vec2 frameToWorld(Vec2 pixel) const;
    /// Between world space and design units from the top left; the same flip both ways.
    Vec2 convertToWorld(Vec2 viewPoint) const { return {viewPoint.x, getWinSize().height - viewPoint.y}; }
    Vec2 convertToView(Vec2 worldPoint) const { return convertToWorld(worldPoint); }

    /// Stops and restarts the frame loop.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    void setDisplayStats(bool display) { displayStats_ = display; }
    bool isDisplayStats() const { return displayStats_; }
    uint64_t getTotalFrames() const { return frames_; }
    float getDeltaTime() const { return kTickSeconds; }

    /// Ends the program after this tick. The first status given holds.
    void end(int status = 0);
    /// Ends with the status that asks the host to launch the game afresh.
    void restart() { end(kRestartStatus); }
    static constexpr int kRestartStatus = 75;
    bool hasEnded() const { return ended_; }
    int getExitStatus() const { return exitStatus_; }

    /// One frame: the clock, queued work, actions and timers, a scene change, painting, releasing.
    void tick();
    /// What the last tick painted.
    const Renderer& getLastFrame() const { return *renderer_; }
    /// Drops the scenes, timers, listeners and caches, and is as new.
    void reset();

private:
    void switchScene();
    void paint();
    void paintStats();

    std::vector<Ref<Scene>> stack_;
    Ref<Scene> running_;
    std::unique_ptr<Renderer> renderer_;
    Size frameSize_{1280, 800};
    Size layoutFrameSize_ = frameSize_;
    Size designSize_;
    ResolutionPolicy policy_ = ResolutionPolicy::ShowAll;
    Ref<Label> stats_;
    int64_t statsMillis_ = 0;
    uint64_t frames_ = 0;
    int exitStatus_ = 0;
    bool animating_ = true;
    bool displayStats_ = false;
    bool ended_ = false;
};

}  // namespace engine
