#pragma once

#include <array>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/engine/input/LongPress.h"
#include "platform/engine/scene/Layer.h"
#include "platform/widgets/Widgets.h"
#include "screens/classic/equipment/EquipmentPrompts.h"
#include "screens/classic/equipment/rules/AbilityPoints.h"
#include "screens/classic/equipment/rules/GoodsOrder.h"

class MaskGrayLayer;

/// The army, one general at a time: an equipment page with a tab for each slot, and a training page with the free
/// points and the goods that can be used. Its operations are in ArmorScreen_yv.cpp, ArmorGoods.cpp and
/// ArmorTraining.cpp.
class ArmorScreen_yv : public engine::Layer {
public:
    /// Hidden at first.
    static ArmorScreen_yv* create() { return engine::create<ArmorScreen_yv>(); }
    ArmorScreen_yv();

    /// Showing starts afresh. Hiding drops every row, question and popup, as they point into the game's state.
    void show(bool visible);
    /// The training page alone, without the goods tabs.
    void toTrainPage();
    void update(float dt) override;

    /// Called with false to close.
    std::function<void(bool)> closeCallback;

private:
    using Slot = Outfitter::Slot;
    struct GoodsList {
        widgets::ListView* view = nullptr;
        std::vector<HistoryGood*> goods;
        float scrolled = 0;
    };

    template <class T = widgets::Widget>
    T* part(std::string_view path) const {
        return widgets::require<T>(root_, path);
    }
    Outfitter outfitter() const { return {*general_, ScreenGeneration::Newer}; }
    GoodsUse goodsUse() const { return {*general_, ScreenGeneration::Newer}; }

    // The frame
    void initcsbFiles();
    void reload();
    void CloseScreen();
    void selectTab(Slot tab);
    void openTrainingPage();
    void leaveTrainingPage();
    void showPage(bool training);
    /// Lights the goods tab, or else that of the training page.
    void lightTabs(bool goodsTab);
    void selectGeneral(int position);
    void AllActorUnloadEquipment();
    void UpdateActorInfo();
    void showRealAbilities();

    // Equipment
    void bindEquipment();
    void showSlot(Slot slot);
    void clearGoodsLists();
    /// Refills the list of the selected tab.
    void UpdateGoodsList(GoodsOrder order);
    void showRows(GoodsList& list);
    widgets::Widget* makeGoodsRow(HistoryGood* good);
    void toggleOrder(GoodsOrder order);
    void showOrder();
    void bindPress(widgets::Widget* widget, std::function<void()> onTap, std::function<void()> onLongPress);
    void wear(HistoryGood* good);
    void takeOff(Slot slot);

    // Training
    void bindTraining();
    void showTrainingPage();
    void SetPlusOrMinusButtonEnable();
    void UpdateTransferList();
    void onUsableGoodsTap(const GoodsUse::Offer& offer);
    void finishUse(const GoodsUse::Refusal& refusal);

    MaskGrayLayer* mask_ = nullptr;
    widgets::Widget* root_ = nullptr;
    widgets::Widget* equipmentPage_ = nullptr;
    widgets::Widget* trainingPage_ = nullptr;
    engine::Ref<widgets::Widget> goodsRow_, usableRow_;
    std::array<GoodsList, Outfitter::kSlots.size()> lists_;
    widgets::ListView* usableList_ = nullptr;
    float usableScrolled_ = 0;

    HistoryActor* general_ = nullptr;  ///< null while hidden
    int position_ = 0;                 ///< in the army
    Slot tab_ = Outfitter::kWeapon;
    GoodsOrder order_ = GoodsOrder::Owned;
    AbilityPoints points_{ScreenGeneration::Newer};
    EquipmentPrompts prompts_;
    /// Shared by the slots and the goods rows: only the latest touch counts.
    engine::LongPress press_;
};
