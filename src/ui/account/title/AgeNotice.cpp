#include "ui/account/title/AgeNotice.h"

#include "ui/account/settings/FramedWebView.h"
#include "ui/common/MaskGrayLayer.h"

void AgeNotice::show(engine::Node* parent, Manner manner) {
    manner_ = manner;
    // Back closes it, and while it shows no link of the title's footer beneath opens a page over it.
    openLayout("ty_shilingtishishuoming.csb", {.zOrder = 0, .parent = parent});
    bindSilentClick(part("Button_close"), [this] { close(); });

    const bool modal = manner == Manner::Modal;
    auto* mask = MaskGrayLayer::create(modal ? engine::Color4B{0, 0, 0, 0} : MaskGrayLayer::kDark);
    mask->setTouchEnabled(true);
    addChild(mask, -1);
    if (!modal) frameWebIsShow = true;
}

void AgeNotice::onExit() {
    if (manner_ == Manner::LikeAPage) frameWebIsShow = false;
    Popup::onExit();
}
