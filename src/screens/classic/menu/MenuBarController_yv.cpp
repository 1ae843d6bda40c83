#include "screens/classic/menu/MenuBarController_yv.h"

#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "battle/BattleReplay.h"
#include "core/JsonAccess.h"
#include "net/FormPost.h"
#include "net/HttpManager.h"
#include "screens/classic/menu/MenuBarController_xv_yv.h"
#include "screens/classic/menu/MenuBarView_yv.h"
#include "state/History.h"
#include "ui/common/ScreenTools.h"

namespace {

/// Without the network the name plate stands without a name: the player hears why, once until a profile comes.
bool toldOfNoNetwork = false;

void tellOfNoNetwork() {
    if (!std::exchange(toldOfNoNetwork, true)) online::sayUnreachable();
}

template <class Controller>
void bringBack() {
    Controller* bar = Controller::getInstance();
    if (bar->viewIsVisible()) return;
    bar->addParent(mainScene());
    bar->setViewVisible(true);
    bar->showErjiCaidan();
}

}  // namespace

MenuBarController_yv* MenuBarController_yv::getInstance() {
    static bool made = false;
    auto& controller = engine::immortal<MenuBarController_yv>();
    if (!std::exchange(made, true)) controller.init();
    return &controller;
}

void MenuBarController_yv::init() {
    sendHttpGetUserDetail();
    view = MenuBarView_yv::create();
    engine::immortal<engine::Ref<MenuBarView_yv>>() = view;
    view->visibleCallback = [this](bool visible) { setViewVisible(visible); };
}

void MenuBarController_yv::sendHttpGetUserDetail(std::function<void()> arrived) {
    constexpr float kCacheSeconds = 120;
    // An equal request that is still out is not sent twice, and only the first hears its reply: so every caller waits
    // here for the one reply, as the plate that shows while the bar's own request is out must.
    static std::vector<std::function<void()>> waiting;
    if (arrived) waiting.push_back(std::move(arrived));
    // The profile only fills the plate's name, which shows meanwhile as it was: it goes without the spinner, so that
    // the player's taps on the stage and on the bar go on while it is out.
    const auto onReply = [](const ServiceReply& reply) {
        std::vector<std::function<void()>> told = std::exchange(waiting, {});
        if (reply.code() == HttpManager::kTransportFailed) tellOfNoNetwork();
        if (reply.code() != HttpManager::kOk) return;
        toldOfNoNetwork = false;
        const nlohmann::json& profile = js::member(reply.body(), "data");
        gamePlayerName = js::getString(profile, "gamePlayerName");
        gamePhone = js::getString(profile, "phone");
        getUserInfoFinished = true;
        for (const auto& tell : told) tell();
    };
    HttpManager* http = HttpManager::getInstance();
    if (http->postJson_getprofile("/getprofile", {}, onReply, kCacheSeconds, {}, HttpManager::Wait::Unattended)) return;
    // Refused with a login, the request is out already; without one the profile is not asked, and where the login
    // found no service the plate can have no name.
    if (http->hasToken()) return;
    waiting.clear();
    if (!online::serviceWasReached()) tellOfNoNetwork();
}

void MenuBarController_yv::addParent(engine::Node* parent) {
    if (!history->show_menu_bar || !view || attached || !parent) return;
    attached = true;
    parent->addChild(view, kZOrder);
}

bool MenuBarController_yv::popView() {
    if (!viewIsVisible()) return false;
    setViewVisible(false);
    return true;
}

void MenuBarController_yv::setViewVisible(bool visible) {
    if (!view) return;
    if (replay.mode == BattleReplay::Mode::Playing) visible = false;
    view->show(visible && history->show_menu_bar);
    if (visible) return;
    attached = false;
    view->removeFromParentAndCleanup(false);
}

bool MenuBarController_yv::viewIsVisible() const {
    return view && view->isVisible();
}

void MenuBarController_yv::showErjiCaidan() {
    view->showErjiCaidan();
}

void MenuBarController_yv::setViewWaitCommand(bool waiting) {
    view->setWaitCommand(waiting);
}

void MenuBarController_yv::setViewShowChoiceBox(bool shown) {
    view->setShowChoiceBox(shown);
}

void MenuBarController_yv::setHideSheQuButton(bool hide) {
    view->setHideSheQuButton(hide);
}

bool MenuBarController_yv::IsFromChallengeGK() const {
    return view->fromChallengeGK;
}

void MenuBarController_yv::setIsFromChallengeGK(bool from) {
    view->setIsFromChallengeGK(from);
}

void MenuBarController_yv::setMenuBarTouchEnable(bool enabled) {
    view->setMenuBarTouchEnable(enabled);
}

void MenuBarController_yv::showMask(bool shown) {
    view->showMask(shown);
}

void MenuBarController_yv::dealUIStack() {
    view->dealUIStack();
}

void MenuBarController_yv::pushBackUIStack(FeatureMainUI screen) {
    view->pushBackUIStack(screen);
}

void MenuBarController_yv::showBtnPopGift(bool shown, long time) {
    view->showBtnPopGift(shown, time);
}

void restoreMenuBar() {
    if (history->inStory()) bringBack<MenuBarController_yv>();
    if (history->inBattle()) bringBack<MenuBarController_xv_yv>();
}
