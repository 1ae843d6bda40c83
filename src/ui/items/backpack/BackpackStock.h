#pragma once

#include <string>
#include <vector>

#include "ui/items/backpack/CuriosData.h"
#include "ui/items/backpack/GoodData.h"

class HistoryGood;

/// What the older backpack lists, turned into texts: the equipment of the store room and of the army, the consumables
/// and the curios, each also by category.
class BackpackStock {
public:
    /// Categories of the equipment page: all, weapons, armour, assist items.
    static constexpr int kEquipCategories = 4;
    /// Of the consumables page: all, materials, the rest.
    static constexpr int kPropCategories = 3;

    void loadEquipmentData();
    /// `holder` is the general who wears it, or -1.
    void loadEquipmentDetailData(HistoryGood& good, int holder);
    void loadPropData();
    void loadCruiosaData();

    /// A category outside the page's gives nothing.
    const std::vector<GoodData>& equipment(int category) const;
    const std::vector<GoodData>& props(int category) const;
    const std::vector<CuriosData>& curios() const { return curiosList; }

    /// The picture, or the stand-in for a missing one.
    static std::string getItemPath(const std::string& path);
    /// Up to thirteen troop classes, three to a line.
    static std::string getBuDuiStr(int item);

private:
    std::vector<GoodData> equipAllList, equipCategory1List, equipCategory2List, equipCategory3List;
    std::vector<GoodData> propAllList, propCategory1List, propCategory2List;
    std::vector<CuriosData> curiosList;
};
