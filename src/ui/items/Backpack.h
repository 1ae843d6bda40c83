#pragma once

#include <memory>
#include <vector>

#include "ui/common/Popup.h"
#include "ui/items/backpack/BackpackStock.h"
#include "ui/items/backpack/DetailView.h"

namespace engine {
class CustomListener;
class EventCustom;
}  // namespace engine
class BlindBoxData;
struct SelectBoxData;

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
    void getBoxData();

    const BackpackStock& getStock() const { return stock; }
    const std::shared_ptr<SelectBoxData>& getSelectBoxData() const { return selectBoxData; }
    const std::shared_ptr<BlindBoxData>& getBlindBoxData() const { return blindBoxData; }

private:
    void loadResources();
    void loadEquipmentView();
    void loadPropView();
    void loadCuriosView();
    void loadEquipList(int index, ui::Object* row);
    void loadPropList(int index, ui::Object* row);
    void loadCuriosList(int index, ui::Object* row);
    void showOpenButton(int goldId);
    void requestBox(const CuriosData& curio);
    void onBlindBoxEvent(engine::EventCustom* event);
    void removeListeners();

    BackpackStock stock;
    std::vector<GoodData> equipShowList, propShowList;
    ui::Component* equipmentView = nullptr;
    ui::Component* propView = nullptr;
    ui::Component* curiosView = nullptr;
    ui::Object* goldText = nullptr;
    ui::Object* openButton = nullptr;
    ui::List* equipItemList = nullptr;
    ui::List* equipCategoryList = nullptr;
    ui::Object* equipInfoView = nullptr;
    ui::List* propItemList = nullptr;
    ui::List* propCategoryList = nullptr;
    ui::Object* propInfoView = nullptr;
    ui::List* curiosItemList = nullptr;
    ui::Object* curiosInfoView = nullptr;
    std::unique_ptr<DetailView> equipDetailView, propDetailView, curiosDetailView;
    /// The last answers about boxes; a box screen keeps its own while it shows.
    std::shared_ptr<SelectBoxData> selectBoxData;
    std::shared_ptr<BlindBoxData> blindBoxData;
    engine::CustomListener* blindBoxListener = nullptr;
    engine::CustomListener* goldNumListener = nullptr;
};
