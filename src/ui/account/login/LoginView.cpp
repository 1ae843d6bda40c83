/*
 * Loads one of two login layouts, chosen once in init from the hall switch, and wires its buttons.
 * A login tap passes through bindLogin, which holds it back until agreementChecked is true, and
 * then goes to the platform bridge or to guestLoginFunc. Phone numbers and guest logins leave
 * through two callbacks that the owner sets; the owner answers with the message and spinner
 * methods. Widgets are looked up by name under rootNode, so a layout has to be loaded before any
 * of these methods runs.
 */
#include "ui/account/login/LoginView.h"

#include <json/value.h>

#include <stdexcept>
#include <utility>

#include "app/JavaBridge.h"
#include "app/Localization.h"
#include "data/GameHallConst.h"
#include "data/ModConst.h"
#include "net/KQDa.h"
#include "pay/QDSupport.h"
#include "platform/engine/Director.h"
#include "platform/engine/actions/Actions.h"
#include "platform/engine/input/EventListener.h"
#include "platform/engine/scene/Sprite.h"
#include "platform/widgets/Widgets.h"
#include "ui/account/settings/FramedWebView.h"
#include "ui/common/ComformScreenController.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/ScreenTools.h"

namespace {

constexpr const char* kAgreementMessage = "未勾选同意《游戏用户协议》和《隐私政策》，请勾选同意后继续体验游戏";
constexpr const char* kTickedPicture = "denglu/btn_denglu_dh.png";
constexpr const char* kMessageTimer = "deleteMsg";
constexpr const char* kResendTimer = "waitingNextSend";

constexpr size_t kShortestPhone = 11;
constexpr int kResendSeconds = 60;
constexpr float kChannelPollSeconds = 0.2f, kSecondsPerSpinnerTurn = 1.5f;
constexpr float kHallMessageSeconds = 1, kMessageSeconds = 3;
constexpr float kTabletRatio = 1.5f, kLongPhoneRatio = 1.8f, kLongestPhoneRatio = 2.2f;

// The first column holds localisation keys, while showErrorMSG receives text that is already
// translated and compares it with LL of each key. A new picture therefore needs a key whose
// translation is exactly what the callers pass.
constexpr std::pair<const char*, const char*> kMessagePictures[] = {
    {"phoneerror", "login/newStyle/phoneError.png"},
    {"fasongchenggong", "login/newStyle/fasongchenggong.png"},
    {"yanzhengmacishuchaoxian", "login/newStyle/yzmcx.png"},
    {"wangluocuowu", "login/newStyle/wlcw.png"},
    {"weizhicuowu", "login/newStyle/wzcw.png"},
    {"yanzhengmacuowu", "login/newStyle/yzmcw.png"},
};

}  // namespace

bool LoginView::init() {
    inHall = gameHallConst->EnableGameHallMode;
    auto* touches = engine::TouchListener::create();
    touches->setSwallowTouches(true);
    // A hidden form answers false and lets the touch go on. A visible one claims it, closes the
    // keyboard of either field and, since touches are swallowed, keeps it from what lies beneath.
    touches->onTouchBegan = [this](auto&&...) {
        if (!isVisible()) return false;
        for (const char* name : {"TextField_sjh", "TextField_yzm"})
            if (auto* field = widgets::find<widgets::TextField>(rootNode, name)) field->detachWithIME();
        return true;
    };
    addEventListener(touches);

    if (inHall) {
        initFromCsb();
        return true;
    }
    initFromCsb2();
    // Whether to poll is decided here, once. The channel raises a flag when its login is done, and
    // checkQDLogin looks for it five times a second.
    if (QDSupport::getInstance()->getNetSDK())
        schedule([this](float) { checkQDLogin(); }, kChannelPollSeconds, "checkQDLogin");
    return true;
}

void LoginView::loadRoot(const std::string& file) {
    rootNode = widgets::loadLayout(file);
    if (!rootNode) throw std::runtime_error("The layout " + file + " cannot be loaded");
    rootNode->setAnchorPoint(engine::anchor::kCenter);
    rootNode->setPosition(visibleSize().center());
    addChild(rootNode);
}

// Callers use the result without a null check, so the name must exist in the loaded layout. For
// parts that may be absent there is hideParts, which skips what it cannot find.
widgets::Widget* LoginView::part(const char* name) const {
    return widgets::require<widgets::Widget>(rootNode, name);
}

void LoginView::hideParts(std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (auto* node = widgets::find<widgets::Widget>(rootNode, name)) node->setVisible(false);
}

void LoginView::initFromCsb() {
    loadRoot("GameHall/DengLu.csb");
    hideParts({"tips", "errorMessage"});
    const engine::Size frame = engine::Director::getInstance()->getLayoutFrameSize();
    // Width over height picks the background: 2048x1536 gives 1.33 and the tablet picture,
    // 2436x1125 gives 2.17 and the long one. 1920x1080 gives 1.78 and keeps the layout's own
    // picture, as does 2.2 or more.
    const float ratio = frame.width / frame.height;
    if (ratio < kTabletRatio) part("Image_2")->setPicture("bg_datingdl_ipad.jpg");
    if (ratio > kLongPhoneRatio && ratio < kLongestPhoneRatio) part("Image_2")->setPicture("bg_datingdl_iphonex.jpg");

    for (const char* name : {"support", "Button_1"})
        bindSilentClick(part(name), [this] { part("tips")->setVisible(!part("tips")->isVisible()); });
    bindSilentClick(part("Image_2"), [this] { hideParts({"tips"}); });
    bindSilentClick(part("messageBg"), [this] { removeErrorMSG(); });
    bindSilentClick(part("Button_hqyzm"), [this] { sendVerifuCode(); });
    bindLogin("Button_dl", loginFunc);
    bindLogin("Image_1", [this] {
        KQDa::onEvent("Visitor-login");
        visitorLogin();
    });
    part("Image_1")->setVisible(modConst->VISITOR_LOGIN_SUPPORT != 0);
    bindAgreement("Button_4", "denglu/btn_denglu_dh1.png", "Button_5", "Button_6");
}

void LoginView::initFromCsb2() {
    loadRoot("ty_DengLu.csb");
    hideParts({"Image_13", "TextField_sjh", "Image_14", "TextField_2", "Button_hqyzm", "Image_1"});
    bindLogin("Button_dl", loginFunc);
    bindAgreement("Button_16", "PrivatePolicy/btn_dhdj.png", "Button_17", "Button_18");
}

void LoginView::bindAgreement(const char* tick, const char* untickedPicture, const char* termsLink,
                              const char* privacyLink) {
    // The closure keeps the bare pointers of the names, not copies, so the arguments must outlive
    // the form. String literals do; the buffer of a temporary string would not.
    bindSilentClick(part(tick), [this, tick, untickedPicture] {
        agreementChecked = !agreementChecked;
        part(tick)->setPicture(agreementChecked ? kTickedPicture : untickedPicture);
    });
    bindSilentClick(part(termsLink), [this] { FramedWebView::open(WebPage::UserAgreement, this); });
    bindSilentClick(part(privacyLink), [this] { FramedWebView::open(WebPage::Privacy, this); });
}

void LoginView::bindLogin(const char* name, std::function<void()> action) {
    bindSilentClick(part(name), [this, action = std::move(action)] {
        // The tick is read at the time of the tap, not when the button is bound, so ticking or
        // unticking takes effect at once.
        if (agreementChecked) return action();
        if (inHall) return showErrorMSG(LL(kAgreementMessage));
        ComformScreenController* dialog = ComformScreenController::getInstance();
        dialog->setDeterminMenue(LL(kAgreementMessage), {}, ComformScreenController::ONE_BUTTON);
        dialog->show(true);
    });
}

void LoginView::show(bool visible) {
    setVisible(visible);
    if (visible) return;
    // Hiding also closes the agreement pages opened over this form. In the hall it then empties
    // both fields, so a number and code typed earlier are gone when the form is shown again.
    FramedWebView::closeAllIn(this);
    if (!inHall) return;
    for (const char* name : {"TextField_sjh", "TextField_yzm"}) {
        auto* field = widgets::require<widgets::TextField>(rootNode, name);
        field->detachWithIME();
        field->setText("");
    }
}

void LoginView::hideNetSDKButtons() {
    if (QDSupport::getInstance()->getNetSDK()) {
        hideParts({"TextField_sjh", "TextField_yzm", "Image_12_0", "Image_12_1", "Text_11_1", "Button_16", "Text_11",
                   "Text_11_0", "Button_17", "Button_18"});
        // The tick button has just been hidden, so the player could no longer set this himself,
        // and bindLogin would turn away each login tap.
        agreementChecked = true;
    }
    KQDa::onEvent("Privacy-agreement");
}

void LoginView::showErrorMSG(const std::string& text) {
    if (inHall) {
        part("errorMessage")->setVisible(true);
        part("errorMessage/message")->setText(text);
    } else {
        const auto* known = std::ranges::find(kMessagePictures, text, [](const auto& row) { return LL(row.first); });
        // The form draws only its own few messages; the service's words for a refusal, which no picture stands for,
        // show as words, or the player would never learn why his login did nothing.
        if (known == std::end(kMessagePictures)) {
            if (!text.empty()) GlobalPrompt::showGlobalPrompt(text);
            return;
        }
        createErrorMSG(known->second);
    }
    // Dropping the pending timer gives a new message its full time. Outside the hall, a second
    // message two seconds after the first stays until second five instead of vanishing at three.
    unschedule(kMessageTimer);
    scheduleOnce([this](float) { removeErrorMSG(); }, inHall ? kHallMessageSeconds : kMessageSeconds, kMessageTimer);
}

void LoginView::createErrorMSG(const std::string& picture) {
    // The old picture goes first, or messageSprite would lose track of it and it would stay on the
    // screen.
    removeErrorMSG();
    messageSprite = createSharedSprite(picture);
    messageSprite->setPosition(visibleSize().center());
    addChild(messageSprite, 0, "login_message");
}

void LoginView::removeErrorMSG() {
    if (inHall) hideParts({"errorMessage"});
    // The pointer is cleared as the node is removed, so the timer and a caller may both ask for
    // removal and the second call does nothing.
    if (messageSprite) removeChild(std::exchange(messageSprite, nullptr));
}

void LoginView::showProgressbar() {
    // Calls are not counted: a repeated show keeps the one spinner, and a single removeProgressbar
    // takes it away.
    if (spinnerSprite) return;
    spinnerSprite = createSharedSprite("ui/progress1.png");
    spinnerSprite->setPosition(visibleSize().center());
    addChild(spinnerSprite, 0, "login_spinner");
    spinnerSprite->runAction(engine::act::repeatForever(engine::act::rotateBy(kSecondsPerSpinnerTurn, 360)));
}

void LoginView::removeProgressbar() {
    if (spinnerSprite) removeChild(std::exchange(spinnerSprite, nullptr));
}

void LoginView::sendVerifuCode() {
    const std::string phone = part("TextField_sjh")->getText();
    // The size counts bytes and sets a lower limit alone: ten digits are refused, eleven or more
    // characters go on to the service.
    if (phone.size() < kShortestPhone) return showErrorMSG(LL("phoneerror"));
    // The wait starts before the request leaves and does not depend on its outcome. With the
    // button hidden, a second request cannot be tapped meanwhile.
    resendCountdown = kResendSeconds;
    hideParts({"Button_hqyzm"});
    schedule([this](float) { waitingNextSend(); }, 1, kResendTimer);
    if (getVerifyCodeFunc) getVerifyCodeFunc(phone);
}

void LoginView::waitingNextSend() {
    const bool over = resendCountdown <= 0;
    part("Button_hqyzm")->setVisible(over);
    // The number is shown first and lowered afterwards. The first tick shows 60 and leaves 59, the
    // sixtieth shows 1 and leaves 0, and the sixty-first clears the text, brings the button back
    // and stops the timer.
    part("countdown")->setText(over ? "" : std::to_string(resendCountdown--));
    if (over) unschedule(kResendTimer);
}

void LoginView::visitorLogin() {
    if (guestLoginFunc) guestLoginFunc();
}

void LoginView::loginFunc() {
    Json::Value command;
    command["name"] = "startSDKLogin";
    qvPlatformCall(command.toStyledString());
}

void LoginView::checkQDLogin() {
    QDSupport* channel = QDSupport::getInstance();
    if (!channel->getLoginOKOccour() || !channel->getNetSDK()) return;
    visitorLogin();
    // Clearing the flag makes one channel login cause one visitor login; left set, it would start
    // another at each poll, 0.2 seconds apart.
    channel->setLoginOKOccour(false);
}
