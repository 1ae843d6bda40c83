#pragma once

#include <array>
#include <vector>

#include "ui/items/backpack/BackpackStock.h"
#include "ui/items/backpack/CuriosData.h"
#include "ui/items/backpack/GoodData.h"

class HistoryGood;

/// What the newer backpack lists: every piece of equipment of the store room and the army in the order of battle value,
/// through a quality and a category filter; the consumables in three kinds; the curios.
class BackpackNewStock {
public:
    static constexpr int kAll = -1;
    /// How the equipment is ordered and which of it shows.
    struct EquipFilter {
        bool ascending = false;
        int quality = kAll;
        int type = kAll;  ///< the "id" of a row of the equipment categories
    };
    /// The consumables' kinds, as the pages of "ctrl_bagType" count them.
    static constexpr int kFirstPropPage = 1, kPropKinds = 3;

    void loadEquipmentData(const EquipFilter& filter);
    /// `wearer` is the general who wears it, or -1.
    void loadEquipmentDetailData(HistoryGood& good, int wearer);
    void loadPropData();
    void loadCruiosaData();

    const std::vector<GoodData>& equipAll() const { return equipAllList; }
    const std::vector<GoodData>& equipShown() const { return equipShowList; }
    /// The consumables of a page of "ctrl_bagType"; none on a page that shows no consumables.
    const std::vector<GoodData>& props(int page) const;
    const std::vector<CuriosData>& curios() const { return older.curios(); }

    /// A top-down merge sort of `list[low..high]` by the battle value of each piece's item, through `scratch`, which
    /// holds at least `high - low + 1` entries. Of two equal values the later run's piece comes first.
    static void Merge(std::vector<GoodData>& list, int low, int high, std::vector<GoodData>& scratch, bool ascending);
    static bool passes(const GoodData& piece, const EquipFilter& filter);

private:
    std::vector<GoodData> equipAllList, equipShowList;
    std::array<std::vector<GoodData>, kPropKinds> propLists;
    /// The curios are listed as the older backpack lists them.
    BackpackStock older;
};
