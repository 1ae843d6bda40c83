/*
 * init and show(true) both prompt, each on its own; init returns false as well.
 */
#include "ui/account/profile/VipView.h"

#include "unbuilt/Unbuilt.h"

VipView* VipView::getInstance() {
    static VipView instance;
    return &instance;
}

bool VipView::init() {
    unbuilt::screen("VipView");
    return false;
}

void VipView::show(bool visible) {
    if (visible) unbuilt::screen("VipView");
}
