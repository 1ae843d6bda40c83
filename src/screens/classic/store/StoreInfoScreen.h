#pragma once

#include <json/value.h>

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "app/DialogScreen.h"
#include "screens/classic/store/StoreRules.h"

class DImageButton;
class NewListView;
class XianRenListColumnItem;

/// The hand-drawn store: what the player holds, the immortal shop, the mall and the activities.
///
/// Replies rebuild the lists at any time, so whatever waits for one remembers the id of its goods and not a row.
class StoreInfoScreen : public DialogScreen {
public:
    enum Tab { kEquipmentTab, kSuppliesTab, kImmortalTab, kMallTab, kActivitiesTab, kTabCount };
    /// The answer "yes" of a secret-shop dialog.
    static constexpr int kSecretPurchaseConfirmed = 110;

    StoreInfoScreen(int tab, bool);

    void onPaint(DBufferGraphics* graphics) override;
    void onMessage(Message* message) override;
    bool onResponse(ScreenResponse* response) override;

    /// An unknown tab gives the immortal shop.
    void UpdateCurList(int tab);
    /// Turns the showing gold mall to the page of these goods; false when it does not list them.
    bool setGoldMallListpage(int goldId);
    void setShopNum(int count) { shopNum = count; }
    /// The button of a row of the current tab.
    void onCellPressed(int row, store::OfferState kind);
    /// Rebuilds the shops; their buttons work only when `ok`.
    void UpdatePayChargeInfo(bool ok);

    NewListView* currentList() const { return lists[curTab]; }

private:
    struct Column {
        std::string title;
        int width;
    };
    struct ImmortalRow {
        bool isGift;
        int id;  ///< The gift id or the gold id.
        XianRenListColumnItem* cell;
    };

    // The frame: StoreInfoScreen.cpp
    const QVImage* picture(const std::string& name);
    void createControls();
    void createList(Tab tab, int id, std::vector<Column> tabColumns);
    void paintGold(DBufferGraphics* graphics) const;
    void openDetail();
    /// Words of one paragraph, which wrap in the dialog's box.
    void tell(const std::string& words);

    // StoreLists.cpp
    void GenerateArmorList();
    void GenerateSupplyList();
    void GenerateXianRenList();
    void generateMallList();
    void GenerateGoldMallList();
    void GenerateSecretShopList();
    void GenerateLvGiftList();
    void GenerateActivityList(const Json::Value& list);
    void clearList(Tab tab);
    /// Texts are cut to their columns.
    int addRow(Tab tab, const QVImage* icon, const std::vector<std::string>& texts);
    /// In the last column.
    XianRenListColumnItem* setButton(Tab tab, int row, std::string caption, store::OfferState kind);

    // StorePurchases.cpp
    void GenerateGoodsEffect(int item, int num, int level);
    void GenerateLocksEffect(int item);
    void startPayment(const QvGoodItem& goods);
    bool onPayResult(const ScreenResponse& response);
    void OnGoldMallResponse(int row);
    bool onMallPurchase(const ScreenResponse& response);
    void completeMallPurchase(const GoldMall& goods, const std::string& reason);
    void receiveMallGoods(const GoldMall& goods, const std::string& reason);
    void onReceiveCheck(const ScreenResponse& response);
    void askSecretPurchase(int index);
    void completeSecretPurchase();
    void exchangeGift(int row);
    void onGiftChecked(const std::string& body);
    void OnExGiftResponse(int giftId);
    void onActivities(const std::string& body);
    void UpdateExGiftList();
    void UpdatePayVerCode();
    void updateActivities();

    std::vector<ImagePtr> pictures;
    const QVImage* background = nullptr;
    const QVImage* cellImage = nullptr;
    ImagePtr goldIcon;
    std::array<NewListView*, kTabCount> lists{};
    std::array<std::vector<Column>, kTabCount> columns;
    std::vector<DImageButton*> tabButtons;
    const store::MallMode mallMode = store::mallMode();
    int curTab = kImmortalTab;

    // What each row stands for.
    std::vector<store::HeldEquipment> ownedEquipment;
    std::vector<int> supplyGoodIds;
    std::vector<ImmortalRow> immortalRows;
    std::vector<int> mallRowEntries;  ///< Rows of the gold-mall table, or of the catalogue in the other modes.
    std::vector<Json::Value> activityList;

    // What is under way.
    std::string payOrderNo;
    std::optional<int> payGoldId, exGiftId;
    const GoldMall* mallPurchase = nullptr;
    const GoldMall* mallReceipt = nullptr;  ///< Blocks the gold mall until its check is answered.
    int selectedSecretGoods = 0, shopNum = 0;

    bool buyDisabled = false;
    bool activitiesRequested = false;
    bool lastLoggedIn = false;
    int paintTicks = 0;
    std::string serviceCode;
};
