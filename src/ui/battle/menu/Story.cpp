/*
 * Handles the ways out of the menu into the story, the fixed scenes, the challenges and the
 * towers. bindStoryButtons wires them, with CHALLENGE_MODEL deciding which challenge buttons
 * appear and what they do. Scene jumps meet in jumpToScene, which leaves the story, opens a
 * RedeScreen and reports whether it succeeded; sorties meet in clickJuQing. The last methods
 * switch between the preparation and menu pages and keep isMenuShow and the gift refresh in step.
 */
#include "app/Chess.h"
#include "app/Sounds.h"
#include "battle/BattleControler.h"
#include "battle/view/panels/SceneName.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "net/KQDa.h"
#include "platform/ui/Ui.h"
#include "scenes/RedeScreen.h"
#include "scenes/RichLabelController.h"
#include "screens/classic/menu/MenuActions.h"
#include "screens/classic/menu/MenuBarController_yv.h"
#include "state/History.h"
#include "ui/battle/MainMenuBar.h"
#include "ui/challenge/BattleChallengeView.h"
#include "ui/events/tower/TowerView.h"
#include "ui/shop/PopGift.h"

namespace {

/// Values of CHALLENGE_MODEL: which ways into the challenges the bar offers.
enum ChallengeModel { kHallOnly, kStagesOnly, kHallAndStages, kHallAndTower, kAllChallenges };

/// Tell the analytics which button left the story.
enum DetourTag { kFirstFixedTag = 14, kSecondFixedTag, kHallOnlyTag, kHallAndStagesTag, kHallAndTowerTag };

// Runs both checks; the sorties, the hall and the challenge stages call it before they open
// anything.
void takeOffForbiddenEquipment() {
    qvData->checkActorEquipmentIsInvalid();
    qvData->checkActorEquipmentIsInvalid2();
}

void openChallengeStages() {
    BattleChallengeView::getInstance()->init();
}

void openTowers() {
    // Clears the tower and battle chosen earlier, which reopenAfterBattle would otherwise take for
    // a battle to come back from.
    history->tower_id = history->tower_war_id = 0;
    TowerView::getInstance()->init();
}

}  // namespace

void MainMenuBar::bindStoryButtons() {
    const auto bindFixedScene = [this](const char* name, int scene, DetourTag tag) {
        // scene and tag are copied, as the handler outlives this method. Each tap gets a fresh
        // ScriptHandler, whereas jumpToHall uses the bar's own.
        bindClick(child(name), [scene, tag] {
            ScriptHandler script;
            jumpToScene(scene, script, tag, false);
        });
    };
    bindFixedScene("btn_xiufu1", kFirstFixedScene, kFirstFixedTag);
    bindFixedScene("btn_xiufu2", kSecondFixedScene, kSecondFixedTag);

    auto* story = ui::require<ui::Component>(mainView, "btn_zhuXianJuQing");
    story->setPage("c1", modConst->NEW_JINGYANGUO);
    bindSilentClick(story, [this] { clickJuQing(); });
    bindSilentClick(child("btn_tiaoZhan"), [this] {
        takeOffForbiddenEquipment();
        clickJuQing();
    });
    bindChallengeButtons();
    bindSilentClick(child("btn_fanHui"), [this] { returnToStory(); });
    bindClick(child("btn_qieHuan"), [this] { showPreparation(); });
    bindClick(child("btn_zhunBei"), [this] { showMenuPage(); });
}

void MainMenuBar::bindChallengeButtons() {
    const int model = modConst->CHALLENGE_MODEL;
    // A value outside 0 to 4 leaves the challenge buttons unbound and as visible as the package
    // made them.
    if (model < kHallOnly || model > kAllChallenges) return;
    // Exactly one of the three entries stays visible: models 0 and 1 use the single button, 2 and
    // 3 the paired view, 4 the tower view.
    setShown("btn_tiaoZhanGuanQia", model <= kStagesOnly);
    setShown("view_tiaoZhanGuanQiaNew", model == kHallAndStages || model == kHallAndTower);
    setShown("view_towerGuanQia", model == kAllChallenges);
    if (model == kHallOnly) return bindClick(child("btn_tiaoZhanGuanQia"), [this] { jumpToHall(kHallOnlyTag, false); });
    if (model == kStagesOnly) {
        return bindSilentClick(child("btn_tiaoZhanGuanQia"), [] {
            takeOffForbiddenEquipment();
            openChallengeStages();
        });
    }

    auto* group = child<ui::Component>(model == kAllChallenges ? "view_towerGuanQia" : "view_tiaoZhanGuanQiaNew");
    auto* hall = ui::find<ui::Component>(group, "oldTiaozhan");
    auto* stages = ui::find<ui::Component>(group, "newTiaozhan");
    auto* tower = ui::find<ui::Component>(group, "btn_tower");
    // Stays empty for kAllChallenges, so a jump to the hall from there carries no tag.
    std::optional<int> tag;
    if (model == kHallAndStages) {
        tag = kHallAndStagesTag;
        for (ui::Component* paged : {group, hall, stages})
            if (paged) paged->setPage("c1", modConst->NEW_JINGYANGUO);
        if (tower) tower->setVisible(false);
    }
    if (model == kHallAndTower) tag = kHallAndTowerTag;
    // Without a hall button the two paired models stop here, leaving stages and tower unbound;
    // kAllChallenges goes on to bind them.
    if (!hall && model != kAllChallenges) return;

    bindClick(hall, [this, tag] { jumpToHall(tag, true); });
    // Model 2 shows the stages and hides the tower, model 3 does the reverse, and model 4 shows
    // both.
    if (stages) stages->setVisible(model != kHallAndTower);
    if (tower) tower->setVisible(model != kHallAndStages);
    bindSilentClick(stages, openChallengeStages);
    bindSilentClick(tower, openTowers);
}

// Shared by the story button, the Fight button and onEnter, which calls it without a tap. It
// therefore plays the sound itself, and its two buttons are bound silently. Equipment is checked
// before the sortie starts.
void MainMenuBar::clickJuQing() {
    playClickSound();
    takeOffForbiddenEquipment();
    getGoldNum();
    menu::startSortie();
    report("chuzhan-click");
}

bool MainMenuBar::jumpToScene(int scene, ScriptHandler& script, std::optional<int> analyticsTag, bool reported) {
    // The current background is noted before leaving and undone on refusal: with 3 stored and 7 on
    // screen, 7 is written, and 3 comes back if leaveStoryFor returns false.
    const int oldBackground = std::exchange(history->var(Var::ReturnBackground), history->bg_id);
    if (!menu::leaveStoryFor(scene, script, analyticsTag)) {
        history->var(Var::ReturnBackground) = oldBackground;
        return false;
    }

    Chess* chess = Chess::getInstance();
    // Looked up before RedeScreen opens, since afterwards the Rede id could yield the new screen,
    // and the loop below would remove it.
    const std::array oldScreens{chess->getScreenByID(ScreenId::Rede), chess->getScreenByID(ScreenId::Battle)};
    chess->open<RedeScreen>();
    // Outside the story the old screens stay and no Challenge event is sent, yet the jump still
    // counts as done and returns true.
    if (history->inStory()) {
        if (reported) KQDa::onEvent("Challenge", {{"p0", std::to_string(scene)}});
        for (Screen* old : oldScreens)
            if (old) chess->removeScreen(old, false);
    }
    chess->menuBarReshow = false;
    return true;
}

// The equipment check and the gold request happen even if the jump is then refused; the click
// event is reported only after a jump that succeeded.
void MainMenuBar::jumpToHall(std::optional<int> analyticsTag, bool reported) {
    takeOffForbiddenEquipment();
    getGoldNum();
    if (jumpToScene(modConst->CHALLENGE_GQ_START, *scriptHandler, analyticsTag, reported)) report("tiaozhanguan-click");
}

void MainMenuBar::returnToStory() {
    // Ignored while a rich label is on show, so the hall cannot be left in the middle of it.
    if (RichLabelController::getInstance()->isShow()) return;
    if (menu::leaveChallengeHall(std::nullopt)) Chess::getInstance()->menuBarReshow = false;
}

void MainMenuBar::showPreparation() {
    setPage(menu::currentStageType() == menu::StageType::Special ? kSpecialPage : kPreparationPage);
    ui::Object* back = child("btn_fanHui");
    // Past this line a world-boss battle is under way with OPEN_WORLDBOSS on, and the return
    // button is shown whichever of the two pages was chosen.
    if (!back || !modConst->OPEN_WORLDBOSS || history->battle_mode != BattleKind::WorldBoss) return;
    back->setOffPage(false);
    back->setVisible(true);
}

void MainMenuBar::showMenuPage() {
    // The exchange sets the mark and tells whether it was set already: the first visit to the menu
    // page in a showing refreshes the gift, later ones do not.
    if (!std::exchange(popGiftRefreshed, true)) PopGift::getInstance()->refreshPopGift();
    setPage(menu::isChallengeClosed() ? kChallengeMenuPage : kMenuPage);
    // Read after setPage, since the answer depends on the page just chosen.
    isMenuShow = isOnMenuPage();
}
