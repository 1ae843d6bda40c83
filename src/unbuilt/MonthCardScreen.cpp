/*
 * The prompt belongs to init, which returns nothing for callers to test.
 */
#include "ui/shop/MonthCardScreen.h"

#include "unbuilt/Unbuilt.h"

MonthCardScreen* MonthCardScreen::getInstance() {
    static MonthCardScreen instance;
    return &instance;
}

void MonthCardScreen::init() {
    unbuilt::screen("MonthCardScreen");
}
