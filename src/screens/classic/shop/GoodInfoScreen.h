#pragma once

#include "app/Screen.h"

class HistoryGood;

/// The hand-drawn description of an item.
class GoodInfoScreen : public Screen {
public:
    /// Shows a copy of the item.
    explicit GoodInfoScreen(HistoryGood* good);
};
