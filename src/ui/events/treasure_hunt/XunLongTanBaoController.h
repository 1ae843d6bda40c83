#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>

#include "ui/common/PanelBack.h"
#include "ui/common/Popup.h"

namespace ui {
class Component;
class List;
}  // namespace ui
struct ActGoodsElem;
struct GoodAttr;
struct ScreenResponse;

/// The treasure hunt (xun long tan bao): a sign-in page, the hunt's challenge and tasks, a market and an exchange,
/// on one screen with a tab for each. The event itself is `SearchDragonsCtrl`'s.
class XunLongTanBaoController : public Popup {
public:
    /// Builds and shows the screen when there is none; an open one is returned as it is.
    static XunLongTanBaoController* getInstance();
    /// Null when the screen is closed.
    static XunLongTanBaoController* current();

    /// The pages of "c1", in the order of the tabs.
    enum Page { kSignPage = 0, kHuntPage = 1, kMarketPage = 2, kExchangePage = 3 };

    bool init() override;
    void close() override;
    void show(bool visible);
    /// The gold and the two currencies that every page shows.
    void renderUI();
    /// A real-money purchase of the market has ended; see `TreasureHuntPurchase`.
    void onPayResult(const ScreenResponse& response);

    // The market, for the direct purchase.
    void renderActShopUI();

private:
    void loadResource();
    void loadTabs();

    // The sign-in page.
    void loadSignUI();
    void renderSingleActUI();
    void renderSingleEmptyUI();
    void renderSingleDaysUI();
    void showSignDay(ui::Object* cell, int dayId, int position, bool titled);
    void getActSignInGifts();

    // The hunt's page: its description, challenge and tasks.
    void loadActTackUI();
    void startChallenge();

    /// Fills one row of a shop's grid of `goods`, `columns` cells to a row: the cells past the goods are hidden, each
    /// other one is drawn by `fill` and shown.
    static void fillGoodsRow(ui::Object* item, const char* cellList, int row, int columns,
                             const std::map<int, ActGoodsElem>& goods,
                             const std::function<void(ui::Object* cell, const ActGoodsElem& goods, int column)>& fill);

    // The market and its detail panel.
    void loadActShopUI();
    void loadActShopGoodsList(int row, ui::Object* item);
    void selectActGoods(int row, int column, ui::Object* cell, int elementId);
    void loadActShopLeftInfo(int elementId);
    /// The gift detail button of a box or a bundle.
    void showActGiftDetail(const ActGoodsElem& goods, const GoodAttr* item, int itemRow);
    /// The tabs of the item's effects, description and troops, or the description of a special item.
    void showActGoodsTexts(const ActGoodsElem& goods, const GoodAttr* item, int itemRow);
    /// The lock, the gold buy with its count slider, the currency buy or the direct buy.
    void showActBuyButton(const ActGoodsElem& goods, int elementId);
    void showSlider(bool shown);
    void buyActShopItem(int elementId, int count);
    void onActGoldBuyClick(int elementId);
    void onActCurrencyBuyClick(int elementId);
    void onActDirectBuyClick(int elementId);

    // The exchange.
    void loadExchShopUI();
    void renderExchShopUI();
    void loadExchShopGoodsList(int row, ui::Object* item);
    void openExchangePopup(int elementId);
    void exchange(int elementId, int count);

    ui::Component* signPage = nullptr;
    ui::Object* signGoldText = nullptr;
    std::array<ui::Object*, 3> dayButtons{};
    ui::List* dayList19 = nullptr;
    ui::List* dayList20 = nullptr;
    ui::Object* todayDayButton = nullptr;
    ui::Object* signInButton = nullptr;
    int signDayCount = 0;

    ui::Component* actTackPage = nullptr;
    ui::Object* actTackInfoView = nullptr;

    ui::Component* actShopPage = nullptr;
    ui::Object* actShopGoldText = nullptr;
    ui::Object* actShopCurrencyText = nullptr;
    int actShopSelectedRow = 0, actShopSelectedColumn = 0;
    ui::Object* actShopSelectedItem = nullptr;
    ui::Component* actBuyPanel = nullptr;
    ui::List* actGoodsList = nullptr;

    ui::Component* exchShopPage = nullptr;
    ui::Object* exchShopCurrencyText = nullptr;
    ui::List* exchGoodsList = nullptr;
    ui::Component* exchPopup = nullptr;

    /// Back closes the description and the exchange's count, which stand over the pages, as their own buttons do.
    PanelBack infoBack, exchangeBack;
};
