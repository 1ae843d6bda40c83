/*
 * Builds the mall screen, fills its row of tabs and moves it between the goods page, the secret
 * shop and the credits exchange. The init method opens the component hidden, asks for the credits
 * lists, lets loadResource wire the lists, buttons and timer, and then loads the first page;
 * show(true) makes it visible. A tap on a tab runs selectShopType, which sets the page and reloads
 * its content. The remove method undoes the timer and the popup on the main scene, empties the
 * singleton slot and, in story mode, brings the menu bar back.
 */
#include "ui/shop/mall_view/ShoppingMallViewImp.h"
#include "pay/Purse.h"

#include <utility>

#include "app/Localization.h"
#include "app/Sounds.h"
#include "core/JsonAccess.h"
#include "core/QvUtils.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/OnlineReplies.h"
#include "net/PaymentReports.h"
#include "net/StatConfig.h"
#include "platform/engine/audio/Audio.h"
#include "platform/ui/Ui.h"
#include "platform/widgets/Widgets.h"
#include "screens/classic/menu/MenuBarController_yv.h"
#include "state/History.h"
#include "ui/activities/ActivityController.h"
#include "ui/shop/ShoppingMall.h"

namespace {

constexpr int kZOrder = 1000;
/// The exchange popup stands over every other part of the view.
constexpr int kExchangePopupZOrder = 9999;
constexpr float kGoldRefreshSeconds = 1;
// The same key starts the timer in loadResource and stops it in remove.
constexpr const char* kGoldTimer = "refreshGoldNum";

/// Pages of "ctrl_shopType".
enum ShopPage { kGoldMallPage = 0, kSecretShopPage = 1, kExchangePage = 2 };

void playEffect(const char* file) {
    if (history->setting(Setting::Sound) != 0) engine::Audio::playEffect(file);
}

/// The page of a controller of `owner`, 0 when it has none.
int pageOf(const ui::Component* owner, std::string_view controller) {
    // A null owner is allowed and reads as page 0, the same answer as a missing controller.
    const ui::Controller* found = owner ? owner->getController(controller) : nullptr;
    return found ? found->getSelectedIndex() : 0;
}

void playTabSound() {
    if (modConst->NEW_PLAY_SOUNDS == 1)
        playSoundNew("CLICK_LABEL");
    else
        playSound(0);
}

}  // namespace

ShoppingMallViewImp* ShoppingMallView::getInstance() {
    return singleNode<ShoppingMallViewImp>();
}

// Hands back the slot itself, which remove empties, so callers have to expect null here.
ShoppingMallViewImp* ShoppingMallView::current() {
    return singleNodeSlot<ShoppingMallViewImp>();
}

bool ShoppingMallViewImp::init() {
    openComponent("ShoppingMall", "view_shop_bg", {.zOrder = kZOrder, .backKey = false});
    setVisible(false);
    playEffect("Shop_Open.mp3");
    // The masking factor is drawn before the two counts get their first values.
    encryptFactor = qv_utils::random(1, 1000);
    setEncryptMaxNum(0);
    setBuyNum(0);
    onClick("view_shop/btn_close", [this] {
        // The callback is copied to the stack first: remove empties the slot that holds the view,
        // so neither the view nor this lambda's captures may be used after it.
        auto closing = closeCallback;
        remove();
        if (closing) closing(false);
    });
    qvData->getCreditsExchangeListAndExchangeConditionList();
    qvData->getPlayerCreditsItemList();
    loadResource();
    // A visit from the activity screen or from the menu bar's recharge entry opens on the secret
    // shop; any other visit starts on goods category 1.
    if (IsFromActivityScreen || isFromMenuBarChongZhi) {
        shop()->setPage("ctrl_shopType", kSecretShopPage);
        refreshSecretShopList();
    } else {
        refreshGoldMallList(1, true);
    }
    return true;
}

void ShoppingMallViewImp::loadResource() {
    shop()->getChild("view_buy")->setVisible(false);
    auto* goods = ui::require<ui::List>(shop(), "list_goldMallGoods");
    goods->setItemRenderer(
        [this](int index, ui::Object* card) { loadGoldMallGoodsList(index, dynamic_cast<ui::Component*>(card)); });
    // A virtual list keeps cards only for the visible range and reuses them while scrolling, so
    // the renderer has to set everything that a card shows.
    goods->setVirtual();
    auto* secret = ui::require<ui::List>(shop(), "list_secretMallGoods");
    secret->setItemRenderer(
        [this](int index, ui::Object* card) { loadSecretMallGoodsList(index, dynamic_cast<ui::Component*>(card)); });
    secret->setVirtual();
    constexpr const char* kCategoryButtons[] = {"btn_tuijian", "btn_huodong", "btn_wuqi",
                                                "btn_fangju",  "btn_fuzhu",   "btn_xiaohaopin"};
    // The category number advances even when a button is absent, so each name keeps its number:
    // btn_wuqi is 3 whether or not btn_huodong exists.
    for (int category = 1; const char* name : kCategoryButtons) {
        if (widgets::Widget* button = widgets::find(shop(), name)) {
            button->removeClickListener(this);
            button->addClickListener([this, category](ui::Event&) { refreshGoldMallList(category, false); }, this);
        }
        ++category;
    }
    ui::require<ui::List>(shop(), "list_exchangeGoods")->removeChildrenToPool();
    creditsExchangeNode = widgets::loadLayout("ty_HuoDong_jifen_erji.csb", visibleSize());
    creditsExchangeNode->setVisible(false);
    // The popup hangs on the main scene and not on this view, so closing the view does not take it
    // along; remove detaches it.
    mainScene()->addChild(creditsExchangeNode, kExchangePopupZOrder);
    schedule([this](float) { refreshGoldNum(); }, kGoldRefreshSeconds, kGoldTimer);
    // Fills the gold text at once, as the timer first fires a second later.
    refreshGoldNum();
    loadShopTypeList();
    setCollectAllBtn();
}

void ShoppingMallViewImp::loadShopTypeList() {
    auto* tabs = ui::require<ui::List>(component(), "view_shop/list_shopType");
    tabs->removeChildrenToPool();
    const auto addTab = [&](const std::string& title, int page, int activity) {
        ui::Component* tab = tabs->addItemFromPool();
        tab->setText(title);
        // Tabs come from the pool and may carry a listener of an earlier use, which would fire
        // beside the new one.
        tab->removeClickListener(this);
        tab->addClickListener([this, tab, page, activity](ui::Event&) { selectShopType(tab, page, activity); }, this);
    };
    addTab(LL("yuanbaoshangcheng"), kGoldMallPage, 0);
    addTab(LL("shenmikoudai"), kSecretShopPage, 0);
    // Activities follow the two fixed tabs and share one page: activity 0 becomes tab 2, activity
    // 1 becomes tab 3, and only the activity index tells them apart.
    const Json::Value& activities = qvData->replies->creditsActivities;
    for (int i = 0; i < js::size(activities); ++i)
        addTab(js::getString(js::at(activities, i), "acName"), kExchangePage, i);
    // For the first two tabs the tab index equals the page number; page 2 marks the first
    // activity's tab.
    const int shown = pageOf(shop(), "ctrl_shopType");
    for (int i = 0; i < tabs->numChildren(); ++i)
        tabs->getChildAt<ui::Component>(i)->setPage("ctrl_selected", i == shown ? 1 : 0);
}

void ShoppingMallViewImp::selectShopType(ui::Component* tab, int page, int activity) {
    playTabSound();
    if (pageOf(shop(), "ctrl_shopType") != page) shop()->setPage("ctrl_shopType", page);
    // A tap on the tab already selected reloads nothing. The tab's own mark is tested, not the
    // page, because two exchange tabs share a page and a move between them must still reload.
    if (pageOf(tab, "ctrl_selected") == 1) return;
    auto* tabs = ui::require<ui::List>(component(), "view_shop/list_shopType");
    for (int i = 0; i < tabs->numChildren(); ++i) tabs->getChildAt<ui::Component>(i)->setPage("ctrl_selected", 0);
    tab->setPage("ctrl_selected", 1);
    if (page == kGoldMallPage) return refreshGoldMallList(goldMallType, true);
    if (page == kSecretShopPage) {
        downloadExchangeGift();
        refreshSecretShopList();
    }
    if (page == kExchangePage) refreshConditionList(activity);
}

ui::Component* ShoppingMallViewImp::shop() const {
    return component() ? component()->getChild<ui::Component>("view_shop") : nullptr;
}

bool ShoppingMallViewImp::onSecretShop() const {
    return shop() && pageOf(shop(), "ctrl_shopType") == kSecretShopPage;
}

void ShoppingMallViewImp::showWaiting(bool shown) {
    if (ui::Object* waiting = shop() ? shop()->getChild("view_waiting") : nullptr)
        if (waiting->isVisible() != shown) waiting->setVisible(shown);
}

void ShoppingMallViewImp::refreshGoldNum() {
    if (ui::Object* gold = shop() ? shop()->getChild("text_goldNum") : nullptr) gold->setText(purse::goldText());
}

void ShoppingMallViewImp::show(bool open) {
    // Ignores a call on a view that the slot no longer holds, or whose component is gone.
    if (current() != this || !component()) return;
    if (isVisible() != open) setVisible(open);
    if (!open) {
        fguiClaim_.release();
        return playEffect("Shop_Close.mp3");
    }
    fguiClaim_.take();
    history->var(Var::GoldMall) = 0;
    // A payment that waits is reported first: the ledger that the lists read then counts it.
    payment_reports::resend([] { StatConfig::getInstance()->downloadPayRecoder(qvData->playerToken); });
}

void ShoppingMallViewImp::addToParent() {
    if (!getParent()) mainScene()->addChild(this, kZOrder);
}

void ShoppingMallViewImp::remove() {
    playClickSound();
    history->var(Var::GoldMall) = 0;
    unschedule(kGoldTimer);
    fguiClaim_.release();
    if (creditsExchangeNode) creditsExchangeNode->removeFromParent();
    close();
    // From here on current() no longer yields this view, so code that asks for it later finds
    // none.
    singleNodeSlot<ShoppingMallViewImp>().reset();

    const GameState mode = history->game_state;
    if (mode == GameState::Story) {
        MenuBarController_yv* bar = MenuBarController_yv::getInstance();
        if (!bar->viewIsVisible()) {
            bar->addParent(mainScene());
            bar->setViewVisible(true);
        }
        // Reads and clears the flag in one step, so one visit from the activity screen reopens
        // that screen once.
        if (std::exchange(IsFromActivityScreen, false)) {
            ActivityController* activities = ActivityController::getInstance();
            activities->addParent(mainScene());
            activities->show(true);
        }
        isFromMenuBarChongZhi = false;
    }
}
