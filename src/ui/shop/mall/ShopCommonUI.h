#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ui/shop/mall/MallGood.h"

namespace widgets {
class Slider;
class Widget;
}  // namespace widgets
namespace ui {
class Component;
class List;
using Object = widgets::Widget;
}  // namespace ui
struct DiscountShopMall;
struct FormReply;
struct GoldMall;

/// The goods half of a mall page: its list of goods cards, three to a row, and the detail pane beside it with the
/// quantity slider and the buy, sell and collect buttons. The mall holds one for each of its yuanbao, coin and
/// discount pages.
class ShopCommonUI {
public:
    /// The mall types of a page.
    enum MallType { kGoldMall = 0, kCoinMall = 1, kDiscountMall = 3 };
    static constexpr int kCellsInRow = 3;

    void loadCommonResource(ui::Component* page, int mallType);
    void refreshVirtualList(int count, int mallType, bool reset);
    void showGouMaiUI(bool visible);

    /// A limit that no purchase reaches: goods bought any number of times.
    static constexpr int kNoLimit = 9999;
    /// How many more times the yuanbao goods may be bought now, or `kNoLimit`.
    static int getGoldMallGoodCanBuyTimes(const GoldMall& record);
    static int getVirListSize(int count);
    /// "12.3" and the ten-thousand unit above 9999.
    static std::string getResNum(int amount);
    /// The job classes that may use the item, three to a line in columns.
    static std::string getBuDuiStr(int itemIndex);
    /// The path, or the default item picture when it is empty or missing.
    static std::string loadDefaultItemImg(const std::string& path);

    // The purchases.
    void buyGoldMallItem(const GoldMall* record, int itemId, int count);
    void buyCommonMallItem(const GoldMall* record, int itemId, int count);
    void buyDiscountShopItem(const DiscountShopMall* record, int count);
    /// The discount purchase that the mall and the activity screen share: on the service's yes the price is taken
    /// and every piece granted and counted, whether or not a screen is open; `done` then hears the reply and whether it
    /// bought. A refusal takes and grants nothing; an answer that is not the service's word is told here, as a purchase
    /// that may have gone through (`online::sayPurchaseUnheard`).
    static void purchaseDiscount(const DiscountShopMall& record, int itemId, int count,
                                 std::function<void(const FormReply& reply, bool bought)> done);

    // The detail panes.
    void loadGoldMallLeftInfo(const MallGood& good);
    /// The detail button of a box or a bundle.
    void showGoldMallGiftDetail(const GoldMall& record);
    /// The collect button of goods bought and still to be received.
    void showGoldMallCollect(const MallGood& good);
    /// The buy button, the count slider and the price.
    void showGoldMallBuy(const GoldMall* record);
    void loadCoppersMallLeftInfo(const MallGood& good, int sell);
    void loadDiscountMallLeftInfo(const DiscountShopMall* record);

    // The list rows.
    void loadGoldMallGoodsList(int row, ui::Object* rowObject);
    void loadCoppersMallGoodsList(int row, ui::Object* rowObject);
    void loadDiscountMallGoodsList(int row, ui::Object* rowObject);

    const std::vector<MallGood>& goods() const { return goodsList; }
    ui::Component* pane() const { return viewGouMai; }

    int isSellMode = 0;  ///< Coin page: 1 while the sell list shows.
    int isToolList = 0;  ///< Coin page: 1 for consumables, 0 for equipment.

private:
    void resetSelectedArr();
    void setListVirtual(int mallType);
    void showSlider(bool shown);
    void setMinusPlusBtn();
    void setCoppersPrice(widgets::Widget* text, int amount);
    /// The slider set for a limit: from 1, or 0 when nothing may be traded.
    void setSliderLimit(int limit);
    int sliderCount() const;

    struct DescriptionRules;
    void fillDescription(const HistoryGood& good, const std::string& picture, const std::string& name,
                         const DescriptionRules& rules);
    void onGoldMallBuyClick(const GoldMall* record, int limit);
    void onCoinMallTradeClick(const MallGood& good, int sell);
    void sellEquipment(const MallGood& good);
    /// Draws the three cells of a row. `valid` tells whether an entry has a cell, `fields` fills it and `pane` shows
    /// the entry in the detail pane.
    void drawRow(int row, ui::Object* rowObject, int count, const std::function<bool(int)>& valid,
                 const std::function<void(int, ui::Component*)>& fields, const std::function<void(int)>& pane,
                 bool snapsBack);

    std::vector<MallGood> goodsList;
    std::vector<DiscountShopMall*> discountGoodsList;
    int selectedRow = 0, selectedColumn = 0;
    ui::Component* selectedCell = nullptr;
    const GoldMall* currentGoldMall = nullptr;
    int unitPrice = 0;
    int mallType_ = kGoldMall;

    ui::Component* page_ = nullptr;
    ui::Component* viewShopCommon = nullptr;
    ui::Component* viewGouMai = nullptr;
    ui::List* listShangPinList = nullptr;
    widgets::Slider* slider = nullptr;
};
