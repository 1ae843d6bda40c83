/*
 * Asks the player for his name and card number, posts them to the service and records its verdict.
 * A purchase enters through the payment check, which opens the dialog and stops the order; the
 * confirm button then sends the form. The reply goes to free functions that hold no pointer to the
 * dialog, so they look up the current one and work without it. The stored verified flag links both
 * ends: a good verdict sets it, and the next payment check reads it.
 */
#include "ui/account/login/IdentityVerifyController.h"

#include <utility>

#include "app/Chess.h"
#include "app/Localization.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "net/AnalyticsEvent.h"
#include "net/FormPost.h"
#include "platform/engine/system/Base64.h"
#include "platform/engine/system/UserDefault.h"
#include "platform/widgets/Widgets.h"
#include "screens/classic/menu/MenuBarController_yv.h"
#include "ui/account/settings/SettingController_yv.h"
#include "ui/account/title/TitleActions.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/ScreenTools.h"

namespace {

constexpr int kZOrder = 1000;
constexpr int kVerified = 1;

void reportCertification(bool verified) {
    analytics::post("certification", {{"complete_the_certification", verified}});
}

// It counts even when the player has left the dialog meanwhile.
void onVerdict(const FormReply& reply) {
    // Any other code in a parsed reply is a refusal: a code of 0, for example, leaves the flag as
    // it was and the dialog open for another attempt, and is reported as false.
    const bool verified = reply.code() == kVerified;
    if (verified) {
        engine::UserDefault::setBool(IdentityVerifyController::kVerifiedKey, true);
        if (auto* dialog = IdentityVerifyController::current()) dialog->show(false);
        Chess::getInstance()->isPlayAllowed = true;
        qvData->getReportOnline();
    }
    reportCertification(verified);
    // The service's words of the verdict, and the game's own where it gave none.
    const std::string said = online::reasonOf(reply.json);
    GlobalPrompt::showGlobalPrompt(!said.empty() ? said : LL(verified ? "verify_done" : "verify_refused"),
                                   title::refreshVerifyButton);
}

// A parsed reply is a verdict, while a refusal in its place is told in the game's own words and
// reported as not certified. With neither, the function returns before the menu bar is restored.
void onReply(const FormReply& reply) {
    if (reply.parsed) {
        onVerdict(reply);
    } else if (!reply.refusal.isNull()) {
        GlobalPrompt::showGlobalPrompt(LL("wangluocuowuqingchongshi"));
        reportCertification(false);
    } else {
        return;
    }
    restoreMenuBar();
}

}  // namespace

bool IdentityVerifyController::paymentNeedsVerification() {
    return !engine::UserDefault::getBool(kVerifiedKey) && modConst->Pay_Without_Verify == 0;
}

bool IdentityVerifyController::stopsPayment() {
    if (!paymentNeedsVerification()) return false;
    IdentityVerifyController* dialog = getInstance();
    // The parent must be set before the dialog shows, as building the layout consumes it.
    dialog->addParent(mainScene());
    dialog->setInShoppingmall(true);
    dialog->show(true);
    return true;
}

void IdentityVerifyController::show(bool visible) {
    if (visible) initcsbFiles();
    playPanelSound(visible);
    if (visible) return;
    close();
    title::refreshVerifyButton();
}

void IdentityVerifyController::initcsbFiles() {
    // The exchange clears the parent, so it serves one opening: showing again without a new one
    // passes null.
    openLayout("ShiMingRenZheng.csb", {.zOrder = kZOrder, .mask = true, .parent = std::exchange(parent_, nullptr)});
    part<widgets::TextField>("TextField_xm")->setPlaceHolder(LL("请输入您身份证上对应姓名"));
    part<widgets::TextField>("TextField_sfz")->setPlaceHolder(LL("请输入您的二代身份证号码"));
    bindSilentClick(part("Button_qd"), [this] { confirm(); });
    onClick("Button_close", [this] {
        show(false);
        restoreMenuBar();
    });
    hideCloseBtn();
}

void IdentityVerifyController::hideCloseBtn() {
    if (view()) part("Button_close")->setVisible(false);
}

bool IdentityVerifyController::popView() {
    if (!isOpen()) return false;
    show(false);
    return true;
}

void IdentityVerifyController::confirm() {
    const std::string name = part("TextField_xm")->getText(), cardNumber = part("TextField_sfz")->getText();
    // Only emptiness is checked here; the form of the card number is left to the reply's verdict.
    if (name.empty() || cardNumber.empty()) return GlobalPrompt::showGlobalPrompt(LL("qingshuruwanzhengxinxi"));
    httpSendIdentityVerify(name, cardNumber);
}

void IdentityVerifyController::httpSendIdentityVerify(const std::string& name, const std::string& cardNumber) {
    FormPost(Endpoint::IdentityCheck, "Post_Exchange_Gift")
        .add("package", online::packageName())
        .add("gameToken", qvData->playerToken)
        .add("name", engine::base64Encode(name))
        .add("cardno", engine::base64Encode(cardNumber))
        .send(onReply);
}
