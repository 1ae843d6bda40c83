#pragma once

#include <cstdint>
#include <optional>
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
    /// The pay records, then the list at once, whose cards wait for the records.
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
    /// What the latest refresh has heard of the pay records, by which a card offers its pack to buy or to collect.
    enum class Records { Awaited, Came, NotHad };

    void initcsbFiles();
    /// The cards of a list that the service gave, once the pay records have come; none on records that did not.
    void showListed(const Json::Value& itemList);
    void collectOne(const PurchaseLimitGift& gift, const std::string& label, bool isPack, widgets::Widget* button);
    void openDetail(const PurchaseLimitGift& gift, bool isPack);
    void confirmCollectAll(const Json::Value& itemList);

    engine::Ref<widgets::Widget> cardSource_;
    widgets::Widget* cardTemplate_ = nullptr;
    std::vector<widgets::Widget*> cards_;
    /// The entries of the list on show.
    Json::Value itemList_;
    Records records_ = Records::Awaited;
    /// The list that came before the records, until they come.
    std::optional<Json::Value> listed_;
    /// The refresh that the records' answer belongs to: an earlier one's is not this list's.
    uint64_t refreshes_ = 0;
    /// Fills the cards again once the pay gifts' words arrive, which may come after the list.
    engine::CustomListener* giftsArrived_ = nullptr;
};
