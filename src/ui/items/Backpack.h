#pragma once

#include <memory>
#include <vector>

#include "ui/common/Popup.h"
#include "ui/items/backpack/BackpackStock.h"
#include "ui/items/backpack/CuriosPage.h"
#include "ui/items/backpack/DetailView.h"

namespace engine {
class CustomListener;
}  // namespace engine

/// The older backpack: equipment, consumables and curios, and the gift boxes among the curios. Only its back button
/// closes it, and the next opening builds it anew.
class Backpack : public SinglePopup<Backpack> {
public:
    /// Built hidden.
    bool init() override;
    ~Backpack() override;
    void show(bool visible);
    void close() override;

    /// After a box was opened: the lists again, in the categories chosen.
    void updateLayer();
    void setEquipShowList(int category);
    void setPropShowList(int category);
    void setGoldNum();

    /// Asks for the chosen curio's box.
    void getBoxData() { curiosPage.getBoxData(); }

    const BackpackStock& getStock() const { return stock; }
    const std::shared_ptr<SelectBoxData>& getSelectBoxData() const { return curiosPage.getSelectBoxData(); }
    const std::shared_ptr<BlindBoxData>& getBlindBoxData() const { return curiosPage.getBlindBoxData(); }

private:
    void loadResources();
    void loadEquipmentView();
    void loadPropView();
    void loadEquipList(int index, ui::Object* row);
    void loadPropList(int index, ui::Object* row);
    void removeListeners();

    BackpackStock stock;
    std::vector<GoodData> equipShowList, propShowList;
    ui::Component* equipmentView = nullptr;
    ui::Component* propView = nullptr;
    ui::Object* goldText = nullptr;
    ui::List* equipItemList = nullptr;
    ui::List* equipCategoryList = nullptr;
    ui::Object* equipInfoView = nullptr;
    ui::List* propItemList = nullptr;
    ui::List* propCategoryList = nullptr;
    ui::Object* propInfoView = nullptr;
    std::unique_ptr<DetailView> equipDetailView, propDetailView;
    CuriosPage curiosPage{stock.curios(), [this] { updateLayer(); }};
    engine::CustomListener* goldNumListener = nullptr;
};
