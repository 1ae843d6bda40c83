#pragma once

#include <string>

#include "platform/engine/scene/Scene.h"

/// Runs before the main scene: puts the installed patches in front of the packaged resources, and pops itself.
/// Before the game hall it also fetches the hall's settings; before a module, it is that module's patches it sets.
class AutoUpdateScene : public engine::Scene {
public:
    static constexpr int kModulePatches = 2;

    static AutoUpdateScene* create() { return engine::create<AutoUpdateScene>(); }

    bool init() override;
    void onEnter() override;
    /// The scene never waits for the permission, so this only hurries it on.
    void onPermissionGranted();

    void setDownloadType(int type) { downloadType = type; }
    void setPackageName(std::string name) { packageName = std::move(name); }
    /// Stores the answer of "/getgamemallinfo" under "hallsettings", where the hall's list and banners read it.
    static void getGameHallSetting();

private:
    void leave();

    int downloadType = 0;
    std::string packageName;
    bool hasLeft = false;
};
