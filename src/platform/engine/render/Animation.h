#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/engine/render/SpriteFrame.h"

namespace engine {

/// Frames shown one after the other by `act::animate`.
struct Animation {
    static constexpr int kForever = -1;

    std::vector<Ref<SpriteFrame>> frames;
    float delayPerFrame = 0;
    int loops = 1;
    bool restoreOriginalFrame = false;

    /// A missing picture is left out.
    void addFrame(SpriteFrame* frame) {
        if (frame) frames.emplace_back(frame);
    }
};

class AnimationCache {
public:
    static AnimationCache* getInstance();

    void addAnimation(Animation animation, const std::string& name) { animations_[name] = std::move(animation); }
    /// Null when unknown.
    const Animation* getAnimation(const std::string& name) const;
    void removeAnimation(const std::string& name) { animations_.erase(name); }
    void removeAllAnimations() { animations_.clear(); }

private:
    std::map<std::string, Animation> animations_;
};

}  // namespace engine
