/*
 * Binds what a tap on each of the bar's buttons does. bindButtons builds one table and hands every
 * wired row to press, which plays the sound, lists the skins, runs the action, clears the reshow
 * flag and reports the event, in that order. Actions that need the bar itself are members of it,
 * the others plain functions. The sortie goes through press from doChubing instead, because
 * onEnter starts it too, without a tap. Some actions lock neighbouring buttons or fold the bar,
 * and that state lasts until another handler or screen undoes it.
 */
#include "app/Chess.h"
#include "app/Sounds.h"
#include "battle/BattleControler.h"
#include "battle/view/roster/ArmyInfoController.h"
#include "data/ModConst.h"
#include "net/KQDa.h"
#include "net/StatConfig.h"
#include "scenes/RichLabelController.h"
#include "screens/classic/equipment/ArmorController_yv.h"
#include "screens/classic/menu/MenuActions.h"
#include "screens/classic/menu/MenuBarController_yv.h"
#include "screens/classic/menu/PlayerPlate.h"
#include "screens/classic/menu/main/MenuBarViewImpl_yv.h"
#include "screens/classic/shop/BuyController_yv.h"
#include "screens/classic/shop/SellController_yv.h"
#include "screens/classic/store/backpack/StoreInfoController_yv.h"
#include "state/History.h"
#include "ui/account/achievements/AchievementShowController.h"
#include "ui/account/profile/EMailController.h"
#include "ui/account/profile/GiftCodeController.h"
#include "ui/account/settings/SettingController_yv.h"
#include "ui/activities/ActivityController.h"
#include "ui/activities/ActivityKesuView.h"
#include "ui/activities/ActivitySignInController.h"
#include "ui/activities/ActivityTaskView.h"
#include "ui/codex/HistoricalInfoController.h"
#include "ui/events/leaderboards/RankController.h"
#include "ui/events/sign_in/NewerSignInController.h"
#include "ui/items/Backpack.h"
#include "ui/shop/MonthCardScreen.h"
#include "ui/shop/NewGiftController.h"
#include "ui/shop/PurchaseLimitGiftController.h"
#include "ui/shop/ShoppingMall.h"

namespace {

using menu::attachAndShow;
using menu::showAndAttach;

constexpr int kEnterChallengeTag = 8, kLeaveChallengeTag = 9;
constexpr int kCommunityTab = 1, kDailyTasks = 1, kNewcomerTasks = 2;

/// What a press does beside the button's own action.
enum Step : unsigned {
    // Each step is a bit of its own, so a row joins them with |: kUsual | kSkins is 1 | 4 | 2 = 7.
    kSound = 1,
    kSkins = 2,  ///< lists the owned skins anew, for a screen that shows generals
    kClear = 4,  ///< the scene is not to bring the bar back at its next tap
    kUsual = kSound | kClear,
};

struct Entry {
    const char* name;
    unsigned steps;
    // Empty for no event, and not null, since press reads its first character.
    const char* event;
    std::function<void()> action;
    // False skips the row entirely: the name is not even looked up, so the layout may lack that
    // button.
    bool wired = true;
};

// The skins are listed before the action, so a screen that it opens finds the new list. The flag
// is cleared after the action, so it ends up false whatever the action did with it.
void press(const Entry& entry) {
    if (entry.steps & kSound) playClickSound();
    if (entry.steps & kSkins) BattleControler::refreshOwnDicSkinGoods();
    // Button_dz and Button_py have an empty action here, and calling an empty std::function
    // throws.
    if (entry.action) entry.action();
    if (entry.steps & kClear) Chess::getInstance()->menuBarReshow = false;
    if (*entry.event) StatConfig::getInstance()->onEvent(entry.event);
}

void save() {
    menu::openSaveList();
    KQDa::onEvent("Save-in");
}

void openBackpack() {
    if (modConst->USE_NEW_BACKPACK) return Backpack::getInstance()->show(true);
    showAndAttach<StoreInfoController_yv>();
}

// This event carries a parameter, which press cannot send, so the row's own event is empty.
void openNewcomerSignIn() {
    attachAndShow<NewerSignInController>();
    KQDa::onEvent("Register-novice-in", {{"p0", "Manual"}});
}

void openRecharge() {
    // Set before the mall loads, so code that runs during the loading already finds it true.
    // Button_sc opens the same mall without setting it.
    isFromMenuBarChongZhi = true;
    ShoppingMall::getInstance()->loadCommonMall();
}

void sortie() {
    if (modConst->EDITION_DIRECT_SORTIE) return menu::sendWholeArmy();
    menu::openSortieScreen();
}

}  // namespace

// Needs the widget pointers that initcsbFiles sets just before. The switches in the table are read
// once, as the bar is made: a change to modConst afterwards neither wires nor unwires a button.
void MenuBarViewImpl_yv::bindButtons() {
    // Reads bossButtons at the tap and not at the binding, so it reaches the entries that
    // updateBossMenus has rebuilt since.
    const auto toggleBosses = [this] {
        for (widgets::Button* entry : bossButtons) entry->setVisible(!entry->isVisible());
    };
    // Opening the mail puts out the red dot at once. requestMail lights it again if the service
    // still reports an unread one.
    const auto openMail = [this] {
        part("Image_2")->setVisible(false);
        attachAndShow<EMailController>();
    };
    const bool signIn = modConst->Open_QianDaoBtn;
    // Button_cb has no steps and no event in its row because doChubing passes its own to press.
    // With them here as well, one tap would play the sound and list the skins twice.
    const Entry entries[] = {
        {"Button_cb", 0, "", [this] { doChubing(); }},
        {"Button_bc", kUsual, "baocun-click", save},
        {"Button_dq", kUsual, "duqu-click", menu::openLoadList},
        {"Button_bb", kUsual, "beibao-click", openBackpack},
        {"Button_dw", kUsual | kSkins, "duiwu-click", showAndAttach<ArmyInfoController>},
        {"Button_zb", kUsual | kSkins, "zhuangbei-click", [this] { openEquipment(); }},
        {"Button_mj", kUsual | kSkins, "maijin-click", showAndAttach<BuyController_yv>},
        {"Button_mc", kUsual | kSkins, "maichu-click", showAndAttach<SellController_yv>},
        {"Button_sz", kUsual, "shezhi-click", attachAndShow<SettingController_yv>},
        {"Button_jqrw", kSound | kClear, "tiaozhanguan-click",
         [this] { menu::enterChallengeHall(scriptHandler, kEnterChallengeTag); }},
        {"Button_back", kSound, "", [this] { returnToStory(); }},
        {"Button_he", kUsual, "", [this] { fold(); }},
        {"Button_kai", kUsual, "", [this] { unfold(); }},
        {"Button_touxiang", 0, "", attachAndShow<AchievementShowController>},
        {"Button_tj", kClear, "tujian-click", attachAndShow<AchievementShowController>},
        {"Button_qb", kClear, "qingbao-click", attachAndShow<HistoricalInfoController>},
        {"Button_kqhd", kClear, "kqhd-click", [] { ActivityKesuView::getInstance(kCommunityTab); }},
        {"Button_yk", kClear, "yueka-click", [] { MonthCardScreen::getInstance()->init(); }, modConst->OPEN_YUEKA != 0},
        {"Button_qd", kClear, "", openNewcomerSignIn, signIn},
        {"Button_qd_0", kClear, "qiandao-click", attachAndShow<ActivitySignInController>, signIn},
        {"Button_newtasks_1", kClear, "task-click", [] { ActivityTaskView::getInstance(kDailyTasks)->init(); }},
        {"Button_newtasks_2", kClear, "task-click", [] { ActivityTaskView::getInstance(kNewcomerTasks)->init(); }},
        {"Button_py_0", kSound, "huodong-click", attachAndShow<ActivityController>},
        {"Button_worldboss", kSound, "", toggleBosses, btn_worldboss != nullptr},
        {"Button_ph", kUsual, "paihang-click", attachAndShow<RankController>, btn_ph != nullptr},
        {"Button_yhcz", kSound, "", openRecharge},
        {"Button_sc", kSound, "", [this] { openMall(); }},
        {"Button_lpm", kUsual, "", attachAndShow<GiftCodeController>},
        {"Button_xglb", kUsual, "xiangoulibao-click", attachAndShow<PurchaseLimitGiftController>,
         widgets::find<widgets::Button>(panel_1, "Button_xglb") != nullptr},
        {"Button_lb", kUsual, "", attachAndShow<NewGiftController>},
        {"Button_yj", kUsual, "youjian-click", openMail, modConst->Open_Email_Code != 0},
        // Forging and training have their screens only in the newer bar.
        {"Button_dz", kUsual, "duanzao-click", {}, !modConst->XI_CAO_ONLY},
        {"Button_py", kUsual | kSkins, "xiuxing-click", {}},
    };
    for (const Entry& entry : entries) {
        if (!entry.wired) continue;
        // The row is captured by copy, since the table is a local that ends with this function
        // while the clicks come later.
        bindSilentClick(button(entry.name), [entry] { press(entry); });
        givePressFeedback(button(entry.name));
    }
    // Stands after the loop, so that it has the last word over givePressFeedback for these three.
    for (const char* still : {"Button_touxiang", "Button_he", "Button_kai"})
        button(still)->setPressedActionEnabled(false);
}

void MenuBarViewImpl_yv::doChubing() {
    // press does not read the name, so this row serves a tap and the call from onEnter alike.
    press({"Button_cb", kUsual | kSkins, "chuzhan-click", sortie});
}

// While the mall is open, the equipment and forge buttons take no touches. The lambda captures
// nothing and looks at the two pointers as it runs. The destructor sets them to null, so a mall
// that closes after the bar is gone has nothing to unlock.
void MenuBarViewImpl_yv::openMall() {
    const auto allow = [](bool allowed) {
        for (widgets::Button* other : {btn_zhuangbei, btn_duanzao})
            if (other) other->setTouchEnabled(allowed);
    };
    allow(false);
    // Set before the mall loads, so that it is in place whenever the mall closes.
    ShoppingMall::getInstance()->onClosed = [allow] { allow(true); };
    ShoppingMall::getInstance()->loadCommonMall();
}

// The equipment screen lifts these locks when it closes.
void MenuBarViewImpl_yv::openEquipment() {
    btn_duanzao->setTouchEnabled(false);
    btn_shangcheng->setTouchEnabled(false);
    showAndAttach<ArmorController_yv>();
}

void MenuBarViewImpl_yv::returnToStory() {
    // A tap during a rich label does nothing but sound. This is why the flag is cleared below and
    // not by kClear in the row, which would clear it on this early return too.
    if (RichLabelController::getInstance()->isShow()) return;
    menu::leaveChallengeHall(kLeaveChallengeTag);
    Chess::getInstance()->menuBarReshow = false;
}

// Takes the showcase and the gift's animation away with the panel. During a world boss battle the
// back button comes up, which arrangePanel otherwise shows only in a challenge stage.
void MenuBarViewImpl_yv::fold() {
    setFolded(true);
    showcase.setShown(false);
    part("Button_lb")->removeChildByName("animationSprite");
    if (modConst->OPEN_WORLDBOSS && history->battle_mode == BattleKind::WorldBoss)
        part("Button_back")->setVisible(true);
}

void MenuBarViewImpl_yv::unfold() {
    setFolded(false);
    // The showcase stays hidden while the challenge is closed, by the same test as in show.
    showcase.setShown(!menu::isChallengeClosed());
    requestMail();
}
