#pragma once

#include <json/value.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ui/common/CollectResult.h"
#include "ui/common/PanelBack.h"
#include "ui/common/ScreenTools.h"
#include "ui/common/badges/RedDotData.h"
#include "ui/shop/ShoppingMall.h"
#include "ui/shop/mall/MallGood.h"
#include "ui/shop/mall/ShopCommonUI.h"

class RedDotNode;
struct KanBanTalk;

class ShoppingMallImpl final : public ShoppingMall {
public:
    bool init() override;

    // The frame.
    void show(bool visible) override;
    /// The close button's road.
    void remove();
    void getGoldNum() override;
    void setGoldNum() override;
    int getCurSelectedShopId() const override { return curShopId; }
    int getCurShopCostCurrencyId() const override;
    std::vector<MallGood> getMallGoodList(int kind) const override;
    std::vector<DiscountShopMall*> getDiscountMallGoodList() const override { return discountList; }
    void setTalkUI(int side) override;
    void loudKanBanTalk(int screen, int tab);
    static std::string getImgPath(int id);
    static std::string showItemNum(int n);
    /// The stage (guan ka) rule of yuanbao goods.
    static bool getGkGoldMallgood(const GoldMall& goods);
    int shopKind() const { return curShopKind; }

    // The yuanbao mall.
    void loadCommonMall() override;
    void loadCommonMall(int shopId);
    void loadGoldMallGoodsData(bool force) override;
    const std::vector<MallGood>& shownGoods() const { return shownList; }
    /// Bought goods waiting, by shop and category: what lights the tabs and shop buttons.
    int countToCollect(int shopId, int category) const;

    // The coin mall.
    void loadCoppersMall() override;
    void loadCoppersMallGoodsData() override;

    // The exchange mall.
    void loadExchangeMall() override;
    void loadExchangeMallGoodsData();
    void loadSingleExchangeMallGoodsData(int index);
    static int numOfCreditsItem(int id);
    /// True when the entry's purchase conditions hold; otherwise `message` says why.
    static bool isCreditsPreConditionOk(const Json::Value& entry, std::string& message);
    void sendCreditsExchangeRequest(const Json::Value& entry, int times);

    // The discount mall.
    void loadDiscountMall() override;
    void loadDiscountMallGoodsData() override;

    // Collecting.
    void checkItem(const GoldMall* goods, int getNum, int surplusNum, int itemID, std::function<void()> done) override;
    bool checkCollect();
    void collectAllGoods();
    void setCollectAllBtn();
    /// The gold shop's goods and Collect All again, as the ledger now counts what waits to be collected.
    void showWhatWaits() { onCollectAllReply(0); }

    ShopCommonUI goldCommonUI, coinCommonUI, discountCommonUI;

    /// The activity chosen on the exchange page, shared by its replies.
    static inline int selectedActivityId = 0, selectedActivityIndex = 0;

private:
    void loadResource();
    void loadCommonShop();
    void setTalkText(const KanBanTalk& line);
    void hideBuyPanels();
    widgets::Widget* shopButton(const char* name) const;
    void selectShopButton(widgets::Widget* button);

    // The yuanbao mall.
    void loadGoldMallResource();
    void initMallIFilters();
    void dealMallGoods(const GoldMall& goods, std::vector<MallGood>& building);
    void loadGoldMallComboBox(int category);
    void narrowGoldMallGoods();
    void pickFilter(int box, int value, const std::string& caption);
    void closeFilters();
    void showPrivilege();
    bool vipFree() const;
    void loadGoldMallSearchBtn();
    void onGoldMallSearchClick();
    /// A search's words from the page's box, once the click sounds and the buy pane and the talk close; none, with a
    /// toast, for an empty box or one with a character that a search refuses, which empties the box.
    std::optional<std::string> searchWords(ui::Component* page, ShopCommonUI& commonUI);
    RedDotNode* setDotNode(const std::string& name, RedDotNode* parent, widgets::Widget* ui,
                           std::function<RedDotData()> calculate);
    void initDetaultGoldMallDotNodes();
    void refreshGoldMallRedDots();
    std::function<RedDotData()> categoryDot(int shopId, int category);
    std::function<RedDotData()> shopDot(int shopId);

    // The coin mall.
    void loadCoppersMallResource();
    void onClickCoppersMallGoodKind();
    void setCoppersNum();
    void loadCoppersMallBuyEquipGoodsData();
    void loadCoppersMallBuyToolGoodsData();
    void loadCoppersMallSellEquipGoodsData();
    void loadCoppersMallSellToolGoodsData();

    // The exchange mall.
    void loadExchangeMallResource();
    void fillActivityButton(widgets::Widget* button, const Json::Value& activity);
    void loadExchangeMallGoodsList(int index, ui::Object* item);
    void fillExchangeItems(ui::List* list, const Json::Value& objects, bool consumed, bool inEntry);
    void loadExchangeMallConfirm(const Json::Value& entry, int left);
    void loadExchangeMallPopGoodDetail(int id);
    void setExchangePopup(int page);

    // The discount mall.
    void setDiscountMallBtn();
    void loadDiscountMallResource();
    void onDiscountBuyInfoReply(const Json::Value& reply);
    void onDiscountSearchClick();
    void showDiscountList();
    /// Where the gold shows: the yuanbao page's purse, or the discount page's.
    void bindGoldText(ui::Component* page);

    // Collecting.
    void onCollectAllReply(int code);
    /// Whether the services list anything to buy here.
    static bool discountAvailable(const Json::Value& reply);

    FguiClaim fguiClaim_;
    int curShopKind = kNoShop;
    int curShopId = 0;
    std::map<int, widgets::Widget*> shopButtons;
    std::map<int, RedDotNode*> shopDotNodes;
    std::map<int, std::map<int, int>> countsToCollect;
    ui::Component* view = nullptr;
    ui::Component* goldPage = nullptr;
    ui::Component* coinPage = nullptr;
    ui::Component* exchangePage = nullptr;
    ui::Component* discountPage = nullptr;
    ui::List* shopList = nullptr;
    widgets::Widget* goldText = nullptr;  ///< Forgotten when the mall closes.

    // The yuanbao mall.
    int curCategory = 1;
    bool categoryChanged = true;
    int filterValue1 = 0, filterValue2 = 0;
    std::vector<MallGood> fullList, shownList;
    std::map<widgets::Widget*, int> tabCategories;

    // The coin mall.
    std::vector<MallGood> coinList;

    // The exchange mall.
    Json::Value exchangeEntries;
    ui::List* exchangeList = nullptr;
    /// The question of an exchange's count, or its notes, while one shows.
    PanelBack exchangePopupBack;
    /// Back closes an open drop-down of the gold shop's filters, as a tap on the mask beside it does.
    PanelBack filterBack;

    // The discount mall.
    std::vector<DiscountShopMall*> discountList, fullDiscountList;

    std::vector<CollectResult> collectResults;
};
