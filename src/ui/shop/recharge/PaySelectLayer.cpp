/*
 * Lets the player choose between paying with platform coins and paying directly. A tap on either
 * option only records the method; checkQueding acts on it, through the payment controller for
 * coins or by opening the order dialog for direct payment, and then hides the dialog. The dialog
 * is built hidden, so a caller fills in the texts with updateInfo2 and calls show.
 */
#include "ui/shop/recharge/PaySelectLayer.h"

#include "app/Localization.h"
#include "core/CheckedFormat.h"
#include "pay/SelectPayController.h"
#include "platform/engine/audio/Audio.h"
#include "platform/ui/Ui.h"
#include "state/History.h"
#include "ui/shop/NewSelectPayView.h"

namespace {

constexpr int kZOrder = 150;

void playEffect(const char* file) {
    if (history->setting(Setting::Sound) != 0) engine::Audio::playEffect(file);
}

}  // namespace

bool PaySelectLayer::init() {
    ui::Component* dialog = openComponent("CommonUI", "view_tongbaobi", {.zOrder = kZOrder, .backKey = false});
    dialog->setVisible(false);
    method_ = kNone;
    onClick("n2", [this] { show(false); });
    onClick("n1", [this] { checkQueding(); });
    onClick("n8/tongbaobi", [this] { method_ = kCoins; });
    onClick("n8/zhifu", [this] { method_ = kDirect; });
    return true;
}

void PaySelectLayer::show(bool on) {
    // Without a view there is nothing to show, and no sound plays either.
    if (!view()) return;
    view()->setVisible(on);
    playEffect(on ? "Shop_Open.mp3" : "Shop_Close.mp3");
}

void PaySelectLayer::updateInfo2(const std::string& coins, const std::string&, const std::string&, int) {
    ui::Object* byCoins = part("n8/tongbaobi");
    ui::Object* direct = part("n8/zhifu");
    if (ui::Object* icon = byCoins->getChild("n2")) icon->setIcon("globalres/an_1.png");
    if (ui::Object* icon = direct->getChild("n2")) icon->setIcon("globalres/an_2.png");
    // The count arrives as text and fills the %s of the caption.
    widgets::require(byCoins, "text_shangPinMing")->setText(checkedFormat(LL("通宝币抵扣（%s个）"), coins));
    widgets::require(direct, "text_shangPinMing")->setText(LL("直接支付"));
}

void PaySelectLayer::checkQueding() {
    // With kNone neither branch runs, so the dialog stays open for a choice.
    if (method_ == kCoins) {
        SelectPayController::getInstance()->onButtonTongbaobiClick();
        show(false);
    } else if (method_ == kDirect) {
        NewSelectPayView::getInstance()->show(true);
        show(false);
    }
}
