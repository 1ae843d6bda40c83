/*
 * Opening the mall prompts the player; loadCommonMall also acts as if it had closed, so a caller
 * waiting on onClosed goes on.
 */
#include "ui/shop/ShoppingMall.h"

#include <utility>

#include "unbuilt/Unbuilt.h"

ShoppingMall* ShoppingMall::getInstance() {
    static ShoppingMall mall;
    return &mall;
}

void ShoppingMall::loadCommonMall() {
    unbuilt::screen("ShoppingMall::loadCommonMall");
    // Emptied before it runs, so it fires once and may itself set a new onClosed without losing
    // it.
    if (onClosed) std::exchange(onClosed, {})();
}

void ShoppingMall::show(bool visible) {
    if (visible) unbuilt::screen("ShoppingMall");
}
