/*
 * Builds the title from a UI package and keeps it in a single slot. Making and building are
 * separate steps: getInstance only fills the slot, and init then opens the component, sets texts
 * and buttons, and listens for the restart event. When a game starts, the button binding calls
 * back into removeLogoNewScreen, which closes the view and empties the slot.
 */
#include "ui/account/title/LogoNew.h"

#include <algorithm>

#include "app/Localization.h"
#include "data/ChessData.h"
#include "net/QvAccountState.h"
#include "platform/engine/Director.h"
#include "platform/engine/input/EventListener.h"
#include "ui/account/cloud/StoreManager.h"
#include "ui/account/login/IdentityVerifyController.h"
#include "ui/account/title/AgeNotice.h"
#include "ui/account/title/TitleActions.h"
#include "ui/common/CommonPopScreen.h"

namespace {

// No entry sets waitsForPage, so it stays true and these buttons ignore taps while a web page
// shows.
constexpr title::Buttons kButtons{
    .profile = {"btn_userInfo"},
    .settings = {"btn_setup"},
    .verify = {"btn_verify"},
    .start = {"btn_startGame"},
    .load = {"btn_loadFile"},
    .ageNotice = {"btn_ageWarnning"},
    .pages = {{{"btn_pravicyAgreement"},
               {"btn_userPravicyAgreement"},
               {"btn_childrenPravicyAgreement"},
               {"btn_thirdPartySDK"},
               {"btn_personalInformationList"},
               {"btn_wangluobeian"}}},
    .filingNumber = "btn_wangluobeian/n1",
};

void offerRestart() {
    CommonPopScreen::getInstance()->updateInfoConfirmLayer(LL("feifacundang"), CommonPopScreen::TYPE_CONFIRM,
                                                           [](CommonPopScreen::EventType event) {
                                                               if (event == CommonPopScreen::EVENT_CONFIRM)
                                                                   engine::Director::getInstance()->restart();
                                                           });
}

}  // namespace

LogoNew* LogoNew::getInstance() {
    if (!current()) {
        singleNodeSlot<LogoNew>() = std::make_unique<LogoNew>().release();
        // title::closeAll reads this flag before it calls getInstance, which would otherwise make
        // a title just to remove it.
        isNewLogoFirstInit = true;
    }
    return current();
}

bool LogoNew::init() {
    loadResource();
    QvAccountState::getInstance()->checkUserGameBan();
    if (!qvData->playerToken.empty()) StoreManager::getInstance()->getPermission([](bool) {});
    // Clearing first keeps a second init on the same object from offering the restart twice for
    // one event.
    removeAllEventListeners();
    addEventListener(engine::CustomListener::create("RESTART_GAME", [](auto&&) { offerRestart(); }));
    return true;
}

void LogoNew::loadResource() {
    openComponent("LogoUI", "logo", {.zOrder = 0, .backKey = false, .shadesBeneath = false});
    if (widgets::Widget* marker = optionalPart("text_test")) marker->setVisible(qvData->isTestServer());
    setInfo();
    setButton();
}

void LogoNew::setInfo() {
    setText("text_version", title::versionLine());
    setText("text_gameInfo", LL("banhaoxinxi"));
}

void LogoNew::setButton() {
    // The component is fitted to the screen's width, and the bottom row follows the screen's height. The picture
    // holds the game's name near its left edge, so it is shown whole: on a screen wider than it, at the screen's
    // height; on a taller one, at the screen's width in its middle.
    const float screenHeight = visibleSize().height / view()->getScaleX();
    widgets::Widget* background = part("load_bg");
    background->setIcon(title::backgroundPicture());
    // With a visible height of 900 and a view scale of 1.5, screenHeight is 600 in the view's own
    // units. A view 750 high then gives a scale of 0.8, while one 500 high gives 1.2, which is
    // capped at 1.
    background->setScale(std::min(screenHeight / view()->getHeight(), 1.0f));
    widgets::Widget* bottomRow = part("group_down");
    // The shift is added to the present position, (600 - 750) / 2 = -75 in the same example, so it
    // must run once for each built view.
    bottomRow->setPositionY(bottomRow->getPositionY() + (screenHeight - view()->getHeight()) / 2);

    title::bindButtons(
        view(), kButtons,
        {.node = this,
         .showAgeNotice = [] { engine::create<AgeNotice>()->show(mainScene(), AgeNotice::Manner::Modal); },
         .onGameStarted = [this] { removeLogoNewScreen(); }});
    idVerifyBtnShow();
}

// The instance can exist before init has built its view, so a null view is passed over, as is a
// package without this button.
void LogoNew::idVerifyBtnShow() {
    if (widgets::Widget* button = view() ? optionalPart(kButtons.verify.name) : nullptr)
        button->setVisible(IdentityVerifyController::paymentNeedsVerification());
}

void LogoNew::removeLogoNewScreen() {
    close();
    isNewLogoFirstInit = false;
    // Emptied last, so that current() still finds the title while it closes; the next getInstance
    // makes a fresh one that needs init again.
    singleNodeSlot<LogoNew>().reset();
}
