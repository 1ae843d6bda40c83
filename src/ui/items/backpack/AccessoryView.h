#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/scene/Layer.h"
#include "platform/widgets/Widgets.h"

struct GoodAttr;
class HistoryActor;
class HistoryGood;
class MaskGrayLayer;

/// What `AccessoryController` shows: the item's picture, name, level, kind, experience, effects, description and the
/// troops that may use it, and in enchant mode its four enchant slots with the jades of the bag that fit the selected
/// one. The view works on a copy of the item, which it writes back when it closes.
class AccessoryView : public engine::Layer {
public:
    static AccessoryView* create() { return engine::create<AccessoryView>(); }
    AccessoryView();
    ~AccessoryView() override;

    void show(bool visible);
    void setHistoryGood(HistoryGood* good, const std::string& name, const std::string& iconPath);
    void setHistoryActor(HistoryActor* actor) { historyActor = actor; }
    void setModify(bool flag) { modify = flag; }
    void update(float dt) override;

    /// False after an opening with an item that has no record, which shows nothing.
    bool hasItem() const { return opened.good != nullptr; }
    bool isEnchantMode() const { return enchantMode; }
    /// 0 to 3, or -1 for none.
    int getSelectedSlot() const { return selectedSlot; }
    const HistoryGood& getWorkingGood() const { return *workingGood; }

    /// Called with false to close.
    std::function<void(bool)> closeCallback;

private:
    /// What an opening binds: where the working copy goes back to, and whose effects it changes.
    struct Opening {
        HistoryGood* good = nullptr;
        HistoryActor* actor = nullptr;
        bool modify = false;
    };

    template <class T = widgets::Widget>
    T* part(std::string_view path) const {
        return widgets::require<T>(rootNode, path);
    }

    void initcsbFiles();
    void showFields(const GoodAttr& attr, const std::string& name, const std::string& iconPath);
    void listTroops(const GoodAttr& attr);
    void placePanels();
    void bindEnchantSlots();
    void refreshGoodList();
    void onCloseClick();
    void onEnchantSlotClick(int slot);
    void onEnchantItemTouch(int jade);
    /// Gives the item the working copy's enchant slots, and its wearer their effects.
    void writeBack();

    engine::Ref<widgets::Widget> rootNode;
    engine::Ref<widgets::Widget> iconTemplateRoot;
    widgets::Widget* infoPanel = nullptr;
    widgets::Widget* enchantPanel = nullptr;
    widgets::ListView* troopList = nullptr;
    MaskGrayLayer* grayMask = nullptr;
    /// Where the info panel stands beside the enchant panel.
    float infoPanelBesideX = 0;

    HistoryActor* historyActor = nullptr;
    bool modify = false;
    Opening opened;
    int64_t openTime = 0;
    bool enchantMode = false;
    std::unique_ptr<HistoryGood> workingGood;
    int selectedSlot = -1;
};
