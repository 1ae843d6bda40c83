#pragma once

#include "ui/common/GoodDetailView.h"

/// The older goods detail screen, with close buttons. The caller chooses the kind.
class GoodDetailScreen : public SinglePopup<GoodDetailScreen> {
public:
    /// `kind` is a GoodDetailKind. The item is not kept.
    void initDetailScreen(int kind, HistoryGood* good, int goodsId = -1);

    void removeScreen();
    void close() override;

private:
    void initScreenData(const std::string& background);
    void initBaseGoodData(HistoryGood& good);
    void initEquipDetailScreen(HistoryGood& good);
    void initZhenpinDetailScreen(int goodsId);
    void showExpComponent(bool shown);

    FguiClaim claim_;
};
