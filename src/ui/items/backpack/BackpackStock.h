#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/items/backpack/CuriosData.h"
#include "ui/items/backpack/GoodData.h"

struct GoodAttr;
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

    /// Calls `visit` for each normal piece of equipment: those of the store room with -1, the worn ones with the id of
    /// the general who wears them.
    static void forEachEquipment(const std::function<void(HistoryGood&, int holder)>& visit);
    /// The item whose picture and battle value the piece shows: the one it was made to look like, else its own.
    static const GoodAttr& lookOf(const HistoryGood& good, const GoodAttr& item);
    /// Calls `visit` for each consumable that the backpack lists: held, in the item table, and not a hidden one.
    static void forEachConsumable(const std::function<void(int id, int count, const GoodAttr& item)>& visit);
    /// The texts that pieces and consumables show alike: the kind, the special effects, the description, the troops.
    static void describe(GoodData& data, HistoryGood& good, const GoodAttr& item);
    /// An item of category 0 has no battle value: -1.
    static int battleValueOf(const GoodAttr& item);
    /// The picture, or the stand-in for a missing one.
    static std::string getItemPath(const std::string& path);
    /// Up to thirteen troop classes, three to a line.
    static std::string getBuDuiStr(int item);

private:
    std::vector<GoodData> equipAllList, equipCategory1List, equipCategory2List, equipCategory3List;
    std::vector<GoodData> propAllList, propCategory1List, propCategory2List;
    std::vector<CuriosData> curiosList;
};
