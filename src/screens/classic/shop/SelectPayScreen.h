#pragma once

#include <string>

#include "app/Screen.h"

/// Stands in front of a purchase with money, while its order is made.
class SelectPayScreen : public Screen {
public:
    SelectPayScreen();

    void setGoldNumAndGoldId(int goldNum, int goldId);
    /// A price below 0 is the catalogue's.
    bool startPay(std::string& tradeNo, int buyId, const std::string& chargeId, bool, int price);
};
