/*
 * Ties the map's view to the player's progress, the back-key controller and the music. Requests
 * from the view come back through showCallback into show, so the kept shown flag and the back-key
 * list change together with the view. Both show and getNextScene ask getNextCityName for the city,
 * and that call also moves the kept next stage forward.
 */
#include "ui/events/big_map/BigMapControllerImplement.h"

#include "app/Sounds.h"
#include "data/ChessData.h"
#include "platform/engine/base/Immortal.h"
#include "ui/common/KeyBackController.h"
#include "ui/events/big_map/BigMapState.h"
#include "ui/events/big_map/BigMapViewImplement.h"

namespace {

constexpr int kMapOrder = 60;

}  // namespace

BigMapController* BigMapController::getInstance() {
    // The lambda runs on the first call only, so init builds the view once.
    static BigMapControllerImplement* instance = [] {
        auto* made = &engine::immortal<BigMapControllerImplement>();
        made->init();
        return made;
    }();
    return instance;
}

bool BigMapControllerImplement::init() {
    addedToParent = false;
    view = static_cast<BigMapViewImplement*>(BigMapView::create());
    if (view) view->showCallback = [this](bool visible) { show(visible); };
    return true;
}

void BigMapControllerImplement::addParent(engine::Node* parent) {
    if (!view || addedToParent || !parent) return;
    parent->addChild(view, kMapOrder);
    addedToParent = true;
}

void BigMapControllerImplement::show(bool visible) {
    if (!view) return;
    view->show(visible);
    if (!visible) {
        big_map::kept(big_map::kShown) = 0;
        KeyBackController::getInstance()->popViewController(this);
        return;
    }
    big_map::kept(big_map::kShown) = 1;
    view->showEnemy(getNextCityName());
    KeyBackController::getInstance()->pushViewController(this);
    ChessStopMp3();
    history->music_id = big_map::kMusic;
    ChessPlayMp3(big_map::kMusic);
}

void BigMapControllerImplement::layerFollowActor() {
    if (view) view->layerFollowActor();
}

void BigMapControllerImplement::getNextScene() {
    // Asked before the test below, because it may raise the next stage that the test reads.
    const std::string city = getNextCityName();
    if (view && big_map::kept(big_map::kNextStage) > 0) view->showNextScene(city);
}

std::string BigMapControllerImplement::getNextCityName() {
    // A reference, so the loop writes to the kept value itself. It only rises: from 5, reached
    // stages 7 and 9 bring it to 9, provided 9 is not above kLastNextStage.
    int16_t& next = big_map::kept(big_map::kNextStage);
    for (const GkState& stage : history->ptrGkState)
        if (stage.openState == GkState::kReached && stage.gkid <= big_map::kLastNextStage && stage.gkid > next)
            next = static_cast<int16_t>(stage.gkid);
    std::string city;
    for (const BigMap& record : qvData->dicBigMap)
        for (const BigMapScenes& scene : record.scenes)
            if (scene.game_scene == next) {
                city = record.button_name;
                // Leaves only this record's scenes; a later record holding the same stage replaces
                // the name.
                break;
            }
    return city;
}
