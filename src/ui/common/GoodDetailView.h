#pragma once

#include "ui/common/Popup.h"

class HistoryGood;

/// What the two goods detail screens show.
enum GoodDetailKind {
    eDetailEquipment = 0,  ///< An item instance; the popup shows anything but weapons and armour as an item.
    eDetailItem = 1,       ///< An item instance.
    eDetailTreasure = 2,   ///< A goods id.
};

/// Tells what the goods behind an icon are. A tap beside it closes it, and a new request replaces it.
class GoodDetailView : public SinglePopup<GoodDetailView> {
public:
    /// Gift packs and boxes go to the common popup; unknown goods show nothing.
    void loadGoodDetail(int goodsId);
    void loadGoodDetailFromGood(int itemId);
    /// `kind` is a GoodDetailKind. The item is not kept.
    void initDetailScreen(int kind, HistoryGood* good, int goodsId = -1);

    void remove();
    void close() override;

private:
    bool initBaseGoodData(HistoryGood& good, ui::Object* panel);
    bool initEquipDetailScreen(HistoryGood& good);
    void initZhenpinDetailScreen(int goodsId);
    void showExpComponent(bool shown);

    FguiClaim claim_;
};
