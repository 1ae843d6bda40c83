// The gift box: every pop-up offer that may be bought now, by currency, three to a row, with the chosen one's card.

#include "app/Localization.h"
#include "app/Sounds.h"
#include "core/ImagePaths.h"
#include "core/SafeName.h"
#include "data/ChessData.h"
#include "data/records/GoodAttr.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/ui/Ui.h"
#include "state/HistoryGood.h"
#include "ui/common/CollectResult.h"
#include "ui/common/CommonPopScreen.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/ScreenTools.h"
#include "ui/common/goods/GoodsTexts.h"
#include "ui/shop/gifts/PopGiftImpl.h"

namespace {

// Six gifts fill exactly the two least rows of three, so the row count needs working out only
// above that.
constexpr int kBoxOrder = 100, kCellsInRow = 3, kFewGifts = 6, kLeastRows = 2;
/// "list_btns", which shows the information pages of goods, and stands on the description for a pack.
constexpr int kGoodsPages = 0, kPackPage = 1;
// Values of an item's ueid that change the card: 23 offers a list of contents, 24 hides the goods
// lines, 28 has a fixed effect text and 37 leaves the effect empty.
constexpr int kBoxOfItems = 23, kPlainBox = 24, kClassChange = 28, kNoEffectText = 37;
constexpr const char* kPackage = "LiBaoTuiJian";
constexpr const char* kGiftPicture = "libao.png";
/// Pages of the price controllers.
constexpr int kYuanbao = 0, kMoney = 1;

// An empty path counts as missing, so a name that offerPath turned down falls through to the next
// choice of picture.
bool exists(const std::string& path) {
    return !path.empty() && engine::FileUtils::isFileExist(path);
}

/// The service's picture name under the offers' folder; empty when the name is not a plain one.
std::string offerPath(const std::string& name) {
    return isPlainName(name) ? "img/PopGift/" + name : "";
}

// Without an item this gives "Items/0.png", so callers still test the path with exists.
std::string itemPath(const GoodAttr* item) {
    return "Items/" + std::to_string(item ? item->image_id : 0) + ".png";
}

// Does nothing for null or for an object that is not a component, so callers need not check first.
void setPage(ui::Object* object, std::string_view controller, int page) {
    if (auto* component = dynamic_cast<ui::Component*>(object)) component->setPage(controller, page);
}

// Passes null through, which lets write and the casts below take a part that the layout lacks.
ui::Object* child(ui::Object* parent, std::string_view path) {
    return parent ? ui::find(parent, path) : nullptr;
}

void write(ui::Object* parent, std::string_view path, const std::string& text) {
    if (ui::Object* part = child(parent, path)) part->setText(text);
}

// The button list and the "ctrl_info" controller must stay on the same page, so both are set here.
// They are set even when the buttons are hidden, as for a pack, since the controller still belongs
// to the pane.
void setInfoPage(ui::Object* pane, int page, bool shown) {
    auto* pages = dynamic_cast<ui::List*>(child(pane, "list_btns"));
    if (!pages) return;
    pages->setVisible(shown);
    pages->setSelectedIndex(page);
    setPage(pane, "ctrl_info", page);
}

/// The attributes of goods: effect and kind, special effect, description and troops.
void writeGoodsLines(ui::Object* pane, HistoryGood& good) {
    // The attributes are used without a null check: call this only for goods already found in
    // dicItem, as both callers do.
    const GoodAttr& item = *good.getGoodAttr();
    std::string effect;
    // One value has a fixed text, another stays empty, and the rest take the goods' own text,
    // where "---" counts as none.
    if (item.ueid == kClassChange)
        effect = LL("zhuanzhi");
    else if (item.ueid != kNoEffectText)
        effect = good.GetEffectInfo() == "---" ? "" : good.GetEffectInfo();
    write(pane, "view_shuXing/n2", effect);
    // The heading is emptied together with the effect, so it never stands alone.
    write(pane, "view_shuXing/n1", effect.empty() ? "" : LL("shuxing"));
    write(pane, "view_shuXing/n4", good.GetAttributeInfo2Char());
    write(pane, "view_shuXing/view_text/text_miaoShu", item.GetSeidInfo(good.GetRealLevel()));
    // The first row is read only after the list is known not to be empty.
    const bool everyone = !item.cid.rows().empty() && item.cid.rows()[0] == GoodAttr::kEveryJob;
    write(pane, "view_zhuangBeiBuDui/view_text/text_miaoShu", everyone ? LL("suoyoubudui") : goodsTexts::troops(item));
}

}  // namespace

// Builds the box once and returns at once while it exists. closeBoxGiftView drops the view, so the
// next call builds a new one with the selection back at the first cell.
void PopGiftImpl::loadBoxResource() {
    if (boxView_) return;
    boxSelRow = boxSelCol = 0;
    countdownTexts.clear();
    boxShowList.clear();
    boxView_ = ui::createObject(kPackage, "view_liBaoTuiJianUI");
    if (!boxView_) return;
    boxRoot_ = ui::Root::create(mainScene(), kBoxOrder);
    // Stops clicks at the box's root, so they do not travel on from it.
    boxRoot_->addClickListener([](ui::Event& event) { event.stopPropagation(); });
    boxRoot_->present(boxView_.get());
    constexpr std::pair<const char*, const char*> kGrounds[] = {
        {"load_bg", "MissingDefaults/ShoppingMall/bg_1.png"},
        {"load_deskBg", "MissingDefaults/ShoppingMall/bg_2.png"},
        {"load_desk", "MissingDefaults/ShoppingMall/bg_6.png"}};
    for (const auto& [name, picture] : kGrounds)
        if (auto* loader = dynamic_cast<ui::Loader*>(child(boxView_.get(), name))) loader->setURL(picture);
    bindClick(ui::require(boxView_.get(), "btn_close"), [this] { closeBoxGiftView(true); });
    // Set before renderPopGiftBox below, which fills the list only while this is true.
    boxShowing = true;
    auto* tabs = ui::require<ui::List>(boxView_.get(), "list_shopType");
    tabs->setSelectedIndex(0);
    auto* list = ui::require<ui::List>(boxView_.get(), "view_giftBox/list_shangPinList");
    // The renderer is in place before the list is given its rows, since each row is drawn through
    // loadBoxList.
    list->setItemRenderer([this](int row, ui::Object* item) { loadBoxList(row, item); });
    list->setVirtual();
    list->setNumItems(kLeastRows);
    renderPopGiftBox();
    // Takes a pointer to the member list and not the list itself, so each tap copies the offers as
    // they are then, after any refresh.
    const auto tab = [this](const char* name, std::vector<PopGiftPtr> PopGiftImpl::*shown) {
        bindClick(ui::require(boxView_.get(), std::string("list_shopType/") + name), [this, shown] {
            boxSelRow = boxSelCol = 0;
            boxShowList = this->*shown;
            refreshBoxList();
        });
    };
    tab("btn_chongZhiLiBao", &PopGiftImpl::rmbBoxList);
    tab("btn_yuanBaiLiBao", &PopGiftImpl::goldBoxList);
}

// True means only that a refresh was started; the new offers are drawn later, in the callback.
bool PopGiftImpl::refreshPopGiftBox() {
    if (!boxShowing || !boxView_ || !boxView_->isVisible()) return false;
    // Hidden while the data is on its way; drawing the chosen cell shows it again.
    if (ui::Object* pane = child(boxView_.get(), "view_giftBox/view_gouMai")) pane->setVisible(false);
    boxSelRow = boxSelCol = 0;
    refreshData([this] {
        // The player may have closed the box before the data came.
        if (!boxShowing) return;
        updatePopGiftState(1);
        renderPopGiftBox();
    });
    return true;
}

void PopGiftImpl::renderPopGiftBox() {
    if (!boxView_) return;
    auto* tabs = ui::require<ui::List>(boxView_.get(), "list_shopType");
    ui::Object* money = ui::require(tabs, "btn_chongZhiLiBao");
    ui::Object* yuanbao = ui::require(tabs, "btn_yuanBaiLiBao");
    const bool hasMoney = !rmbBoxList.empty(), hasYuanbao = !goldBoxList.empty();
    tabs->setVisible(hasMoney || hasYuanbao);
    // Offers in one currency only: the other tab is hidden and the first place selected. With
    // both, the player's choice of tab is kept.
    if (hasMoney != hasYuanbao) {
        money->setVisible(hasMoney);
        yuanbao->setVisible(hasYuanbao);
        // Index 0 is selected next, so the yuanbao tab must stand there first.
        if (hasYuanbao) tabs->setChildIndex(yuanbao, 0);
        tabs->setSelectedIndex(0);
    } else if (hasMoney) {
        money->setVisible(true);
        yuanbao->setVisible(true);
    }
    // Compares positions instead of fixed numbers, because the tabs may have been reordered. With
    // yuanbao offers alone, the money tab stands at 1 and the selection at 0, so goldBoxList is
    // shown.
    boxShowList = tabs->getSelectedIndex() == tabs->getChildIndex(money) ? rmbBoxList : goldBoxList;
    if (boxShowing) refreshBoxList();
}

void PopGiftImpl::refreshBoxList() {
    const int count = static_cast<int>(boxShowList.size());
    // Rounds up to whole rows: 7 gifts give (7 + 2) / 3 = 3 rows, while 6 or fewer give 2, even
    // for an empty list.
    const int rows = count <= kFewGifts ? kLeastRows : (count + kCellsInRow - 1) / kCellsInRow;
    // A selection past the end returns to the first cell: row 2, column 1 is position 7, which a
    // list of 7 does not have.
    if (boxSelRow * kCellsInRow + boxSelCol >= count) boxSelRow = boxSelCol = 0;
    if (!boxShowing || !boxView_) return;
    // Cells are drawn anew below, so the old pointer may no longer stand for the chosen gift;
    // loadBoxList sets it again when it draws that cell.
    selectedCell = nullptr;
    auto* list = ui::require<ui::List>(boxView_.get(), "view_giftBox/list_shangPinList");
    list->setNumItems(rows);
    list->refreshVirtualList();
    // With no offers no cell is chosen, so nothing else would replace the last gift's card.
    if (boxShowList.empty())
        if (ui::Object* pane = child(boxView_.get(), "view_giftBox/view_gouMai")) pane->setVisible(false);
}

// Fills one row of up to three cells. Drawing the chosen cell also fills the card beside the list,
// which is how a refresh of the list brings the card up to date.
void PopGiftImpl::loadBoxList(int row, ui::Object* item) {
    auto* cells = dynamic_cast<ui::List*>(child(item, "list_shangPins"));
    if (!cells) return;
    const int count = static_cast<int>(boxShowList.size());
    for (int column = 0; column < kCellsInRow && column < cells->numChildren(); ++column) {
        auto* cell = dynamic_cast<ui::Object*>(cells->getChildAt(column));
        if (!cell) continue;
        setPage(cell, "ctrl_leftNum", 0);
        const int position = row * kCellsInRow + column;
        // The places left over in the last row are hidden: with 7 gifts, row 2 shows only its
        // first cell.
        if (position >= count) {
            cell->setVisible(false);
            continue;
        }
        // A copy of the pointer, which the click handler keeps, so the cell stays tied to its gift
        // when boxShowList is replaced.
        const PopGiftPtr gift = boxShowList[position];
        const bool chosen = row == boxSelRow && column == boxSelCol;
        setPage(cell, "button", chosen ? 1 : 0);
        if (chosen) {
            selectedCell = cell;
            loadBoxGiftDetail(gift);
        }
        // The offer's own picture comes first, then that of its goods, then the common gift
        // picture. A pack has no goods to ask and skips the middle step.
        std::string picture = offerPath(gift->imgGift);
        if (gift->goods() == PopGoods::MallGoods || gift->goods() == PopGoods::DiscountGoods) {
            const int index = gift->goldMallGood   ? gift->goldMallGood->good_id
                              : gift->discountGood ? gift->discountGood->good_id
                                                   : -1;
            if (!exists(picture)) picture = itemPath(qvData->dicItem.find(index));
        } else if (gift->goods() != PopGoods::Pack) {
            picture = getRMBGiftImgPath(*gift);
        }
        if (!exists(picture)) picture = kGiftPicture;
        if (auto* loader = dynamic_cast<ui::Loader*>(child(cell, "load_tuPian")))
            loader->setURL(loadMissedItemImgPath(picture));
        write(cell, "text_shangPinMing", gift->giftName);
        setPage(cell, "ctrl_moneyType", gift->paidInYuanbao() ? kYuanbao : kMoney);
        write(cell, "text_jiaGe", std::to_string(gift->price));
        write(cell, "text_leftBuyTimes", std::to_string(gift->remainCount));
        bindClick(cell, [this, cell, gift, row, column] {
            boxSelRow = row;
            boxSelCol = column;
            // The old cell is unmarked before the new one is marked, so a second tap on the chosen
            // cell leaves it marked.
            if (selectedCell) setPage(selectedCell, "button", 0);
            selectedCell = cell;
            setPage(cell, "button", 1);
            loadBoxGiftDetail(gift);
        });
        // The same cell may have been hidden on an earlier draw, when its place was empty.
        cell->setVisible(true);
    }
}

void PopGiftImpl::loadBoxGiftDetail(const PopGiftPtr& gift) {
    // Cleared before the new gift's time is started, so the text of the gift shown before is not
    // kept.
    countdownTexts.clear();
    ui::Object* pane = ui::require(boxView_.get(), "view_giftBox/view_gouMai");
    widgets::Widget* time = ui::require(pane, "text_leftTime");
    if (gift->showType == kShowUntilEnd)
        time->setVisible(false);
    else
        startCountDown(time, *gift);
    gift->paidInYuanbao() ? loadBoxGoldGiftDetail(gift) : loadBoxRMBGiftDetail(gift);
}

void PopGiftImpl::loadBoxGoldGiftDetail(const PopGiftPtr& gift) {
    ui::Object* pane = ui::require(boxView_.get(), "view_giftBox/view_gouMai");
    pane->setVisible(true);
    std::string picture = offerPath(gift->imgGift);
    setPage(pane, "ctrl_giftDetail", 0);
    write(pane, "text_shangPinMing", gift->giftName);
    // Stays -1 when the record that the offer's kind calls for is absent; the lookup then finds no
    // item, and the card shows the offer's own description with buying turned off.
    const int index = gift->goods() == PopGoods::MallGoods && gift->goldMallGood       ? gift->goldMallGood->good_id
                      : gift->goods() == PopGoods::DiscountGoods && gift->discountGood ? gift->discountGood->good_id
                                                                                       : -1;
    const int level = gift->goldMallGood   ? gift->goldMallGood->level
                      : gift->discountGood ? gift->discountGood->level
                                           : 0;
    const GoodAttr* item = qvData->dicItem.find(index);
    widgets::Widget* buy = ui::require(pane, "btn_gouMai");
    if (gift->goods() == PopGoods::Pack || !item) {
        // A pack of its own, or goods that its kind does not name: its own description, and no goods lines.
        setInfoPage(pane, kPackPage, false);
        write(pane, "view_zhuangBeiZiLiao/view_text/text_miaoShu", gift->info);
    } else {
        HistoryGood good(index, level);
        setInfoPage(pane, kGoodsPages, true);
        writeGoodsLines(pane, good);
        write(pane, "view_zhuangBeiZiLiao/view_text/text_miaoShu", item->info);
        // The item's picture is used only when the offer has none of its own on disk.
        if (!exists(picture)) picture = itemPath(item);
        if (item->ueid == kBoxOfItems) {
            setPage(pane, "ctrl_giftDetail", 1);
            // The id is copied because the local goods object is gone by the time of the tap.
            bindSilentClick(ui::require(pane, "btn_giftDetail"), [id = good.GetGoodID()] {
                playClickSound();
                CommonPopScreen::getInstance()->updateGiftDetail(id);
            });
        }
    }
    if (!exists(picture)) picture = kGiftPicture;
    ui::require<ui::Loader>(pane, "load_tuPian")->setURL(loadMissedItemImgPath(picture));
    setPage(buy, "ctrl_money", kYuanbao);
    write(buy, "text_jiaGe1", std::to_string(gift->price));
    const bool sold = gift->goods() == PopGoods::Pack || item;
    buy->setTouchable(sold);
    buy->setEnabled(sold);
    bindSilentClick(buy, [this, gift, buy] {
        // Turned off before the check, so that a second tap cannot start another purchase while
        // the answer is awaited. The last callback turns it on again; yuanbaoBuy is handed the
        // button too.
        buy->setTouchable(false);
        checkUserPopGiftCount(
            gift->giftId, 1, [this, gift, buy] { yuanbaoBuy(gift, buy, true); }, [buy] { buy->setTouchable(true); });
    });
}

// Tries the offer's own picture, then the pay gift row's, then the item's for charge goods or the
// purchase limit row's under "Custom/". A pay gift row that names a picture ends the search even
// when that file is missing. The result may be empty or name no file, so callers check it.
std::string PopGiftImpl::getRMBGiftImgPath(const PopGiftData& gift) const {
    std::string path = isPlainName(gift.imgGift) ? gift.imgGift : "";
    if (!gift.chargeGood) return path;
    const QvGoodItem& goods = *gift.chargeGood;
    const PurchaseLimitGift* limited = nullptr;
    // Needed only for the other kinds, since charge goods return before it is used. The first
    // matching row wins.
    if (gift.goods() != PopGoods::ChargeGoods)
        for (const PurchaseLimitGift& row : qvData->goodChargeLimit)
            if (row.id == goods.id && !limited) limited = &row;
    if (exists(path)) return path;
    if (const NewPayGift* pack = qvData->payGifts.row(goods.id); pack && !pack->imgName.empty())
        return isPlainName(pack->imgName) && exists(pack->imgName) ? pack->imgName : path;
    if (gift.goods() == PopGoods::ChargeGoods) return itemPath(qvData->dicItem.find(goods.goodIndex));
    if (limited && !limited->image_name.empty() && isPlainName(limited->image_name))
        return "Custom/" + limited->image_name;
    return path;
}

void PopGiftImpl::loadBoxRMBGiftDetail(const PopGiftPtr& gift) {
    ui::Object* pane = ui::require(boxView_.get(), "view_giftBox/view_gouMai");
    pane->setVisible(true);
    std::string picture = isPlainName(gift->imgGift) ? gift->imgGift : "";
    write(pane, "text_shangPinMing", gift->giftName);
    write(pane, "view_zhuangBeiZiLiao/view_text/text_miaoShu", gift->info);
    setPage(pane, "ctrl_giftDetail", 0);
    widgets::Widget* contents = ui::require(pane, "btn_giftDetail");
    if (gift->goods() == PopGoods::Pack) {
        setInfoPage(pane, kPackPage, false);
        // A pack with a single reward gets no button for its contents.
        if (gift->rewardList.size() >= 2) {
            setPage(pane, "ctrl_giftDetail", 1);
            bindSilentClick(contents, [gift] {
                playClickSound();
                std::vector<CollectResult> goods;
                for (const auto& [id, count] : gift->rewardList) goods.push_back({id, count});
                CommonPopScreen::getInstance()->updateGiftDetail(goods);
            });
        }
    } else if (gift->chargeGood) {
        picture = getRMBGiftImgPath(*gift);
        // Charge goods name their item directly. The other kinds take it from the first purchase
        // limit row with the same id, and fall back to goodIndex without one. The lambda runs on
        // the spot, so capturing by reference is fine.
        const int index = gift->goods() == PopGoods::ChargeGoods ? gift->chargeGood->goodIndex : [&] {
            const PurchaseLimitGift* row = nullptr;
            for (const PurchaseLimitGift& limited : qvData->goodChargeLimit)
                if (limited.id == gift->chargeGood->id && !row) row = &limited;
            return row ? row->good_id : gift->chargeGood->goodIndex;
        }();
        const GoodAttr* item = qvData->dicItem.find(index);
        const NewPayGift* pack = qvData->payGifts.row(gift->chargeGood->id);
        // A pay gift row comes before the item: where there is one, the card lists its rewards and
        // shows no goods lines.
        if (!pack && item) {
            HistoryGood good(index, 0);
            if (item->ueid == kPlainBox) {
                setInfoPage(pane, kPackPage, false);
            } else {
                setInfoPage(pane, kGoodsPages, true);
                writeGoodsLines(pane, good);
                if (!ui::require(pane, "view_shuXing/n2")->getText().empty())
                    write(pane, "view_shuXing/n1", LL("shuxing"));
            }
            write(pane, "view_zhuangBeiZiLiao/view_text/text_miaoShu", item->info);
            if (item->ueid == kBoxOfItems) {
                setPage(pane, "ctrl_giftDetail", 1);
                bindSilentClick(contents, [id = good.GetGoodID()] {
                    playClickSound();
                    CommonPopScreen::getInstance()->updateGiftDetail(id);
                });
            }
        } else if (pack) {
            setInfoPage(pane, kPackPage, false);
            setPage(pane, "ctrl_giftDetail", 1);
            // Keeps only the id and looks the row up on the tap, so the rewards are those of that
            // moment; without a row the list is empty.
            bindSilentClick(contents, [goldId = gift->goldId] {
                playClickSound();
                std::vector<CollectResult> goods;
                if (const NewPayGift* gifts = qvData->payGifts.row(goldId))
                    for (const NewPayGiftGood& reward : gifts->rewardList) goods.push_back({reward.gid, reward.num});
                CommonPopScreen::getInstance()->updateGiftDetail(goods);
            });
        }
    } else {
        // Money goods that its kind does not name: its own description, and no goods lines.
        setInfoPage(pane, kPackPage, false);
    }
    if (!exists(picture)) picture = kGiftPicture;
    ui::require<ui::Loader>(pane, "load_tuPian")->setURL(loadMissedItemImgPath(picture));
    widgets::Widget* buy = ui::require(pane, "btn_gouMai");
    setPage(buy, "ctrl_money", kMoney);
    write(buy, "text_jiaGe", std::to_string(gift->price));
    // Anything but a pack needs its goods in the payment catalogue, or the button is turned off.
    const bool sold = gift->goods() == PopGoods::Pack || gift->chargeGood.has_value();
    buy->setTouchable(sold);
    buy->setEnabled(sold);
    bindSilentClick(buy, [this, gift, buy] {
        // Off during the check, as for yuanbao; moneyBuyFromBox turns it on again on each of its
        // paths.
        buy->setTouchable(false);
        checkUserPopGiftCount(
            gift->giftId, 1, [this, gift, buy] { moneyBuyFromBox(gift, buy); }, [buy] { buy->setTouchable(true); });
    });
}

void PopGiftImpl::moneyBuyFromBox(const PopGiftPtr& gift, widgets::Widget* button) {
    playClickSound();
    // Logged before the checks, so a tap that leads to no payment is recorded too.
    uploadClickLog(*gift);
    if (gift->chargeGood) {
        curGift = gift;
        // An offer may run out while its card is open. The player is then told, the box is
        // refreshed and no payment starts.
        if (!checkPopGiftCanBuyTime(*gift)) {
            GlobalPrompt::showGlobalPrompt(LL("libaochaoshi"));
            refreshPopGiftBox();
            button->setTouchable(true);
            return;
        }
        startPay(*gift->chargeGood, gift->price);
    } else {
        GlobalPrompt::showGlobalPrompt(LL("shujuyichang"));
    }
    button->setTouchable(true);
}

// Stops the countdown in either case, but takes the box down only when the player closes it;
// otherwise the view stays for show to bring back.
void PopGiftImpl::closeBoxGiftView(bool byPlayer) {
    stopCountDown();
    if (!byPlayer || !boxView_ || !boxRoot_) return;
    // Cleared first, so that a refresh still under way finds the box closed and draws nothing.
    boxShowing = false;
    countdownTexts.clear();
    boxRoot_->removeFromParent();
    boxRoot_ = nullptr;
    boxView_ = nullptr;
    // Pointed into the view that was just dropped, so it must not outlast it.
    selectedCell = nullptr;
}

// Hides or shows a box that is already built and does not build one; without a view it can only
// stop the countdown.
void PopGiftImpl::show(bool visible) {
    if (!visible) stopCountDown();
    if (!boxView_) return;
    boxView_->setVisible(visible);
    // Set, like the view's visibility, before refreshPopGiftBox, which returns at once unless both
    // are on.
    boxShowing = visible;
    if (visible)
        refreshPopGiftBox();
    else
        buyLogId.clear();
}
