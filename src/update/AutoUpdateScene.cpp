/*
 * Sets the patch paths in init, then on entry either marks the module updated or requests the
 * hall's settings, and leaves without waiting for the answer.
 */
#include "update/AutoUpdateScene.h"

#include <utility>

#include "app/SearchPaths.h"
#include "data/FunctionConst.h"
#include "data/GameHallConst.h"
#include "net/FormPost.h"
#include "platform/engine/Director.h"
#include "update/hall/HallRequests.h"

bool AutoUpdateScene::init() {
    if (!Scene::init()) return false;
    setName("AutoUpdateScene");
    search_paths::addPatches(funConst ? funConst->GamePath : "");
    return true;
}

void AutoUpdateScene::onEnter() {
    Scene::onEnter();
    if (gameHallConst && gameHallConst->EnableGameHallMode) {
        // A module's patches lie in front of it already, as the hall put its search paths there.
        if (downloadType == kModulePatches)
            gameHallConst->moduleUpdated = true;
        else
            getGameHallSetting();
    }
    scheduleOnce([this](float) { leave(); }, 0, "leave");
}

void AutoUpdateScene::getGameHallSetting() {
    // The callback captures nothing of the scene, so the answer may come after the scene is
    // popped.
    hall::postForm(online::apiAddress("/getgamemallinfo"), "hallsetting", hall::hallForm(),
                   [](const engine::HttpResponse& answer) { hall::storeHallSettings(answer); });
}

void AutoUpdateScene::onPermissionGranted() {
    leave();
}

void AutoUpdateScene::leave() {
    // Both the timer and the permission can get here; the flag is set before the pop, so a second
    // call cannot pop the scene beneath.
    if (!std::exchange(hasLeft, true)) engine::Director::getInstance()->popScene();
}
