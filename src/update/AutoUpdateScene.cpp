#include "update/AutoUpdateScene.h"

#include <utility>

#include <json/value.h>
#include "app/SearchPaths.h"

#include "core/JsonAccess.h"
#include "data/FunctionConst.h"
#include "data/GameHallConst.h"
#include "net/FormPost.h"
#include "platform/engine/Director.h"
#include "platform/engine/system/UserDefault.h"
#include "update/GameHallLayer.h"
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
    hall::postForm(online::apiAddress("/getgamemallinfo"), "hallsetting", hall::hallForm(),
                   [](const engine::HttpResponse& answer) {
                       // What is not the service's settings leaves those of an earlier run.
                       Json::Value settings;
                       if (!js::parse(answer.body, settings)) settings = Json::Value();
                       if (ServiceAnswer::read(answer, settings).answered() && answer.succeeded() &&
                           js::getInt(settings, "code") == 1)
                           engine::UserDefault::setString(GameHallLayer::kSettingsKey, answer.body);
                   });
}

void AutoUpdateScene::onPermissionGranted() {
    leave();
}

void AutoUpdateScene::leave() {
    if (!std::exchange(hasLeft, true)) engine::Director::getInstance()->popScene();
}
