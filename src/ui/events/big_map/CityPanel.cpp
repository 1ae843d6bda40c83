/*
 * Fills the panel of a city's scenes, starts the scene picked from it, and places the buttons and
 * the enemy that lead to the next stage. `initCsbFile` loads the panel hidden along with a row
 * template; `uploadCity` later clones one row for each scene of `targetCityName`, and a click on a
 * row goes to `onSceneRowClick`. The state of a row comes from `history->ptrGkState`, which
 * `initFreeScene` extends and `checkGkState` reads.
 */
#include <fmt/format.h>

#include "app/Chess.h"
#include "app/Localization.h"
#include "data/ChessData.h"
#include "platform/engine/render/TextureCache.h"
#include "platform/engine/scene/Sprite.h"
#include "platform/engine/tiled/TiledMap.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/Text.h"
#include "platform/widgets/scroll/ListView.h"
#include "scenes/RedeScreen.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/ScreenTools.h"
#include "ui/events/BigMapController.h"
#include "ui/events/big_map/BigMapState.h"
#include "ui/events/big_map/BigMapViewImplement.h"
#include "ui/events/big_map/MenuBarController_bigMap.h"

namespace {

constexpr int kMapFigureOrder = 30, kPanelOrder = 100;
constexpr float kEnemyRise = 5;
const engine::Rect kEnemyFrame{0, 288, 48, 48};
constexpr float kRefusedReplaySeconds = 1.5f;

// Stage ids are one higher than the keys of `dicGk`: stage 5 is looked up as 4. The result is null
// for an id without a record, and the callers test for that.
const GKInfoAttr* stageOf(int stageId) {
    return qvData->dicGk.find(stageId - 1);
}

bool mayReplay(int stageId) {
    const GKInfoAttr* stage = stageOf(stageId);
    return stage && stage->can_replay == 1;
}

void setShown(widgets::Widget* badge, bool shown) {
    if (badge) badge->setVisible(shown);
}

}  // namespace

// The first entry with this id decides. A stage without an entry counts as not reached, so the
// history needs no entry for it.
int BigMapViewImplement::checkGkState(int stageId) {
    for (const GkState& stage : history->ptrGkState)
        if (stage.gkid == stageId) return stage.openState;
    return GkState::kNotReached;
}

void BigMapViewImplement::showList() {
    uploadCity();
}

void BigMapViewImplement::uploadCity() {
    widgets::Widget* prototype = widgets::find(sceneRowTemplate, "Panel_1");
    if (!freeSceneList || !prototype) return;
    // The rows of the city shown before must go first, as the new ones are appended.
    freeSceneList->removeAllItems();
    bool found = false;
    for (const BigMap& city : qvData->dicBigMap) {
        if (city.button_name != targetCityName) continue;
        found = true;
        // Counts the rows within this city: the first is 0 and keeps `Image_5`, the second is 1
        // and loses it, and so on in turn.
        int count = 0;
        for (const BigMapScenes& scene : city.scenes) {
            widgets::Widget* row = prototype->clone<widgets::Widget>();
            const auto part = [row](const char* name) { return row->getChildByName<widgets::Widget>(name); };
            if (count++ % 2 == 1) setShown(part("Image_5"), false);
            const int state = checkGkState(scene.game_scene);
            // At most one of the three badges is shown. A state outside this range leaves them as
            // the template has them.
            if (state >= GkState::kNotReached && state <= GkState::kCleared) {
                setShown(part("Image_s"), state == GkState::kNotReached);
                setShown(part("Image_jzz"), state == GkState::kReached);
                setShown(part("Image_ywc"), state == GkState::kCleared);
            }
            // Needs both a stage that may be replayed and a state beyond `kReached`, so a scene
            // still open for the first time doesn't carry this badge.
            setShown(part("Image_kzz"), mayReplay(scene.game_scene) && state > GkState::kReached);
            // Until a stage is reached, a general text stands in for its name.
            if (auto* text = row->getChildByName<widgets::Text>("Text_1"))
                text->setString(state <= GkState::kNotReached ? LL("guanqiaweikaiqi") : scene.scene_name);
            freeSceneList->pushBackCustomItem(row);
            row->setTouchEnabled(true);
            // State and id are copied into the handler, so a row acts on the state it was built
            // with until the list is filled again.
            bindClick(row, [this, state, stageId = scene.game_scene] { onSceneRowClick(state, stageId); });
        }
        // Stands outside the scene loop, so a city whose record has no scenes still opens its
        // panel, with an empty list.
        freeSceneRoot->setVisible(true);
    }
    if (!found) GlobalPrompt::showGlobalPrompt(LL("chengshiweikaifang"), [] {});
}

void BigMapViewImplement::initBtnShowPanel() {
    showPanelButton = widgets::Button::create("ui/menubar_s.png");
    showPanelButton->setAnchorPoint({0.5f, 0.5f});
    // The middle of the button sits half its own height above the bottom, so its lower edge lies
    // on the screen's edge.
    showPanelButton->setPosition(visibleSize().width / 2, showPanelButton->getContentSize().height / 2);
    showPanelButton->setName("btn_bigMapMenu");
    bindClick(showPanelButton, [this] {
        MenuBarController_bigMap::getInstance()->show(true);
        showPanelButton->setVisible(false);
    });
    addChild(showPanelButton);
}

void BigMapViewImplement::initBtnNextScene() {
    nextSceneButton = widgets::Button::create("imgNextGk.png");
    // With the anchor at its upper right corner, the button fits into that corner of the screen
    // whatever its size.
    nextSceneButton->setAnchorPoint({1, 1});
    nextSceneButton->setPosition(visibleSize().width, visibleSize().height);
    nextSceneButton->setName("btn_nextStage");
    bindClick(nextSceneButton, [] { BigMapController::getInstance()->getNextScene(); });
    addChild(nextSceneButton);
}

void BigMapViewImplement::initEnemy() {
    enemySprite = engine::Sprite::create();
    enemySprite->setName("bigMapEnemy");
    if (tiledMap) tiledMap->addChild(enemySprite, kMapFigureOrder);
}

void BigMapViewImplement::showEnemy(const std::string& cityName) {
    enemyCityName = cityName;
    engine::Node* city = tiledMap && !cityName.empty() ? tiledMap->getChildByName(cityName) : nullptr;
    // The stage comes from the kept slot, not from the argument; `cityName` only says where its
    // enemy is to stand.
    const GKInfoAttr* stage = stageOf(big_map::kept(big_map::kNextStage));
    // Without a city that holds the next stage, or its stage, the enemy stands nowhere.
    if (!city || !stage) return enemySprite->setVisible(false);
    // `hid` counts from 1 and the image lookup from 0, hence the step down.
    const std::string sheet = history->getBattleActorImageAddress(stage->hid - 1) + "_mov.png";
    engine::Texture* texture = engine::TextureCache::getInstance()->addImage(sheet);
    // Hiding the sprite keeps the figure of an earlier stage from staying on the map when this
    // sheet can't be loaded.
    if (!texture) return enemySprite->setVisible(false);
    enemySprite->setTexture(texture);
    enemySprite->setTextureRect(kEnemyFrame);
    // Anchored at the middle of its lower edge, the figure stands 5 units above the city's point:
    // for a city at (300, 200) its feet are at (300, 205).
    enemySprite->setAnchorPoint({0.5f, 0});
    enemySprite->setPosition(city->getPosition() + engine::Vec2(0, kEnemyRise));
    enemySprite->setVisible(true);
}

void BigMapViewImplement::initCsbFile() {
    freeSceneRoot = widgets::loadLayout("yv_ju_qing_xuan_ze_main.csb");
    // Without the layout `freeSceneList` stays null, which `uploadCity` checks before it touches
    // the panel.
    if (!freeSceneRoot) return;
    freeSceneRoot->setVisible(false);
    addChild(freeSceneRoot, kPanelOrder);
    freeSceneBackPanel = widgets::find(freeSceneRoot, "Panel_1");
    if (freeSceneBackPanel) freeSceneBackPanel->setContentSize(visibleSize());
    freeSceneList = widgets::find<widgets::ListView>(freeSceneRoot, "ListView_1");
    if (freeSceneList) freeSceneList->setItemsMargin(0);
    bindClick(widgets::find(freeSceneRoot, "Button_1"), [this] { freeSceneRoot->setVisible(false); });
    // The template is never added to a parent; the `Ref` member holds it for cloning.
    sceneRowTemplate = widgets::loadLayout("yv_ju_qing_xuan_ze.csb");
}

// Adds an entry only where the history has none, so repeated calls add no duplicates and a cleared
// scene stays cleared. In a city after the first, scene 499 without an entry becomes reached,
// while 498 is left alone.
void BigMapViewImplement::initFreeScene() {
    const auto& cities = qvData->dicBigMap;
    // The first city's free scenes open with the story, not with the map.
    for (int index = 1; index < cities.size(); ++index)
        for (const BigMapScenes& scene : cities[index].scenes)
            if (scene.game_scene >= big_map::kFirstFreeScene &&
                std::none_of(history->ptrGkState.begin(), history->ptrGkState.end(),
                             [&](const GkState& held) { return held.gkid == scene.game_scene; }))
                history->ptrGkState.push_back({scene.game_scene, GkState::kReached});
}

// Both refusals return before anything is changed, so the map and its panel stay open behind the
// prompt. A cleared stage passes only if it may be replayed.
void BigMapViewImplement::onSceneRowClick(int state, int stageId) {
    if (state == GkState::kNotReached) return GlobalPrompt::showGlobalPrompt(LL("guanqiaweikaiqitext"), [] {});
    if (state == GkState::kCleared && !mayReplay(stageId))
        return GlobalPrompt::showGlobalPrompt(
            LL("bukechongfujinru"), [] {}, kRefusedReplaySeconds);
    Chess* chess = Chess::getInstance();
    chess->removeAllScreen();
    chess->battleMode = false;
    // Kept counting from 0, so stage 499 is stored as 498; it is set before the screen is opened.
    history->game_scene = stageId - 1;
    chess->open<RedeScreen>();
    if (showCallback) showCallback(false);
    // The panel has its own visibility. Left on, it would reappear with the old city's rows when
    // the map is next shown.
    freeSceneRoot->setVisible(false);
}
