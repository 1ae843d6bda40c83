#pragma once

#include "platform/engine/scene/Scene.h"

/// The health notice that opens every run. It shows for three seconds, and no tap shortens that.
class AntiAddictionScene : public engine::Scene {
public:
    static AntiAddictionScene* create() { return engine::create<AntiAddictionScene>(); }
    bool init() override;

private:
    void ShowLogoScene();
};
