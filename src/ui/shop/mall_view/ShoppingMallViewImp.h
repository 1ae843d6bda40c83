#pragma once

#include <optional>
#include <string>

#include "ui/common/ScreenTools.h"
#include "ui/shop/mall_view/ShoppingMallView.h"

namespace ui {
class Component;
}

/// The payment that the mall view handed to the payment dialog. It lives beside the view, not in it: a result that
/// arrives after the view was closed still grants what was paid for.
struct MallViewOrder {
    std::string orderNo;                   ///< Written by the payment dialog; emptied by a success.
    std::optional<QvGoodItem> payingItem;  ///< A copy: the catalogue is reloaded on every visit.
};

class ShoppingMallViewImp final : public ShoppingMallView {
public:
    bool init() override;

    void show(bool open) override;
    void addToParent() override;
    void onPayResult(const ScreenResponse& result) override;
    void startPay(const QvGoodItem& item, int priceFen) override;
    /// Rewarded adverts give nothing in the mall view.
    void onIncentiveADEvent(int /*event*/) override {}

    /// The close button's road: takes the view away for good.
    void remove();
    void showWaiting(bool shown);
    void refreshGoldNum();

    // The payment road.
    void getAddictionCanPay(const QvGoodItem& item, int priceFen);
    void handlePayment(const QvGoodItem& item, int priceFen);
    /// Adds the gold that a bought bundle holds.
    static void generateLocksEffect(int itemIndex);

    static MallViewOrder& order();
    /// Whether the secret shop's page shows.
    bool onSecretShop() const;

private:
    void loadResource();
    void loadShopTypeList();
    void selectShopType(ui::Component* tab, int page);
    /// "view_shop", the screen within the backdrop.
    ui::Component* shop() const;

    FguiClaim fguiClaim_;
};
