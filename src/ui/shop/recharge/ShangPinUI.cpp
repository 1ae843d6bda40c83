#include "ui/shop/recharge/ShangPinUI.h"

#include "platform/ui/Ui.h"

namespace {

ui::Component* componentOf(ui::Component* parent, const char* name) {
    return parent ? dynamic_cast<ui::Component*>(parent->getChild(name)) : nullptr;
}

widgets::Widget* childOf(ui::Component* parent, const char* name) {
    return parent ? parent->getChild(name) : nullptr;
}

/// The "text_miaoShu" of a description view's "view_text".
widgets::Widget* descriptionOf(ui::Component* view) {
    return childOf(componentOf(view, "view_text"), "text_miaoShu");
}

}  // namespace

void ShangPinUI::load(ui::Component* tabView) {
    root = componentOf(tabView, "view_wuPinGouMai");
    if (!root) return;
    viewShuXing = componentOf(root, "view_shuXing");
    viewZhuangBeiZiLiao = componentOf(root, "view_zhuangBeiZiLiao");
    viewZhuangBeiBuDui = componentOf(root, "view_zhuangBeiBuDui");
    loadTuPian = root->getChild<ui::Loader>("load_tuPian");
    textShangPinMing = root->getChild("text_shangPinMing");
    textDengJi = root->getChild("text_dengJi");
    textN1 = childOf(viewShuXing, "n1");
    textN2 = childOf(viewShuXing, "n2");
    textN4 = childOf(viewShuXing, "n4");
    textMiaoShuShuXing = descriptionOf(viewShuXing);
    textMiaoShuZiLiao = descriptionOf(viewZhuangBeiZiLiao);
    textMiaoShuBuDui = descriptionOf(viewZhuangBeiBuDui);
    textRestTime = root->getChild("text_restTime");
    listBtns = root->getChild<ui::List>("list_btns");
    btnGouMai = root->getChild("btn_gouMai");
    btnLingQu = root->getChild("btn_lingQu");
    btnYiLingQu = root->getChild("btn_yiLingQu");
    btnN22 = root->getChild("n22");
    btnGiftDetail = root->getChild("btn_giftDetail");
    textJiaGe = childOf(dynamic_cast<ui::Component*>(btnGouMai), "text_jiaGe");
    ctrlInfoType = root->getController("ctrl_infoType");
    ctrlDengJi = root->getController("ctrl_dengJi");
    ctrlBtnType = root->getController("ctrl_btnType");
    ctrlGiftDetail = root->getController("ctrl_giftDetail");
    hide();
}

void ShangPinUI::hide() const {
    if (root) root->setVisible(false);
}

void ShangPinUI::show() const {
    if (root) root->setVisible(true);
}
