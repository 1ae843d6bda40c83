#include "update/AutoUpdateScene.h"

#include <utility>

#include "app/SearchPaths.h"
#include "data/FunctionConst.h"
#include "platform/engine/Director.h"

bool AutoUpdateScene::init() {
    if (!Scene::init()) return false;
    setName("AutoUpdateScene");
    search_paths::addPatches(funConst ? funConst->GamePath : "");
    return true;
}

void AutoUpdateScene::onEnter() {
    Scene::onEnter();
    scheduleOnce([this](float) { leave(); }, 0, "leave");
}

void AutoUpdateScene::onPermissionGranted() {
    leave();
}

void AutoUpdateScene::leave() {
    if (!std::exchange(hasLeft, true)) engine::Director::getInstance()->popScene();
}
