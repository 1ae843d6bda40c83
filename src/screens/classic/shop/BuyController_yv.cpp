#include "screens/classic/shop/BuyController_yv.h"

#include "screens/classic/shop/trade/BuyScreen_yv.h"

BuyController_yv* BuyController_yv::getInstance() {
    static BuyController_yv controller;
    return &controller;
}

void BuyController_yv::addParent(engine::Node* parent) {
    singleNode<BuyScreen_yv>()->addParent(parent);
}

void BuyController_yv::show(bool visible) {
    singleNode<BuyScreen_yv>()->show(visible);
}
