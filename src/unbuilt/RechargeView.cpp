/*
 * show(true) stops at the logged warning and the prompt, and show(false) does nothing.
 */
#include "ui/shop/RechargeView.h"

#include "unbuilt/Unbuilt.h"

RechargeView* RechargeView::getInstance() {
    static RechargeView instance;
    return &instance;
}

void RechargeView::show(bool visible) {
    if (visible) unbuilt::screen("RechargeView");
}
