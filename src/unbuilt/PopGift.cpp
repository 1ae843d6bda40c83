/*
 * Refreshing only logs, once per run; initPopGiftBox is the call that prompts the player.
 */
#include "ui/shop/PopGift.h"

#include "unbuilt/Unbuilt.h"

PopGift* PopGift::getInstance() {
    static PopGift instance;
    return &instance;
}

void PopGift::refreshPopGift() {
    unbuilt::note("PopGift::refreshPopGift");
}

void PopGift::initPopGiftBox() {
    unbuilt::screen("PopGift");
}
