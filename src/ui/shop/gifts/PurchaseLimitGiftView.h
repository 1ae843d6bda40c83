#pragma once

#include <vector>

#include "json/value.h"
#include "pay/QvGoodCharge.h"
#include "platform/engine/base/Ref.h"
#include "ui/shop/gifts/LayoutGiftView.h"

struct PurchaseLimitGift;
namespace engine {
class CustomListener;
}

/// The limited packs' screen: the packs that the service offers now as cards four to a row, each bought, collected
/// once paid, or sold out; collect-all takes every pack that waits.
class PurchaseLimitGiftView : public LayoutGiftView {
public:
    static PurchaseLimitGiftView* create();
    /// The one view, which its controller made.
    static PurchaseLimitGiftView* instance();

    ~PurchaseLimitGiftView() override;
    bool init() override;
    void update(float dt) override;
    void show(bool visible) override;
    /// The pay records, then the list at once.
    void updateData() override;

    void getGiftList();
    /// Asks for the list, then for the player's word to collect every pack that waits.
    void getAllItems();
    /// The service's word on one more of the gift; `price` in fen.
    void checkWetherCanPurchase(int goldId, int price);

    void loadGiftList(const Json::Value& itemList);
    /// The gift's card with the count that a refusal brought in its entry.
    void showLimit(const Json::Value& entry);
    /// Null for a gift that is not shown.
    widgets::Widget* loadIcon(const Json::Value& entry);
    void showGetList(std::vector<QvGoodItem> items, std::vector<int> counts);

    /// As the hub grants, but the second kind of general is plain goods here.
    static void GenerateGoodsEffect(int goodsIndex, int count, int level);
    static void SaveGoodsReceiveNum(int goldId);
    /// Purchases less collections; 0 or less is nothing pending.
    static int GetGoodsReceiveNum(int goldId);

    /// The cards on show, in order.
    const std::vector<widgets::Widget*>& cards() const { return cards_; }

private:
    void initcsbFiles();
    void collectOne(const PurchaseLimitGift& gift, const std::string& label, bool isPack, widgets::Widget* button);
    void openDetail(const PurchaseLimitGift& gift, bool isPack);
    void confirmCollectAll(const Json::Value& itemList);

    engine::Ref<widgets::Widget> cardSource_;
    widgets::Widget* cardTemplate_ = nullptr;
    std::vector<widgets::Widget*> cards_;
    /// The entries of the list on show.
    Json::Value itemList_;
    /// Fills the cards again once the pay gifts' words arrive, which may come after the list.
    engine::CustomListener* giftsArrived_ = nullptr;
};
