// The pop-up panel: the offers that the last evaluation picked, one at a time, with the goods, the time left and the
// price in digit pictures.

#include "app/Localization.h"
#include "app/Sounds.h"
#include "core/CheckedFormat.h"
#include "core/ImagePaths.h"
#include "core/SafeName.h"
#include "data/ChessData.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/engine/system/MainThread.h"
#include "platform/ui/Ui.h"
#include "screens/classic/menu/MenuBarController_yv.h"
#include "state/History.h"
#include "state/HistoryGood.h"
#include "ui/common/CommonPopScreen.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/GoodDetailView.h"
#include "ui/common/ScreenTools.h"
#include "ui/shop/RechargeView.h"
#include "ui/shop/gifts/PopGiftImpl.h"

namespace {

constexpr int kPanelOrder = 100;
constexpr const char* kPackage = "LiBaoTuiJian";
// Holds the fallback pictures, the currency signs and the digits, which `renderPopGiftPriceNum`
// loads as "0.png" to "9.png".
constexpr const char* kPictures = "MissingDefaults/PopGift/";

/// A picture of the offers' own folder, when the service's name is a plain one and the file is there.
std::string offerPicture(const std::string& name, const std::string& fallback) {
    const std::string path = "img/PopGift/" + name;
    // The name comes from the service, so it must pass `isPlainName` before the joined path is
    // looked up or used. Failing either test gives the fallback.
    return isPlainName(name) && engine::FileUtils::isFileExist(path) ? path : fallback;
}

std::string itemPicture(int itemIndex) {
    // An index without an item still gives a path, that of image 0, so the caller has a picture
    // name to load in either case.
    const GoodAttr* item = qvData->dicItem.find(itemIndex);
    return loadMissedItemImgPath("Items/" + std::to_string(item ? item->image_id : 0) + ".png");
}

}  // namespace

// The index must go back to 0 before the panel is built, because `loadPopResource` renders
// `popList[popIndex]` and an index left from a longer list could lie past the end of this one.
void PopGiftImpl::popGiftView() {
    popIndex = 0;
    loadPopResource();
}

void PopGiftImpl::loadPopResource() {
    // The render at the end needs at least one offer. Returning here also leaves a panel that is
    // already up untouched.
    if (popList.empty()) return;
    // The member is about to be given a new root, so the old one has to leave the scene first or
    // it would stay there under the new panel.
    if (panelRoot_) panelRoot_->removeFromParent();
    panelView_ = ui::createObject(kPackage, "view_liBaoUI");
    if (!panelView_) return;
    panelRoot_ = ui::Root::create(mainScene(), kPanelOrder);
    panelRoot_->addClickListener([](ui::Event& event) { event.stopPropagation(); });
    panelRoot_->present(panelView_.get());

    ui::Object* panel = ui::require(panelView_.get(), "view_liBao");
    bindClick(panel->getChild("btn_close"), [this] { closePopGiftView(); });
    bindSilentClick(panel->getChild("mask"), [this] { closePopGiftView(); });
    // `closePopGiftView` does nothing until this is set, so it has to be set on every path that
    // presents the panel.
    popShowing = true;

    widgets::Widget* left = panel->getChild("btn_left");
    widgets::Widget* right = panel->getChild("btn_right");
    const int count = static_cast<int>(popList.size());
    if (count == 1) {
        left->setVisible(false);
        right->setVisible(false);
    } else {
        left->setVisible(popIndex != 0);
        // The handlers read `popIndex` and the list's size at the time of the click, not the
        // `count` above. With three offers at index 2, one press renders offer 1 and shows the
        // right arrow; the next renders offer 0 and hides the left one.
        bindClick(left, [this, left, right] {
            if (popIndex > 0) renderPopGift(popList[--popIndex]);
            if (popIndex == 0) left->setVisible(false);
            if (popIndex < static_cast<int>(popList.size()) - 1) right->setVisible(true);
        });
        bindClick(right, [this, left, right] {
            // The index moves before the render, so the arrow tests below already see the new
            // page: with three offers, going from 1 to 2 makes 2 + 1 equal the size and hides the
            // right arrow.
            if (popIndex < static_cast<int>(popList.size()) - 1) renderPopGift(popList[++popIndex]);
            if (popIndex + 1 == static_cast<int>(popList.size())) right->setVisible(false);
            if (popIndex > 0) left->setVisible(true);
        });
    }
    renderPopGift(popList[popIndex]);
}

// Serves the first page and every later one in the same panel view, so whatever the previous offer
// left in the lists, the countdown and the buy button must be reset on the way through.
void PopGiftImpl::renderPopGift(const PopGiftPtr& gift) {
    ui::Object* panel = ui::require(panelView_.get(), "view_liBao");
    // The time text is the same widget on all pages. Without the clear, an offer shown until its
    // end, which starts no countdown, would leave the previous offer's entry running.
    countdownTexts.clear();
    widgets::Widget* time = panel->getChild("text_time");
    if (gift->showType == kShowUntilEnd)
        time->setVisible(false);
    else
        startCountDown(time, *gift);

    fillGoodsCells(*gift);
    ui::require<ui::Loader>(panel, "load_title")
        ->setURL(offerPicture(gift->imgTitle, std::string(kPictures) + "bg_title.png"));
    ui::require<ui::Loader>(panel, "load_woman")
        ->setURL(offerPicture(gift->imgWoman, std::string(kPictures) + "bg_woman.png"));
    renderPopGiftPrice(gift);
}

void PopGiftImpl::addGoodsCell(const std::string& picture, int count, std::function<void()> onClick) {
    auto* goods = ui::require<ui::List>(panelView_.get(), "view_liBao/list_goods");
    ui::Component* cell = goods->addItemFromPool();
    // Without a cell from the list this one item is skipped and the others still go in.
    if (!cell) return;
    ui::require<ui::Loader>(cell, "load_img")->setURL(picture);
    cell->getChild("text_num")->setText("x" + std::to_string(count));
    bindSilentClick(cell, std::move(onClick));
}

void PopGiftImpl::addChargeCells(const QvGoodItem& goods) {
    const auto rewardCell = [this](int id, int count) {
        addGoodsCell(loadMissedItemImgPath(getItemImageString(id)), count,
                     [id] { GoodDetailView::getInstance()->loadGoodDetail(id); });
    };
    // The pack's rewards are found by the goods' id and listed first. Goods without a pack row
    // show just their own cell, added below.
    if (const NewPayGift* pack = qvData->payGifts.row(goods.id))
        for (const NewPayGiftGood& reward : pack->rewardList) rewardCell(reward.gid, reward.num);
    // The click comes later, when `goods` may no longer exist, so the handler copies the index and
    // does not hold the reference.
    addGoodsCell(itemPicture(goods.goodIndex), goods.num, [index = goods.goodIndex] {
        playClickSound();
        HistoryGood good(index, 0);
        GoodDetailView::getInstance()->initDetailScreen(eDetailItem, &good, -1);
    });
}

void PopGiftImpl::fillGoodsCells(const PopGiftData& gift) {
    // Paging reuses this list, so the previous offer's cells would otherwise stay in front of the
    // new ones.
    ui::require<ui::List>(panelView_.get(), "view_liBao/list_goods")->removeChildrenToPool();
    const auto rewardCell = [this](int id, int count) {
        addGoodsCell(loadMissedItemImgPath(getItemImageString(id)), count,
                     [id] { GoodDetailView::getInstance()->loadGoodDetail(id); });
    };
    // The type is the service's number cast to the enum, so it may match no case; the list then
    // stays empty. The same happens when the goods pointer or `chargeGood` that a case needs has
    // not been set.
    switch (gift.goods()) {
        case PopGoods::Pack:
            if (gift.paidInYuanbao()) {
                for (const auto& [id, count] : gift.rewardList) rewardCell(id, count);
                return;
            }
            // A pack for money lists its charge goods; with none (neither money nor yuanbao) it lists nothing.
            if (gift.chargeGood) addChargeCells(*gift.chargeGood);
            return;
        case PopGoods::MallGoods:
            if (const GoldMall* goods = gift.goldMallGood) rewardCell(goods->gold_id, goods->num);
            return;
        case PopGoods::DiscountGoods:
            if (const DiscountShopMall* goods = gift.discountGood)
                addGoodsCell(loadMissedItemImgPath(getItemImageString(goods->gold_id)), goods->num,
                             [itemId = goods->itemID] {
                                 // The entry is looked up again by id on the click, so the detail
                                 // shows what the table holds at that moment, and an entry gone
                                 // since then opens nothing.
                                 const auto found = qvData->discountShopMallMap.find(itemId);
                                 if (found == qvData->discountShopMallMap.end()) return;
                                 HistoryGood good(found->second->good_id, found->second->level);
                                 GoodDetailView::getInstance()->initDetailScreen(eDetailEquipment, &good, -1);
                             });
            return;
        case PopGoods::ChargeGoods:
        case PopGoods::LimitedGoods:
            if (gift.chargeGood) addChargeCells(*gift.chargeGood);
            return;
    }
}

// The price type picks both the currency sign and the way of buying. A type that is neither money
// nor yuanbao gets no sign and no handler here, though its number is still drawn.
void PopGiftImpl::renderPopGiftPrice(const PopGiftPtr& gift) {
    auto* button = ui::require(panelView_.get(), "view_liBao/btn_buy");
    auto* price = ui::require<ui::List>(button, "list_price");
    // Emptied before the sign goes in, since `renderPopGiftPriceNum` counts on the sign being the
    // first child.
    price->removeChildrenToPool();
    const auto currency = [price](const char* picture) {
        if (ui::Component* cell = price->addItemFromPool())
            ui::require<ui::Loader>(cell, "load_img")->setURL(std::string(kPictures) + picture);
    };
    if (gift->priceType == kPaidInMoney) {
        // The button is shared by all pages, and a check begun on another offer may have left it
        // off.
        button->setTouchable(true);
        bindSilentClick(button, [this, gift, button] {
            // Off until the service has answered, so a second tap cannot start a second check. The
            // handlers hold the offer by shared pointer, which keeps it alive if a new
            // configuration replaces it meanwhile.
            button->setTouchable(false);
            checkUserPopGiftCount(
                gift->giftId, 0,
                [this, gift, button] {
                    playClickSound();
                    uploadClickLog(*gift);
                    // Charging needs the goods that the buy check found. Without them the player
                    // gets a prompt and no payment starts; the button comes back either way.
                    if (gift->chargeGood) {
                        startPay(*gift->chargeGood, gift->price);
                        curGift = gift;
                    } else {
                        GlobalPrompt::showGlobalPrompt(LL("shujuyichang"));
                    }
                    button->setTouchable(true);
                },
                [button] { button->setTouchable(true); });
        });
        currency("renmingbi.png");
    } else if (gift->priceType == kPaidInYuanbao) {
        button->setTouchable(true);
        bindSilentClick(button, [this, gift, button] {
            button->setTouchable(false);
            // Passing the check does not turn the button back on here: `yuanbaoBuy` decides that
            // by the player's answer.
            checkUserPopGiftCount(
                gift->giftId, 0, [this, gift, button] { yuanbaoBuy(gift, button, false); },
                [button] { button->setTouchable(true); });
        });
        currency("yuanbao.png");
    }
    renderPopGiftPriceNum(gift->price);
}

// Needs the currency sign already in the list. For 128 the digits are taken as 8, 2, 1 and each is
// moved to index 1, so the list grows from sign, 8 to sign, 2, 8 and then sign, 1, 2, 8. A price
// of 0 or less draws no digit.
void PopGiftImpl::renderPopGiftPriceNum(int price) {
    auto* list = ui::require<ui::List>(panelView_.get(), "view_liBao/btn_buy/list_price");
    // Each more significant digit goes in front of the last, behind the currency sign.
    for (int left = price; left > 0; left /= 10) {
        ui::Component* cell = list->addItemFromPool();
        if (!cell) return;
        list->setChildIndex(cell, std::min(1, list->numChildren() - 1));
        ui::require<ui::Loader>(cell, "load_img")->setURL(kPictures + std::to_string(left % 10) + ".png");
    }
}

// Shared by the panel and the gift box, which differ in what is closed and in when the button
// works again. It takes no yuanbao itself: it asks the player first, and a yes leads either to the
// recharge view or to `buyGoldPopGift`.
void PopGiftImpl::yuanbaoBuy(const PopGiftPtr& gift, widgets::Widget* button, bool fromBox) {
    playClickSound();
    uploadClickLog(*gift);
    CommonPopScreen* popup = CommonPopScreen::getInstance();
    // A balance equal to the price is enough: 60 yuanbao for a price of 60 goes to the purchase
    // question.
    if (history->GetGold() < gift->price) {
        popup->updateInfoConfirmLayer(LL("qianwangchongzhi"), CommonPopScreen::TYPE_CONFIRM_CANCEL,
                                      [this, button, fromBox](CommonPopScreen::EventType event) {
                                          if (event == CommonPopScreen::EVENT_CONFIRM) {
                                              RechargeView::getInstance()->show(true);
                                              // From the box, the box is hidden and the mall is
                                              // pushed on the menu bar's back stack, provided the
                                              // bar has a view. From the panel, the panel closes.
                                              if (fromBox) {
                                                  show(false);
                                                  MenuBarController_yv* bar = MenuBarController_yv::getInstance();
                                                  if (bar->getView()) bar->pushBackUIStack(FeatureMainUI::Mall);
                                              } else {
                                                  closePopGiftView();
                                              }
                                          } else if (!fromBox) {
                                              // Only the panel's button needs this; the box's was
                                              // turned on again at the end of the function.
                                              button->setTouchable(true);
                                          }
                                          if (!fromBox) updateClickLog(-1, "");
                                      });
    } else {
        popup->updateInfoConfirmLayer(checkedFormat(LL("quedinghuafeiyuanbaogoumailibao"), gift->price),
                                      CommonPopScreen::TYPE_CONFIRM_CANCEL,
                                      [this, gift, button, fromBox](CommonPopScreen::EventType event) {
                                          if (event == CommonPopScreen::EVENT_CONFIRM) {
                                              // `curGift` shares ownership, so the offer outlives
                                              // both this callback and a configuration that
                                              // replaces it while the purchase is in flight.
                                              curGift = gift;
                                              buyGoldPopGift(gift);
                                              if (!fromBox) closePopGiftView();
                                              return;
                                          }
                                          button->setTouchable(true);
                                          updateClickLog(-1, "");
                                      });
    }
    // The box's button comes back whatever the answer will be. The panel's stays off until the
    // player cancels, as confirming closes the panel.
    if (fromBox) button->setTouchable(true);
}

void PopGiftImpl::closePopGiftView() {
    // The flag falls at the end of this function, not when the fade ends, so a second tap on the
    // close button during the fade returns here and does not start it again.
    if (!popShowing) return;
    stopCountDown();
    // A panel that is not visible skips the fade and the removal, and just has its state reset
    // below.
    if (panelView_ && panelView_->isVisible()) {
        engine::Ref<ui::Root> root = panelRoot_;
        if (ui::Transition* fade = panelView_->getTransition("close")) {
            // The panel's words, as a purchase's, stand over what shows once it has faded.
            if (root) GlobalPrompt::screenClosing(*root);
            // The hook lives in the panel that the root holds, so it must not hold the root itself: that circle was
            // never freed. The root goes after the fade has returned, on the next turn of the main thread.
            ui::Root* faded = root.get();
            fade->setHook("end", [faded] {
                // The posted task takes a reference of its own, which keeps the root alive until
                // the task has removed it from its parent.
                engine::MainThread::post([root = engine::Ref<ui::Root>(faded)] { root->removeFromParent(); });
            });
            fade->play();
        } else if (root) {
            // With no "close" transition there is no end to wait for, so the root goes at once.
            root->removeFromParent();
        }
    }
    popShowing = false;
    buyLogId.clear();
}
