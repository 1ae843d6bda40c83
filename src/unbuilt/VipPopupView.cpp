/*
 * init logs once per run and never prompts, so the player sees no reaction.
 */
#include "ui/account/profile/VipPopupView.h"

#include "unbuilt/Unbuilt.h"

VipPopupView* VipPopupView::getInstance() {
    static VipPopupView instance;
    return &instance;
}

void VipPopupView::init() {
    unbuilt::note("VipPopupView::init");
}
