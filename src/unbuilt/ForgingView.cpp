/*
 * Only show(true) has an effect, a logged warning plus a prompt; getInstance logs nothing.
 */
#include "ui/items/ForgingView.h"

#include "unbuilt/Unbuilt.h"

ForgingView* ForgingView::getInstance() {
    static ForgingView instance;
    return &instance;
}

void ForgingView::show(bool visible) {
    if (visible) unbuilt::screen("ForgingView");
}
