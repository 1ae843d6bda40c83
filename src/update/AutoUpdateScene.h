#pragma once

#include "platform/engine/scene/Scene.h"

/// Runs before the main scene: puts the installed patches in front of the packaged resources, and pops itself.
class AutoUpdateScene : public engine::Scene {
public:
    static AutoUpdateScene* create() { return engine::create<AutoUpdateScene>(); }

    bool init() override;
    void onEnter() override;
    /// The scene never waits for the permission, so this only hurries it on.
    void onPermissionGranted();

private:
    void leave();

    bool hasLeft = false;
};
