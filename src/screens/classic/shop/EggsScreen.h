#pragma once

#include <string>

#include "app/DialogScreen.h"

/// The popup of a special offer in a battle.
class EggsScreen : public DialogScreen {
public:
    EggsScreen(const std::string& offerTitle, int goodsId, int price, int currency, int stage);
};
