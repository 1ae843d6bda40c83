#pragma once

#include "platform/engine/effects/Skeleton.h"
#include "platform/engine/scene/Layer.h"

/// The animated logo. It plays as many movements, one after the other, as "OpenSkeletalAnimation" says.
class SkeletalAnimationLayer : public engine::Layer {
public:
    static constexpr int kSkeletonTag = 1;

    static SkeletalAnimationLayer* create() { return engine::create<SkeletalAnimationLayer>(); }
    bool init() override;

    /// The movement that is playing; 0 again after the last.
    int getCount() const { return count; }

private:
    void movementCallback(engine::Skeleton* skeleton, engine::MovementEvent event);

    int count = 0;
};
