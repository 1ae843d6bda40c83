/*
 * Shows the order dialog on the running scene and passes its buttons on to the callbacks that the
 * caller has set. The object outlives the dialog and keeps the order texts, while whether the
 * dialog is open is read from the scene by node name, not from a flag.
 */
#include "ui/shop/NewSelectPayView.h"

#include "app/Sounds.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/codes/GoldId.h"
#include "platform/engine/Director.h"
#include "platform/engine/audio/Audio.h"
#include "platform/engine/base/Immortal.h"
#include "platform/ui/Ui.h"
#include "state/History.h"
#include "ui/shop/recharge/PaySelectLayer.h"

namespace {

constexpr int kZOrder = 150;

void playEffect(const char* file) {
    if (history->setting(Setting::Sound) != 0) engine::Audio::playEffect(file);
}

}  // namespace

NewSelectPayView* NewSelectPayView::getInstance() {
    return &engine::immortal<NewSelectPayView>();
}

void NewSelectPayView::show(bool visible) {
    engine::Node* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene || visible == (view() != nullptr)) return;
    playEffect(visible ? "Shop_Open.mp3" : "Shop_Close.mp3");
    // The child surely exists here: the check above lets a hide through only when view() found it.
    if (!visible) return scene->getChildByName(kRootName)->removeFromParent();

    ui::Component* dialog = ui::createObject("CommonUI", "view_youXiChongZhi");
    if (!dialog) return;
    ui::Root* root = ui::Root::create(scene, kZOrder);
    root->setName(kRootName);
    root->present(dialog);
    const auto bind = [dialog](const char* name, std::function<void()> action) {
        ui::require<ui::Object>(dialog, name)->addClickListener([action](ui::Event&) {
            playClickSound();
            action();
        });
    };
    // onClose is looked up at the tap, but the two payment callbacks are copied now, so they must
    // be set before show(true).
    bind("n3", [this] { onClose(false); });
    bind("n2", onAlipay);
    bind("n1", onWeChat);
    // A new dialog starts with this button allowed, whatever an earlier one was told; the switch
    // in modConst can still hide it.
    setWXPayVisible(true);
    fillTexts();
}

engine::Node* NewSelectPayView::view() {
    engine::Node* scene = engine::Director::getInstance()->getRunningScene();
    return scene ? scene->getChildByName(kRootName) : nullptr;
}

void NewSelectPayView::updateInfo(const std::string& goods, const std::string& user, const std::string& price,
                                  int yuan) {
    // A player with more platform coins than yuan to pay may pay with them instead.
    if (const int* coins = qvData->specialItemCounts.row(GoldId::kPlatformCoins); coins && *coins > yuan) {
        // The comparison is strict: for 30 yuan, 31 coins lead to the coin dialog and 30 do not.
        show(false);
        PaySelectLayer* coinDialog = PaySelectLayer::getInstance();
        coinDialog->show(true);
        coinDialog->updateInfo2(std::to_string(yuan));
    }
    // Stored even with no dialog open, so that the next show(true) can fill them in.
    goods_ = goods;
    user_ = user;
    price_ = price;
    fillTexts();
}

void NewSelectPayView::fillTexts() const {
    if (!view()) return;
    ui::require<ui::Text>(view(), "Text_DingDan")->setText(goods_);
    ui::require<ui::Text>(view(), "Text_YongHuID")->setText(user_);
    ui::require<ui::Text>(view(), "Text_JiaGe")->setText(price_);
}

void NewSelectPayView::setWXPayVisible(bool visible) {
    if (view()) ui::require<ui::Object>(view(), "n1")->setVisible(visible && modConst->WECHAT_PAY_SWITCH != 0);
}
