/*
 * Passes both calls on to the one BuyScreen_yv that singleNode gives, so this controller holds no
 * state of its own.
 */
#include "screens/classic/shop/BuyController_yv.h"

#include "platform/engine/base/Immortal.h"
#include "screens/classic/shop/trade/BuyScreen_yv.h"

BuyController_yv* BuyController_yv::getInstance() {
    return &engine::immortal<BuyController_yv>();
}

void BuyController_yv::addParent(engine::Node* parent) {
    singleNode<BuyScreen_yv>()->addParent(parent);
}

void BuyController_yv::show(bool visible) {
    singleNode<BuyScreen_yv>()->show(visible);
}
