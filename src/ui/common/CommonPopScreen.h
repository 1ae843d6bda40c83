#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "ui/common/CollectResult.h"
#include "ui/common/Popup.h"

class CheckBoxInfo;
class HistoryGood;
namespace Json {
class Value;
}

/// The common popup: short questions, received goods, the contents of gifts and boxes. Take a new one and fill it at
/// once. Callbacks may be empty, and run before the popup closes. While it shows, the back key gives its way out (No,
/// else its one answer or its close) and reaches no screen beneath.
class CommonPopScreen : public Popup {
public:
    enum ScreenType { TYPE_CONFIRM_CANCEL = 0, TYPE_CONFIRM = 1, TYPE_NO_BUTTON = 2 };
    enum EventType { EVENT_CONFIRM = 0, EVENT_CANCEL = 1, EVENT_CONFIRM_CHECKED = 2 };
    using Callback = std::function<void(EventType)>;
    using ChooseCallback = std::function<void(EventType, std::vector<std::string> ids)>;
    using UseCallback = std::function<void(EventType, int amount)>;

    /// A new popup on every call.
    static CommonPopScreen* getInstance() { return engine::create<CommonPopScreen>(); }
    void remove() { close(); }

    /// Without buttons, a tap anywhere confirms.
    void updateInfoConfirmLayer(const std::string& text, ScreenType type, Callback callback = {});
    void updateInfoConfirmLayer(const std::string& text, NewScreenOrder order, ScreenType type, Callback callback = {});
    void updateInfoConfirmLayerWithCheckBox(const std::string& question, const std::string& label, ScreenType type,
                                            Callback callback);
    /// Reads: `before`, the picture of the goods, `amount`, `after`.
    void updateInfoConfirmLayerWithIcon(const std::string& before, const std::string& amount, const std::string& after,
                                        int goodsId, ScreenType type, Callback callback);
    /// Reports the ids of the ticked entries.
    void updateInfoConfirmLayerWithChooseList(const std::vector<CheckBoxInfo>& entries, ScreenType type,
                                              ChooseCallback callback);
    /// Asks how many of a consumable to use.
    void updateUseItemLayer(const HistoryGood* item, UseCallback callback);

    /// Received goods, by item id.
    void updateGoodListConfirmLayerByGoodId(const std::vector<CollectResult>& lines,
                                            std::function<void()> callback = {});
    /// Received goods, by goods id.
    void updateGoodListConfirmLayerByGoldId(const std::vector<CollectResult>& lines,
                                            std::function<void()> callback = {});
    void updateGoodListConfirmLayerByGoldId(const std::map<int, int>& counts, std::function<void()> callback = {});

    /// By goods id.
    void updateGiftDetail(const std::vector<CollectResult>& lines);
    /// What a gift pack holds.
    void updateGiftDetail(int itemId);
    /// Objects with "gid", an item id, and "num".
    void updateGiftDetail(const Json::Value& list);
    /// Asks the server what a blind or select box holds, and shows that. False when the id is no box.
    bool updateBoxDetail(int goodsId);

    /// Both are empty for unknown goods.
    static void getImgPath(int goodsId, std::string& path, std::string& name);

    bool popView() override;

private:
    using Renderer = void (CommonPopScreen::*)(int index, ui::Object* item);

    /// What becomes of the toasts that show as the popup opens.
    enum class Toasts { TakenAway, Held };

    void initResource(const std::string& name, NewScreenOrder order = ORDER_TOP, Toasts toasts = Toasts::TakenAway);
    void wireAnswers(ScreenType type, Callback callback);
    void setMinusPlusBtn();

    void loadGoodListResource(std::vector<CollectResult> lines, Renderer renderer, std::function<void()> callback);
    void loadGoodListByGoodId(int index, ui::Object* item);
    void loadGoodListByGoldId(int index, ui::Object* item);
    void showGiftItems(const std::vector<CollectResult>& lines);
    static void updateBlindBoxDetail(int goodsId);
    static void updateSelectBoxDetail(int goodsId);
    static void showBoxContents(const std::vector<CollectResult>& lines);
    void setGIftDetailTitleText(const std::string& text);

    std::vector<CollectResult> entries_;
    /// What the back key does.
    std::function<void()> wayOut_;
};
