#pragma once

#include <map>

#include "platform/engine/actions/Easing.h"
#include "platform/ui/Object.h"

namespace ui {

/// A timed run of changes to a component's children, declared in the package.
class Transition {
public:
    using Callback = std::function<void()>;
    static constexpr int kForever = -1;

    struct Track {
        float start = 0, seconds = 0, from = 0, to = 0;
        engine::Ease ease = engine::Ease::Linear;
        std::function<void(float)> apply;
        std::string label;  ///< its hook is called when the track starts
    };

    Transition(Object& owner, int actionTag) : owner_(owner), actionTag_(actionTag) {}

    void addTrack(Track track) { tracks_.push_back(std::move(track)); }
    /// Starts again when it is already playing.
    void play(Callback onComplete = {}, int times = 1);
    /// Leaves everything as the end would, and calls nothing.
    void stop();
    bool isPlaying() const { return owner_.hasAction(actionTag_); }
    void setHook(const std::string& label, Callback hook) { hooks_[label] = std::move(hook); }
    void clearHooks() { hooks_.clear(); }

private:
    Object& owner_;
    int actionTag_;
    std::vector<Track> tracks_;
    std::map<std::string, Callback> hooks_;
};

struct TweenOptions {
    engine::Ease ease = engine::Ease::QuadOut;
    float delay = 0;
    int repeats = 0;  ///< after the first run; `Transition::kForever` never ends
    std::function<void()> onComplete = {};
};

/// Hands `apply` the values from `from` to `to`, for as long as `owner` is in the scene.
void tween(engine::Node* owner, float from, float to, float seconds, std::function<void(float)> apply,
           TweenOptions options = {});
void killTweens(engine::Node* owner);

}  // namespace ui
