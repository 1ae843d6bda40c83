#pragma once

#include <array>
#include <string>

#include "ui/shop/gifts/LayoutGiftView.h"

/// The recommended packs' screen: a page for each pack of the current gift, with its banner, price and details.
class NewGiftView : public LayoutGiftView {
public:
    static constexpr int kPages = 3;

    static NewGiftView* create();
    /// The one view, which its controller made.
    static NewGiftView* instance();

    bool init() override;
    void show(bool visible) override;
    /// Asks the service which gift is offered and which of its packs were bought.
    void updateData() override;
    /// The details of the pack.
    bool closeNewestPanel() override;

    void loadPage(int page);
    /// In fen; 0 without goods.
    static int getPrice(int goodsId);

    int page() const { return page_; }
    bool bought(int page) const { return bought_[page] != 0; }

private:
    void initcsbFiles();
    void onReply(int giftId, const std::array<int, kPages>& bought);
    void buy();

    widgets::Widget* detail_ = nullptr;
    std::array<std::string, kPages> banners_, details_;
    std::array<int, kPages> bought_{}, prices_{}, goodsIds_{};
    int page_ = 0;
};
