/*
 * Binds the bar's buttons to the screens behind them. setBtnClick needs the main view to exist and
 * calls the bind methods group by group; bindFeature turns a Feature, made of an opener, flags and
 * an event name, into one click handler. Switches in modConst settle at binding time which
 * optional buttons are shown, while openSaveSlots, openGeneralsScreen and openForge read theirs at
 * the tap. Taps on features marked kAsksGold also start a gold request, which the opening does not
 * wait for.
 */
#include "app/Chess.h"
#include "data/ModConst.h"
#include "net/FormPost.h"
#include "net/KQDa.h"
#include "net/StatConfig.h"
#include "platform/engine/input/EventDispatcher.h"
#include "platform/ui/Ui.h"
#include "screens/classic/menu/MenuActions.h"
#include "screens/classic/menu/MenuBarController_yv.h"
#include "state/History.h"
#include "ui/account/achievements/AchievementShowController.h"
#include "ui/account/profile/EMailController.h"
#include "ui/account/profile/GiftCodeController.h"
#include "ui/account/profile/VipView.h"
#include "ui/account/saves/GameSave.h"
#include "ui/account/settings/SettingController_yv.h"
#include "ui/activities/ActivityTotalView.h"
#include "ui/battle/MainMenuBar.h"
#include "ui/challenge/DajuezhanView.h"
#include "ui/codex/HistoricalInfoController.h"
#include "ui/codex/IllustratedView.h"
#include "ui/events/sign_in/NewbieSignIn.h"
#include "ui/events/sign_in/SignIn.h"
#include "ui/events/world_boss/WorldBossNew.h"
#include "ui/generals/CharactorDetailsView.h"
#include "ui/generals/CharactorDetailsViewNew.h"
#include "ui/generals/CharactorTrainView.h"
#include "ui/items/Backpack.h"
#include "ui/items/BackpackNew.h"
#include "ui/items/ForgingSystem.h"
#include "ui/items/ForgingView.h"
#include "ui/items/ForgingViewNew.h"
#include "ui/shop/PopGift.h"
#include "ui/shop/RechargeView.h"
#include "ui/shop/ShoppingMall.h"

namespace {

template <class Feature>
void buildFeature() {
    Feature::getInstance()->init();
}

template <class Feature>
void showFeature() {
    Feature::getInstance()->show(true);
}

// Only saving can be refused here; a load goes through even where refusesSaving() holds. With
// NEW_GAME_SAVE on, one screen serves both kinds and is told which by the type.
void openSaveSlots(LOADSAVETYPE type) {
    if (type == GAMESAVE && menu::refusesSaving()) return;
    if (modConst->NEW_GAME_SAVE)
        GameSave::getInstance()->setShowTypeAndShow(type);
    else if (type == GAMESAVE)
        menu::openSaveList();
    else
        menu::openLoadList();
}

// No init or show follows getInstance here, unlike in buildFeature and showFeature.
void openGeneralsScreen() {
    if (modConst->NEW_WUJIANG_PEIYANG == 1)
        CharactorDetailsViewNew::getInstance();
    else
        CharactorDetailsView::getInstance();
}

// FORGING_SYSTEM wins over NEW_DUANZAO: with both at 1 the ForgingSystem opens, and ForgingView is
// left for when neither is 1.
void openForge() {
    if (modConst->FORGING_SYSTEM == 1)
        ForgingSystem::getInstance();
    else if (modConst->NEW_DUANZAO == 1)
        showFeature<ForgingViewNew>();
    else
        showFeature<ForgingView>();
}

}  // namespace

void MainMenuBar::bindFeature(ui::Object* button, Feature feature) {
    // The feature is moved into the handler because the caller's temporary is gone long before the
    // first tap.
    bindClick(button, [feature = std::move(feature)] {
        if (feature.extras & kAsksGold) getGoldNum();
        feature.open();
        // Cleared after open() has returned, so whatever the opening itself writes to the flag
        // does not outlast the tap.
        if (feature.extras & kKeepsBarAway) Chess::getInstance()->menuBarReshow = false;
        // Features bound without an event name hold null here and report nothing.
        if (feature.event) report(feature.event);
    });
}

void MainMenuBar::report(const char* event) {
    // Without a StatConfig the event is dropped, and the tap goes on as usual.
    if (StatConfig* statistics = StatConfig::getInstance()) statistics->onEvent(event);
}

void MainMenuBar::setBtnClick() {
    constexpr float kUserInfoSeconds = 0.5f;
    bindBaseButtons();
    askTheService();
    bindShopButtons();
    bindBadges();
    bindStoryButtons();
    bindArmyButtons();
    setUserInfo();
    // The call above fills the plate at once; this one repeats it every half second until
    // setUserInfo finds getUserInfoFinished set and unschedules the key.
    schedule([this](float) { setUserInfo(); }, kUserInfoSeconds, kUserInfoKey);
    bindWorldBoss();
    // The handler captures this, so the listener is kept in uiDataListener for the destructor to
    // remove.
    uiDataListener = engine::EventDispatcher::getInstance()->addCustomEventListener(
        online::kUiEvent, [this](engine::EventCustom* event) {
            // The payload is itself an EventCustom, whose name says what changed; an event without
            // a payload is ignored.
            if (const auto* what = static_cast<engine::EventCustom*>(event->getUserData()))
                onUiData(what->getEventName());
        });
}

void MainMenuBar::bindBaseButtons() {
    // A switch that is off hides the button but leaves its handler bound, here and for
    // btn_daJueZhan.
    setShown("btn_vip", modConst->NEW_VIP == 1);
    bindFeature(child("btn_vip"), {buildFeature<VipView>});
    setShown("btn_daJueZhan", modConst->DAJUEZHAN == 1);
    bindFeature(child("btn_daJueZhan"), {buildFeature<DajuezhanView>});
    bindFeature(child("btn_sheZhi"), {menu::attachAndShow<SettingController_yv>, kKeepsBarAway, "shezhi-click"});
    bindFeature(child("btn_tuJian"), {menu::attachAndShow<AchievementShowController>, kKeepsBarAway, "tujian-click"});
    bindFeature(child("btn_qingBao"), {menu::attachAndShow<HistoricalInfoController>, kKeepsBarAway, "qingbao-click"});
    // keepListed takes the button out of the list and returns null when the switch is 0, so
    // bindFeature must cope with a null button.
    bindFeature(keepListed("list_baseBtn", "btn_youJian", modConst->Open_Email_Code != 0),
                {menu::attachAndShow<EMailController>, kKeepsBarAway});
    bindFeature(keepListed("list_baseBtn", "btn_duiHuan", modConst->Open_Button_Lpm != 0),
                {menu::attachAndShow<GiftCodeController>, kKeepsBarAway});
}

void MainMenuBar::bindSignInButtons() {
    // Reports to KQDa itself, since a Feature's event goes to StatConfig and carries no
    // parameters.
    const auto openForNewcomer = [] {
        showFeature<NewbieSignIn>();
        KQDa::onEvent("Register-novice-in", {{"p0", "Manual"}});
    };
    bindFeature(child("btn_xinShouQianDao"), {openForNewcomer, kKeepsBarAway});
    bindFeature(child("btn_qianDao"), {showFeature<SignIn>, kKeepsBarAway, "qiandao-click"});
}

void MainMenuBar::bindShopButtons() {
    bindSignInButtons();
    bindFeature(child("btn_huoDong"), {ActivityTotalView::getInstance});
    // The two flags act at different moments: the gold request goes out before the mall opens, and
    // menuBarReshow is cleared after it.
    bindFeature(child("btn_shangCheng"), {showFeature<ShoppingMall>, kAsksGold | kKeepsBarAway, "shangcheng-click"});
    const auto openRecharge = [] {
        // Set before show, so that it already holds while the recharge screen opens.
        isFromMenuBarChongZhi = true;
        showFeature<RechargeView>();
    };
    bindFeature(child("btn_chongZhi"), {openRecharge, kAsksGold});
    bindFeature(child("btn_popGift"), {[] { PopGift::getInstance()->initPopGiftBox(); }});
}

void MainMenuBar::bindArmyButtons() {
    bindFeature(child("btn_baoCun"), {[] { openSaveSlots(GAMESAVE); }});
    bindFeature(child("btn_duQu"), {[] { openSaveSlots(GAMELOAD); }});
    bindFeature(child("btn_wuJiang"), {openGeneralsScreen});
    // The choice between the two backpacks is made once, at binding; a later change of NEW_BEIBAO
    // does not reach this button.
    bindFeature(child("btn_beiBao"), {modConst->NEW_BEIBAO == 1 ? &showFeature<BackpackNew> : &showFeature<Backpack>,
                                      kAsksGold | kKeepsBarAway, "beibao-click"});
    bindFeature(child("btn_peiYang"), {buildFeature<CharactorTrainView>});
    // With XI_CAO_ONLY the tap does nothing at all: no screen, no flag, no event. showStageButtons
    // hides the button as well.
    bindFeature(child("btn_duanZao"),
                modConst->XI_CAO_ONLY ? Feature{[] {}} : Feature{openForge, kKeepsBarAway, "duanzao-click"});
    if (modConst->NEW_TUJIAN == 1) bindFeature(child("btn_shouJi"), {buildFeature<IllustratedView>});
}

// Must run after loadResource has hidden btn_shiJieBoss, because it sets the button's visibility
// again from the two boss switches.
void MainMenuBar::bindWorldBoss() {
    ui::Object* button = child("btn_shiJieBoss");
    if (!button) return;
    loadWorldBossLoc();
    button->setVisible(modConst->OPEN_WORLDBOSS || modConst->NEW_WORLDBOSS);
    for (const char* name : {"n0", "n1"})
        ui::require(button, name)
            ->setIcon(modConst->NEW_WORLDBOSS ? "MissingDefaults/WorldBoss/btn_worldbossnew.png"
                                              : "MissingDefaults/WorldBoss/btn_worldboss.png");
    // Unless NEW_WORLDBOSS is 1, a tap only folds or unfolds the list of boss buttons. Otherwise
    // it builds the new boss screen and then shows it.
    const auto open = [this] {
        if (modConst->NEW_WORLDBOSS != 1)
            return setShown("list_worldBossBtns", !ui::require(mainView, "list_worldBossBtns")->isVisible());
        // reopenAfterBattle opens the boss screen by itself while this value is above 0; zeroing
        // it keeps the next reload from opening the screen a second time.
        history->main_menu_value = 0;
        buildFeature<WorldBossNew>();
        showFeature<WorldBossNew>();
    };
    bindFeature(button, {open, kAsksGold});
}
