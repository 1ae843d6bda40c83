/*
 * Builds the bar, puts it on the scene and keeps its shared state. init loads the packages and the
 * main view and binds the buttons, all hidden; show(true) then mounts the view on the current
 * scene, lets reload choose the page and only afterwards works out isMenuShow from that page. Page
 * changes go through setPage, which also keeps isShowKanban in step. The game-time report and the
 * gold request run unattended in the background, and their replies arrive later.
 */
#include <nlohmann/json.hpp>

#include "app/Localization.h"
#include "app/Sounds.h"
#include "battle/view/panels/SceneName.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/FunctionConst.h"
#include "data/ModConst.h"
#include "net/HttpManager.h"
#include "net/LoginRefusal.h"
#include "platform/engine/input/EventDispatcher.h"
#include "platform/ui/Ui.h"
#include "screens/classic/menu/MenuBarController_yv.h"
#include "screens/classic/missions/SearchDragonsCtrl.h"
#include "script/ScriptHandler.h"
#include "state/History.h"
#include "ui/account/profile/VipView.h"
#include "ui/battle/MainMenuBar.h"
#include "ui/common/NetworkNotice.h"
#include "ui/generals/CharactorTrainView.h"
#include "ui/items/BackpackNew.h"
#include "ui/shop/PopGift.h"
#include "ui/shop/RechargeView.h"
#include "ui/shop/ShoppingMall.h"

namespace {

constexpr const char* kGameTimerKey = "gameTimer";
// The first is the period of the regular report, the second the delay of the single retry after
// the player has answered the notice.
constexpr float kGameTimerSeconds = 60, kGameTimerRetrySeconds = 2;

/// `failed` hears of a reply that is no success, or of none.
void reportGameTime(std::function<void()> failed) {
    const auto onReply = [failed = std::move(failed)](const ServiceReply& reply) {
        // Code 1 is success. The retry passes an empty function, so failed is tested before it is
        // called.
        if (reply.code() != 1 && failed) failed();
    };
    // It goes out on its own, under whatever screen is open: the player's taps must not wait on it.
    HttpManager::getInstance()->postJsonUnattended(funConst->url(Endpoint::GameTimer), {}, onReply);
}

}  // namespace

MainMenuBar::MainMenuBar() : scriptHandler(std::make_unique<ScriptHandler>()) {}

// The listener's callback holds this and has to go with the bar. uiRoot is still null if
// loadResource threw before mountView.
MainMenuBar::~MainMenuBar() {
    jumpUI.clear();
    engine::EventDispatcher::getInstance()->removeEventListener(uiDataListener);
    if (uiRoot) uiRoot->removeFromParent();
}

MainMenuBar* MainMenuBar::getInstance() {
    return singleNode<MainMenuBar>();
}

bool MainMenuBar::init() {
    qvData->getGamePayGiftInfo();
    qvData->checkVariable();
    qvData->updateTaskDataToServer();
    SearchDragonsCtrl::getInstance()->getSearchDragonsActHod();
    // Reset before loadResource, whose setBtnClick starts the polling of the user's data; a
    // leftover true would end that polling at its first tick.
    getUserInfoFinished = false;
    jumpUI.clear();
    setVisible(false);
    loadResource();
    schedule([this](float) { sendGameTimer(); }, kGameTimerSeconds, kGameTimerKey);
    return true;
}

// The order matters: packages first, because createObject takes the view from them, then the view,
// then the hiding of optional buttons, and the binding last, because bindWorldBoss may show one of
// them again.
void MainMenuBar::loadResource() {
    playSound(0);
    ui::addPackage("fgui/CommonUI");
    ui::addPackage("fgui/MainUI");
    mainView = ui::createObject("MainUI", modConst->NEW_WUJIANG_PEIYANG == 1 ? "view_mainUI" : "view_mainUI2");
    if (!mainView) throw std::runtime_error("The package MainUI has no main view");
    mountView();
    mainView->setVisible(false);

    const engine::Size screen = visibleSize();
    // The scale is the view's size over the screen's whole-number size: a view 1280 wide on a
    // screen 1024.6 wide gives 1280 / 1024 = 1.25.
    ui::require(mainView, "mask")
        ->setScale(mainView->getWidth() / std::floor(screen.width), mainView->getHeight() / std::floor(screen.height));
    mainView->setPage("ctrl_allLoc", 0);
    mainView->setPage("ctrl_show", kMenuPage);
    mainView->setPage("ctrl_tujian", modConst->NEW_TUJIAN == 1 ? 1 : 0);
    for (const char* name : {"list_worldBossBtns", "btn_shiJieBoss", "btn_popGift"}) setShown(name, false);
    loadWorldBossBtns();
    setBtnClick();
    refreshGameBackgroundImg();
}

// Runs again at every show(true), so the bar moves to whatever scene is then the main one. Only
// the root is made anew; mainView is reused with its handlers and its page.
void MainMenuBar::mountView() {
    if (uiRoot) uiRoot->removeFromParent();
    uiRoot = ui::Root::create(mainScene(), MenuBarController_yv::kZOrder);
    // A click that reaches the root ends there instead of travelling further.
    uiRoot->addClickListener([](ui::Event& event) { event.stopPropagation(); });
    uiRoot->present(mainView);
}

// reload has to come before isMenuShow is set, since it chooses the page that isOnMenuPage reads.
// gameTimerOn follows the visibility, so a hidden bar sends no game-time reports.
void MainMenuBar::show(bool visible) {
    setVisible(visible);
    mainView->setVisible(visible);
    gameTimerOn = visible;
    if (visible) {
        mountView();
        reload();
    } else {
        isShowKanban = popGiftRefreshed = false;
    }

    // The story's title stays hidden only while the menu page is on the screen; a hidden bar gives it back.
    isMenuShow = visible && isOnMenuPage();
    if (visible) online::lookForTheService(*this);
    if (!isMenuShow) return;
    // Marks the gift as refreshed for this showing, so that showMenuPage does not refresh it
    // again; hiding the bar clears the mark.
    popGiftRefreshed = true;
    PopGift::getInstance()->refreshPopGift();
    refreshRedDots();
}

void MainMenuBar::onEnter() {
    MenuBarView_yv::onEnter();
    const bool bossWaits = modConst->OPEN_WORLDBOSS && history->battle_mode == BattleKind::WorldBoss;
    // After a world-boss battle state is found, the bar goes straight to the sortie as if the
    // story button had been tapped, and the boss button stays hidden.
    if (bossWaits) clickJuQing();
    setShown("btn_shiJieBoss", !bossWaits && hasWorldBoss());
    setShown("list_worldBossBtns", false);
    loadWorldBossLoc();
}

void MainMenuBar::showMask(bool shown) {
    setShown("mask", shown);
}

void MainMenuBar::showBtnPopGift(bool shown, long) {
    // With POP_GIFT off the call changes nothing, and the button stays as loadResource hid it.
    if (modConst->POP_GIFT) setShown("btn_popGift", shown);
}

void MainMenuBar::setShown(std::string_view path, bool shown) const {
    // A name that the view lacks is passed over, as the two layouts of the main view need not hold
    // the same buttons.
    if (ui::Object* object = child(path)) object->setVisible(shown);
}

int MainMenuBar::getPage() const {
    const ui::Controller* pages = mainView->getController("ctrl_show");
    return pages ? pages->getSelectedIndex() : kMenuPage;
}

void MainMenuBar::setPage(Page page) {
    mainView->setPage("ctrl_show", page);
    isShowKanban = page == kMenuPage || page == kChallengeMenuPage;
}

// Safe to repeat: a wanted button already in the list is found by its name and returned, not added
// twice. An unwanted one goes back to the pool, and the caller gets null.
ui::Object* MainMenuBar::keepListed(std::string_view list, const std::string& name, bool wanted) {
    auto* buttons = ui::require<ui::List>(mainView, list);
    ui::Object* button = buttons->getChild(name);
    if (!wanted) {
        if (button) buttons->removeChildToPool(button);
        return nullptr;
    }
    if (!button) button = buttons->addItemFromPool<ui::Object>("ui://MainUI/" + name);
    if (!button) return nullptr;
    // The name is what getChild looks for at the next call; without it a second button would be
    // added.
    button->setName(name);
    button->setVisible(true);
    return button;
}

// Opens the screen pushed last and leaves the rest: with Mall and then Backpack stacked, the
// backpack opens and Mall waits for the next call.
void MainMenuBar::dealUIStack() {
    if (jumpUI.empty()) return;
    const FeatureMainUI screen = jumpUI.back();
    // Popped before the screen is shown, so an entry pushed while it opens is not the one removed.
    jumpUI.pop_back();
    switch (screen) {
        case FeatureMainUI::Mall: return ShoppingMall::getInstance()->show(true);
        case FeatureMainUI::Recharge: return RechargeView::getInstance()->show(true);
        case FeatureMainUI::Backpack: return BackpackNew::getInstance()->show(true);
        case FeatureMainUI::Training: return CharactorTrainView::getInstance()->show(true);
        case FeatureMainUI::Vip: return VipView::getInstance()->show(true);
    }
}

void MainMenuBar::sendGameTimer() {
    // With the switch off, the first tick ends the schedule for good.
    if (!modConst->ENABLE_GAMETIMER) return unschedule(kGameTimerKey);
    // While the network's notice stands, the report waits for the player's answer, which is its next try.
    if (!gameTimerOn || NetworkNotice::showing()) return;
    // The player may answer the notice long after this call, when the bar could be gone, hence the
    // guard around a callback that captures this.
    const auto tryAgain = lifetime.guard([this] {
        scheduleOnce(
            [this](float) {
                // Checked again because the bar may have been hidden, or another notice raised,
                // during the two seconds.
                if (gameTimerOn && !NetworkNotice::showing()) reportGameTime({});
            },
            kGameTimerRetrySeconds, "gameTimerRetry");
    });
    // The try that the player's OK asks for fails quietly: one OK gives the screen back, and the next report that
    // fails asks him again.
    reportGameTime([tryAgain] { NetworkNotice::raise(tryAgain); });
}

void MainMenuBar::getGoldNum() {
    const auto onReply = [](const ServiceReply& reply) {
        // A missing goldNum reads as -1 and is rejected below, so a malformed reply keeps the gold
        // already held, while a true 0 is accepted.
        const int gold = js::getInt(js::member(reply.body(), "message"), "goldNum", -1);
        if (reply.code() == 1 && gold >= 0) history->SetGold(gold);
    };
    // The bar shows the gold that it has meanwhile: the player waits on none of it.
    HttpManager::getInstance()->postJsonUnattended(funConst->url(Endpoint::GetUserGoldNum), {}, onReply);
}
