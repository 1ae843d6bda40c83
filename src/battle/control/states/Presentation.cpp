/*
 * Shows and hides what surrounds the units in battle: banners, dialogs, guides, talk, the menu bar
 * and the overlays. Most functions pass a request to a shared controller and return at once when
 * there is no screen, so battle code can call them without checking. The resistance overlay and
 * the boss panel are different: they take no screen, and they are torn down and built again
 * through takeDown rather than updated. Whether removeOverlays finds them depends on the mod's
 * settings and on the current battle mode.
 */
#include "battle/control/states/Presentation.h"

#include "app/ChessApplication.h"
#include "app/Sounds.h"
#include "battle/BattleScreen.h"
#include "battle/view/banners/BattleRoundController.h"
#include "battle/view/effects/BannerTimers.h"
#include "battle/view/panels/MiniMap.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "graphics/ChessViewTool.h"
#include "graphics/controls/RichLabel.h"
#include "platform/engine/render/TextureCache.h"
#include "platform/engine/scene/Scene.h"
#include "scenes/RichLabelController.h"
#include "screens/classic/menu/MenuBarController.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "ui/account/cloud/ReplayAssistantController.h"
#include "ui/account/cloud/ReplayUploadController.h"
#include "ui/account/cloud/StoreLoadController.h"
#include "ui/battle/GuideController.h"
#include "ui/battle/GuideSController.h"
#include "ui/battle/TubianView.h"
#include "ui/common/Marquee.h"
#include "ui/common/ScreenTools.h"
#include "ui/events/world_boss/WorldBossNew_xv.h"

namespace {

// setNull comes last because the two calls before it still need the instance: hidden and detached
// first, then forgotten.
template <class Overlay>
void takeDown() {
    Overlay::getInstance()->show(false);
    Overlay::getInstance()->removeFromParent();
    Overlay::setNull();
}

}  // namespace

namespace presentation {

bool dialogShows(const BattleScreen* screen) {
    // Returns before either controller is asked for, so a battle without a screen never counts as
    // stopped by a dialog.
    if (!screen) return false;
    return StoreLoadController::getInstance()->isShown() || ReplayUploadController::getInstance()->isShown();
}

bool tutorialShows(const BattleScreen* screen) {
    if (!screen) return false;
    return GuideController::getInstance()->isShow();
}

bool stageGuideShows(const BattleScreen* screen) {
    if (!screen) return false;
    return GuideSController::getInstance()->isShow();
}

void showTitle(BattleScreen* screen) {
    constexpr int kTitleSound = 4;
    if (!screen) return;
    Marquee::getInstance()->show(false);
    playSound(kTitleSound);
}

void enterBattle(BattleScreen* screen) {
    if (!screen) return;
    // The cache is emptied before initControl; done afterwards, it would also drop textures that
    // the new controls had put there.
    engine::TextureCache::getInstance()->removeAllTextures();
    ChessViewTool::getInstance()->setScreenFullSize();
    screen->initControl();
}

void showMinimapIfWanted(BattleScreen* screen) {
    // The player's setting is looked at only when the screen has a minimap and the mod does not
    // use direct sortie.
    if (!screen || !screen->miniMap || modConst->EDITION_DIRECT_SORTIE != 0) return;
    if (history->setting(Setting::AutoMinimap) != 0) screen->miniMap->changeState();
}

void showPlaybackBar() {
    ReplayAssistantController::getInstance()->show(true);
}

void showMenuBar(BattleScreen* screen, bool visible) {
    if (screen) MenuBarController::getInstance()->setViewVisible(visible);
}

void setMenuBarWaiting(BattleScreen* screen, bool waiting) {
    if (screen) MenuBarController::getInstance()->setViewWaitCommand(waiting);
}

void showPhaseBanner(BattleScreen* screen, Side side) {
    if (!screen) return;
    // The banner takes 1 for the enemy and 0 for any other side.
    screen->fill<BattleRoundStart>(screen->bannerPanel, side == Side::Enemy ? 1 : 0, BattleScreen::kBanner);
    BattleRoundController::getInstance()->show(true);
    BattleRoundController::getInstance()->addParent(mainScene());
}

void openTutorial(BattleScreen* screen) {
    constexpr int kLaterRoundGuide = 4;
    if (!screen) return;
    GuideController* guide = GuideController::getInstance();
    // Parent, screen and guide type are all set before the guide is shown.
    guide->addParent(mainScene());
    guide->setBattleScreen(screen);
    guide->setGuidType(kLaterRoundGuide);
    guide->show(true);
}

// Four routes for one text: label or controller, each with the new or the old talk style. The new
// style takes the map flag before the speaker and the old one after it. Both are ints, so swapping
// them would still compile and show the wrong speaker.
void showLastWords(BattleScreen* screen, const HistoryActor& general, const std::string& text) {
    constexpr int kId = BattleScreen::kTalk, kOverTheMap = 0;
    if (!screen) return;
    const int speaker = general.actorId;
    const bool newTalk = modConst->IS_USING_NEW_TALK != 0;
    if (modConst->IS_USING_RICHLABEL_CCS == 0) {
        if (newTalk)
            screen->fill<RichLabel>(screen->talkLabel, text, kId, kOverTheMap, true, speaker, false);
        else
            screen->fill<RichLabel>(screen->talkLabel, text, kId, speaker, kOverTheMap);
        // The label belongs to the screen and is finished here; the controller below must still be
        // added to the main scene.
        return;
    }
    if (newTalk)
        screen->talkController->setInfo(text, kId, kOverTheMap, true, speaker, false);
    else
        screen->talkController->setInfo(text, kId, speaker, kOverTheMap);
    screen->talkController->addToParent(mainScene(), 0);
}

void offerMoreRounds(BattleScreen* screen) {
    if (screen) screen->eggs.showEggs(EggsCase::MaxRound);
}

// With visible false the overlay is still made and attached, only hidden, so what an earlier one
// showed does not stay.
void resetResistances(bool visible) {
    takeDown<TubianView>();
    TubianView::getInstance()->addParent(mainScene());
    TubianView::getInstance()->show(visible);
}

void showBossPanel() {
    takeDown<WorldBossNew_xv>();
    WorldBossNew_xv* panel = WorldBossNew_xv::getInstance();
    panel->addParent(mainScene());
    // Each enemy is entered under its actorId, not just the boss, with its maximum before its
    // current HP. The numbers are those of this moment.
    for (const HistoryActor* enemy : history->battle_enemy) {
        panel->setWorldBossMaxHp(enemy->GetBaseHp(), enemy->actorId);
        panel->setWorldBossHp(enemy->GetCurHp(), enemy->actorId);
    }
    panel->show(true);
}

// Reads battle_mode to decide about the boss panel, so it must run before the mode is set to None
// or another game is loaded; otherwise the panel would stay up. afterVictory keeps to this order.
void removeOverlays() {
    if (modConst->NEW_TUBIAN == 1) takeDown<TubianView>();
    if (history->battle_mode == BattleKind::WorldBoss && modConst->NEW_WORLDBOSS == 1) takeDown<WorldBossNew_xv>();
}

}  // namespace presentation
