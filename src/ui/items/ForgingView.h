#pragma once

#include "ui/items/forging/ForgingScreen.h"

/// The older forge: one drop-down of filters, at least five rows, and a count slider where the constants allow
/// several forges at once.
class ForgingView : public ForgingScreen {
public:
    static ForgingView* getInstance() { return singleNode<ForgingView>(); }
    ForgingView() : ForgingScreen(Generation::Older) {}

    bool init() override;
    void close() override;

    /// 0 forgeable, 1 weapons, 2 armour, 3 assist items, 4 stackable products, 5 all, 6 a filter record.
    int recipeFilter = 0;

private:
    bool lists(const HeCheng& recipe) const override;
    void loadFilterList() override;
};
