/*
 * show(false) may come at any time without effect; show(true) warns and prompts again on each
 * call.
 */
#include "ui/items/ForgingViewNew.h"

#include "unbuilt/Unbuilt.h"

ForgingViewNew* ForgingViewNew::getInstance() {
    static ForgingViewNew instance;
    return &instance;
}

void ForgingViewNew::show(bool visible) {
    if (visible) unbuilt::screen("ForgingViewNew");
}
