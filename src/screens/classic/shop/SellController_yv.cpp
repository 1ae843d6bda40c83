/*
 * Hands both calls on to the single SellScreen_yv node. The controller itself is one shared object
 * without any state.
 */
#include "screens/classic/shop/SellController_yv.h"

#include "platform/engine/base/Immortal.h"
#include "screens/classic/shop/trade/SellScreen_yv.h"

SellController_yv* SellController_yv::getInstance() {
    return &engine::immortal<SellController_yv>();
}

void SellController_yv::addParent(engine::Node* parent) {
    singleNode<SellScreen_yv>()->addParent(parent);
}

void SellController_yv::show(bool visible) {
    singleNode<SellScreen_yv>()->show(visible);
}
