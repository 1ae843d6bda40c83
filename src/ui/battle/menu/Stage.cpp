/*
 * Fits the bar to the current scene and stage. reload, called whenever the bar is shown, writes
 * the titles, picks the page, shows or hides the stage's buttons, writes the return save at the
 * challenge start scene and finally reopens a tower or boss screen left for a battle. The user
 * plate and the pictures are refreshed by their own methods, which skip most parts that the layout
 * lacks.
 */
#include <fmt/format.h>

#include "battle/BattleControler.h"
#include "data/ModConst.h"
#include "net/StatConfig.h"
#include "platform/ui/Ui.h"
#include "screens/classic/menu/MenuActions.h"
#include "screens/classic/menu/MenuBarController_yv.h"
#include "screens/classic/menu/PlayerPlate.h"
#include "screens/classic/menu/main/Showcase.h"
#include "screens/classic/sortie/SortieRoster.h"
#include "state/History.h"
#include "ui/account/profile/UserInfoView.h"
#include "ui/battle/MainMenuBar.h"
#include "ui/events/tower/TowerView.h"
#include "ui/events/world_boss/WorldBossNew.h"

void MainMenuBar::reload() {
    ui::require(mainView, "btn_zhuXianJuQing/text_guanQiaXinXi")->setText(getCurrentSenceTitle());
    if (auto* counter = child<ui::Text>("btn_zhuXianJuQing/n6"))
        counter->setText(std::to_string(history->var(Var::MainMenuCounter)));
    setUserInfo();
    choosePage();
    showStageButtons();
    // A scene's save-lock greys the save, whose tap then says that the game cannot be saved here.
    if (ui::Object* save = child("btn_baoCun")) save->setBright(!menu::savingLocked());

    // A challenge battle comes back to this save.
    if (history->game_scene == modConst->CHALLENGE_GQ_START) {
        // Written before SaveHistory, so that the save carries the scene to return to. The slot is
        // ChallengeReturn plus the scene's number, and the two screen fields change only once the
        // save is made.
        history->var(Var::MenuReturnScene) = history->game_scene;
        history->SaveHistory(SaveSlot::ChallengeReturn + history->game_scene);
        history->screen_state = 0;
        history->screen_removed_flag = true;
    }
    // Comes last, so that the screens open over a bar whose page and buttons are settled.
    reopenAfterBattle();
}

// The checks run from strongest to weakest: the two fixed scenes count as challenge stages
// whatever their type, then the type decides. A type that is none of the four leaves the page as
// it was.
void MainMenuBar::choosePage() {
    using menu::StageType;
    if (history->game_scene == kFirstFixedScene || history->game_scene == kSecondFixedScene)
        return setPage(kChallengeStagePage);

    const StageType type = menu::currentStageType();
    if (type == StageType::Challenge) return setPage(kChallengeStagePage);
    if (type == StageType::Special) return setPage(kSpecialPage);
    if (type != StageType::Story && type != StageType::Plain) return;

    const ui::Object* backToMenu = child("btn_zhunBei");
    // A reload in the middle of preparation must not throw the player back to the menu, so that
    // page is kept while its button to the menu is visible.
    const bool preparing = backToMenu && backToMenu->isVisible() && getPage() == kPreparationPage;
    if (preparing || (type == StageType::Plain && !modConst->Show_MenuBar_ALL)) return setPage(kPreparationPage);
    setPage(menu::isChallengeClosed() ? kChallengeMenuPage : kMenuPage);
    // On a plain stage the save belongs to kMenuPage alone: with Show_MenuBar_ALL on and the
    // challenges closed, kChallengeMenuPage is chosen and the save is hidden.
    if (type == StageType::Plain) setShown("btn_baoCun", getPage() == kMenuPage);
}

void MainMenuBar::showStageButtons() {
    for (const char* name : {"btn_xiufu1", "btn_xiufu2"})
        setShown(name, !modConst->NEW_JINGYANGUO && history->var(Var::InChallenge) != 1);
    for (const char* name : {"btn_qiTianLe", "btn_renWuHuoDong"}) setShown(name, !menu::isChallengeClosed());
    // A hub or a quiet post has no battle, and its Fight would open a sortie with no seat in it.
    setShown("btn_tiaoZhan", SortieRoster::sceneHasSeats());
    // The forge's tap was bound to an empty action under the same switch.
    if (modConst->XI_CAO_ONLY) setShown("btn_duanZao", false);
}

void MainMenuBar::reopenAfterBattle() {
    // Both ids must be above 0. openTowers zeroes them, so a visit begun from the tower button
    // does not count as a return from battle.
    if (history->tower_id > 0 && history->tower_war_id > 0) TowerView::getInstance()->show(true);
    if (!modConst->NEW_WORLDBOSS || history->main_menu_value <= 0) return;
    // Zeroed before the screen opens, so one return from battle opens it once and later reloads
    // leave it closed.
    history->main_menu_value = 0;
    WorldBossNew::getInstance()->init();
    WorldBossNew::getInstance()->show(true);
}

void MainMenuBar::refreshGameBackgroundImg() {
    if (modConst->OPEN_KANBAN == 1) Showcase::dress(ui::require<ui::Component>(mainView, "view_kanBan"));
}

void MainMenuBar::refreshGameHeadImg() {
    if (modConst->OPEN_AVATAR_FRAME != 1) return;
    const menu::HeadPictures head = menu::headPictures();
    if (ui::Object* loader = child("load_touXiangDiTu")) loader->setIcon(head.ground);
    if (ui::Object* loader = child("load_touXiang")) loader->setIcon(head.avatar);
    if (ui::Object* loader = child("load_touXiangKuang")) loader->setIcon(head.frame);
}

void MainMenuBar::setUserInfo() {
    // Stops the repetition but not this pass, which still fills the plate one last time with the
    // finished data.
    if (getUserInfoFinished) unschedule(kUserInfoKey);
    refreshGameHeadImg();
    bindSilentClick(child("load_touXiangKuang"), [] { UserInfoView::getInstance()->init(); });
    if (ui::Object* badge = child("load_vip")) {
        // Level 0 hides the badge and leaves its picture alone; level 3 loads img/SVIP/SVIP3.png.
        badge->setVisible(viplevel > 0);
        if (viplevel > 0) badge->setIcon(fmt::format("img/SVIP/SVIP{}.png", viplevel));
    }
    if (ui::Object* name = child("text_name")) name->setText(gamePlayerName);
    const StatConfig* account = StatConfig::getInstance();
    // Without a StatConfig the id is shown as empty text.
    if (ui::Object* id = child("text_qvId")) id->setText(account ? account->getAccountName() : "");
}
