#pragma once

#include "ui/items/forging/ForgingScreen.h"

/// The newer forge: a drop-down of kinds and one of whether the holdings allow a forge.
class ForgingViewNew : public ForgingScreen {
public:
    static ForgingViewNew* getInstance() { return singleNode<ForgingViewNew>(); }
    ForgingViewNew() : ForgingScreen(Generation::Newer) {}

    bool init() override;
    void close() override;

    /// 1 weapons, 2 armour, 3 assist items, 4 stackable products, 6 all, 7 a filter record.
    int kindFilter = 6;
    /// 0 forgeable now, 5 not forgeable now, 6 all.
    int forgeFilter = 0;

private:
    bool lists(const HeCheng& recipe) const override;
    void loadFilterList() override;
};
