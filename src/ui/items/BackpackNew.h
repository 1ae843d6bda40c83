#pragma once

#include <memory>
#include <vector>

#include "state/HistoryGood.h"
#include "ui/common/Popup.h"
#include "ui/items/backpack/BackpackNewStock.h"
#include "ui/items/backpack/CuriosPage.h"
#include "ui/items/backpack/DetailView.h"

namespace engine {
class CustomListener;
}  // namespace engine
struct EquipSort;

/// The newer backpack (bei bao): every piece of equipment the player owns, in the order of battle value and through a
/// quality and a category filter, with its details and special effects; the consumables in three kinds; the curios,
/// among them the gift boxes, which it opens; and the gold. It offers no use, equip or sale. Only its back button
/// closes it, and the next opening builds it anew.
class BackpackNew : public SinglePopup<BackpackNew> {
public:
    /// Built hidden, with every list loaded.
    bool init() override;
    ~BackpackNew() override;
    void show(bool visible);
    void close() override;

    /// After goods arrived: every list again; the equipment grid keeps its count until the next filter.
    void updateLayer();
    void setGoldNum();
    /// Fills the shown consumables from the page of "ctrl_bagType"; the argument does not change it.
    void setPropShowList(int category);
    /// Asks for the chosen curio's box.
    void getBoxData() { curiosPage.getBoxData(); }

    const BackpackNewStock& getStock() const { return stock; }
    const BackpackNewStock::EquipFilter& filter() const { return equipFilter; }
    const std::vector<GoodData>& propShown() const { return propShowList; }
    const std::shared_ptr<BlindBoxData>& getBlindBoxData() const { return curiosPage.getBlindBoxData(); }
    const std::shared_ptr<SelectBoxData>& getSelectBoxData() const { return curiosPage.getSelectBoxData(); }

private:
    void loadResources();
    void loadGoodListView();
    void removeListeners();

    // The equipment page.
    void loadEquipmentView();
    void updateEquipSort();
    void loadDetailView();
    void loadEquipList(int index, ui::Object* cell);
    void setDetailView(const GoodData& item);
    void updateSeidinfoPanel();
    void onSeidListClick(const GoodData& item);
    void onSortClick();
    void toggleChoices(const char* controller, ui::Object* button);
    void onQualityItemClick(int quality);
    void onQualityAllClick();
    void onTypeItemClick(const EquipSort& row);
    void onTypeAllClick();
    /// The grid after a change of order or filter; `toTop` scrolls to the first piece.
    void reloadEquipment(bool toTop);
    void closeChoices(const char* controller, ui::Object* button);

    // The consumables.
    void loadPropView();
    void loadPropList(int index, ui::Object* cell);

    BackpackNewStock stock;
    BackpackNewStock::EquipFilter equipFilter;
    std::vector<GoodData> propShowList;
    /// The piece whose special effects the effect panel lists.
    HistoryGood seidGood;

    ui::Component* root = nullptr;
    ui::Component* equipView = nullptr;
    ui::Component* propView = nullptr;
    ui::Object* goldText = nullptr;

    ui::List* equipList = nullptr;
    ui::Object* orderButton = nullptr;
    ui::Object* qualityButton = nullptr;
    ui::Object* typeButton = nullptr;
    ui::List* typeList = nullptr;
    ui::List* qualityList = nullptr;
    ui::Object* mask = nullptr;
    ui::Component* equipInfo = nullptr;
    /// The equipment panel's parts.
    struct EquipPanel {
        ui::Object* icon = nullptr;
        ui::Loader* iconLoader = nullptr;
        ui::Object* levelText = nullptr;
        ui::Object* name = nullptr;
        ui::Object* kind = nullptr;
        ui::Object* exp = nullptr;
        ui::Object* effectLabel = nullptr;
        ui::Object* effect = nullptr;
        ui::Object* valueLabel = nullptr;
        ui::Object* value = nullptr;
        ui::Loader* inlaid[4] = {};
        ui::Loader* sockets[4] = {};
        ui::Component* seidBlock = nullptr;
        ui::List* seidList = nullptr;
    } panel;

    ui::List* propList = nullptr;
    ui::List* propCategoryList = nullptr;
    ui::Object* propInfo = nullptr;
    std::unique_ptr<DetailView> propDetail;
    CuriosPage curiosPage{stock.curios(), [this] { updateLayer(); }};

    engine::CustomListener* goldListener = nullptr;
};
