/*
 * Opens a one-button popup with the VIP level that the menu bar holds; that level must be up to
 * date before `init`, which writes the text once.
 */
#include "ui/account/profile/VipPopupView.h"

#include <fmt/format.h>

#include "app/Localization.h"
#include "screens/classic/menu/MenuBarView_yv.h"

VipPopupView* VipPopupView::getInstance() {
    engine::Ref<VipPopupView>& held = singleNodeSlot<VipPopupView>();
    if (!held) held = std::make_unique<VipPopupView>().release();
    return held;
}

bool VipPopupView::init() {
    openLayout("VipPopup.csb", {.zOrder = ORDER_CONFIRM, .mask = true});
    setText("Text_level", fmt::format("VIP {}", MenuBarView_yv::viplevel));
    onClick("Button_ok", [this] { close(); });
    return true;
}
