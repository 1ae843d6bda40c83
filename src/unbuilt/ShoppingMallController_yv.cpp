/*
 * The ad event's number is dropped and only its first arrival logged, so no reward follows from
 * here.
 */
#include "ui/shop/ShoppingMallController_yv.h"

#include "unbuilt/Unbuilt.h"

ShoppingMallController_yv* ShoppingMallController_yv::getInstance() {
    static ShoppingMallController_yv instance;
    return &instance;
}

void ShoppingMallController_yv::onIncentiveADEvent(int) {
    unbuilt::note("ShoppingMallController_yv::onIncentiveADEvent");
}
