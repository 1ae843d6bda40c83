#pragma once

#include "platform/engine/scene/Node.h"

namespace engine {

/// The root of a tree that the director can run. It starts with the size of the design resolution.
class Scene : public Node {
public:
    Scene();
    static Scene* create() { return engine::create<Scene>(); }

    /// While a tutorial guide shows, widgets ignore drags and take only short, still taps.
    void setGuideShown(bool shown) { guideShown_ = shown; }
    bool isGuideShown() const { return guideShown_; }

private:
    bool guideShown_ = false;
};

}  // namespace engine
