// The goods lists of the mall's pages: rows of three cells, each showing one goods and selecting it for the pane.
#include <fmt/format.h>

#include "app/Localization.h"
#include "app/Sounds.h"
#include "core/CheckedFormat.h"
#include "core/ImagePaths.h"
#include "data/ChessData.h"
#include "data/codes/GoldId.h"
#include "data/records/GoodAttr.h"
#include "data/records/ShopRecords.h"
#include "platform/ui/Ui.h"
#include "ui/common/RedDots.h"
#include "ui/shop/ShoppingMall.h"
#include "ui/shop/mall/ShopCommonUI.h"

namespace {

/// Pages of a cell's "ctrl_btnType".
enum CellButtons { kPrice = 0, kCollect = 1, kConditionsOnly = 2, kVipLocked = 3 };
/// Pages of "ctrl_moneyType" and "ctrl_leftNum".
enum CellMoney { kGold = 0, kMoney = 1, kCurrency = 2 };
// `kHeld` is the coin page's, with the entry's own number beside it. `kNoneLeft` marks discount
// goods whose `fNum` is -1, and `kAnyNumber` yuanbao goods without a purchase limit.
enum CellLeft { kLeftToBuy = 0, kHeld = 1, kNoneLeft = 2, kAnyNumber = 3 };

// A missing owner or controller is passed over, so the row code can run on cell layouts that lack
// some of the controllers.
void turn(ui::Component* owner, std::string_view controller, int page) {
    if (ui::Controller* found = owner ? owner->getController(controller) : nullptr) found->setSelectedIndex(page);
}

// Gives 0 when the owner or controller is missing. Callers compare the count with a page number to
// learn whether the layout has that page before turning to it.
int pages(const ui::Component* owner, std::string_view controller) {
    const ui::Controller* found = owner ? owner->getController(controller) : nullptr;
    return found ? found->getPageCount() : 0;
}

// An id that the item table lacks gives an empty path, which ends as the default picture.
std::string itemPicture(int itemId) {
    const GoodAttr* item = qvData->dicItem.find(itemId);
    return ShopCommonUI::loadDefaultItemImg(item ? fmt::format("Items/{}.png", item->image_id) : std::string());
}

}  // namespace

// Entries are numbered across the rows: row 2, column 1 is entry 2 * 3 + 1 = 7. With 8 entries,
// that is the last cell shown and column 2 (entry 8) is hidden. `valid`, `fields` and `pane` run
// while drawing, but `pane` is also kept for later clicks.
void ShopCommonUI::drawRow(int row, ui::Object* rowObject, int count, const std::function<bool(int)>& valid,
                           const std::function<void(int, ui::Component*)>& fields, const std::function<void(int)>& pane,
                           bool snapsBack) {
    auto* cells = ui::require<ui::List>(rowObject, "list_shangPins");
    for (int column = 0; column < kCellsInRow && column < cells->numChildren(); ++column) {
        auto* cell = cells->getChildAt<ui::Component>(column);
        const int index = row * kCellsInRow + column;
        // With no entries there is nothing to describe, so the detail pane goes too; the cells are
        // then hidden by the next test.
        if (count == 0) showGouMaiUI(false);
        // The range test must come first, because the `valid` callbacks index their list without
        // checking.
        if (index >= count || !valid(index)) {
            cell->setVisible(false);
            continue;
        }
        // Done before `selected` is worked out, so the reset counts for this very cell. With row
        // 1, column 2 selected (entry 5), drawing entry 0 moves the selection to entry 0, which is
        // then highlighted and shown in the pane.
        if (snapsBack && selectedRow >= 0 && selectedRow * kCellsInRow + selectedColumn > index)
            selectedRow = selectedColumn = 0;
        const bool selected = row == selectedRow && column == selectedColumn;
        turn(cell, "button", selected ? 1 : 0);
        // Drawing the selected cell also refills the pane, so a refreshed list brings the pane up
        // to date without a click. The cell is remembered so that a later click can turn its
        // highlight off.
        if (selected) {
            selectedCell = cell;
            pane(index);
        }
        fields(index, cell);
        // A cell may be drawn again for other entries. The listener is removed by its tag first,
        // or a click would also run the handler of the earlier entry.
        cell->removeClickListener(this);
        // The position and callbacks are captured by value, since the arguments of `drawRow` are
        // gone when the click comes. The index is therefore the one of the last drawing, and the
        // pane callbacks check it against the list again.
        cell->addClickListener(
            [this, cell, row, column, index, pane](ui::Event&) {
                playClickSound();
                selectedRow = row;
                selectedColumn = column;
                // The old highlight is turned off before `selectedCell` is overwritten; afterwards
                // the old cell could no longer be reached from here.
                if (selectedCell && selectedCell != cell) turn(selectedCell, "button", 0);
                selectedCell = cell;
                turn(cell, "button", 1);
                pane(index);
            },
            this);
        cell->setVisible(true);
    }
}

void ShopCommonUI::loadGoldMallGoodsList(int row, ui::Object* rowObject) {
    const int count = static_cast<int>(goodsList.size());
    // An entry needs its mall record. Goods with an id below `kGold` must have an item record as
    // well, while ids from `kGold` up are shown without one.
    const auto valid = [this](int index) {
        const MallGood& good = goodsList[index];
        return good.mall && !(good.mall->gold_id < GoldId::kGold && !good.attr);
    };
    const auto fields = [this](int index, ui::Component* cell) {
        const MallGood& good = goodsList[index];
        const GoldMall& record = *good.mall;
        turn(cell, "ctrl_special", good.attr && good.attr->item_effect != 0 ? 1 : 0);
        cell->getChild("load_tuPian")->setIcon(loadDefaultItemImg(qvData->getGoodImgPathByGoldID(record.gold_id)));
        cell->getChild("text_shangPinMing")->setText(record.name);
        // Goods waiting to be received come before the VIP lock and the price, so what was already
        // bought can be collected whatever the player's level is now.
        if (good.num >= 1) {
            turn(cell, "ctrl_btnType", kCollect);
            RedDots::getInstance()->setRedDot(cell, 1, 0);
        } else if (qvData->vipLv < good.vipOpen && pages(cell, "ctrl_btnType") > kVipLocked) {
            turn(cell, "ctrl_btnType", kVipLocked);
            cell->getChild("btn_lock")->setText(checkedFormat(LL("vipdjiesuo"), record.vip_open));
        } else {
            RedDots::getInstance()->removeRedDot(cell);
            if (record.promotion == 1) {
                turn(cell, "ctrl_btnType", kPrice);
                ShoppingMall* mall = ShoppingMall::current();
                const int currency = mall ? mall->getCurShopCostCurrencyId() : ShoppingMall::kGoldCurrency;
                // The other currency's icon needs a third page in the cell's controller; a layout
                // with two pages keeps the yuanbao icon. With no mall open the currency counts as
                // yuanbao.
                const bool other = pages(cell, "ctrl_moneyType") > 2 && currency != ShoppingMall::kGoldCurrency;
                turn(cell, "ctrl_moneyType", other ? kCurrency : kGold);
                if (other)
                    cell->getChild("load_img")
                        ->setIcon(loadMissedItemImgPath(qvData->getGoodImgPathByGoldID(currency)));
                cell->getChild("text_jiaGe")->setText(std::to_string(record.price));
                // Goods without a limit count nothing down.
                const int left = getGoldMallGoodCanBuyTimes(record);
                turn(cell, "ctrl_leftNum", left == kNoLimit ? kAnyNumber : kLeftToBuy);
                cell->getChild("text_leftBuyTimes")->setText(std::to_string(left));
            } else if (record.promotion == 0) {
                turn(cell, "ctrl_btnType", kConditionsOnly);
            }
        }
        // Page 0 serves goods without a purchase count and refresh values that have no page. With
        // 4 pages, a refresh of 2 turns to page 2 and a refresh of 4 falls back to 0.
        if (pages(cell, "ctrl_refreshTime") > 0)
            turn(cell, "ctrl_refreshTime",
                 record.buy_times < 1 || record.refresh >= pages(cell, "ctrl_refreshTime") ? 0 : record.refresh);
    };
    drawRow(
        row, rowObject, count, valid, fields,
        [this](int index) {
            // The list may have become shorter since the row was drawn, so the index kept by the
            // click is checked here.
            if (index < std::ssize(goodsList)) loadGoldMallLeftInfo(goodsList[index]);
        },
        false);
}

void ShopCommonUI::loadCoppersMallGoodsList(int row, ui::Object* rowObject) {
    // The sell list counts a tool as the bag holds it, and a piece of equipment one at a time.
    const bool selling = isSellMode;
    const auto fields = [this, selling](int index, ui::Component* cell) {
        const MallGood& good = goodsList[index];
        cell->getChild("load_tuPian")->setIcon(itemPicture(good.good.GetGoodID()));
        turn(cell, "ctrl_moneyType", kMoney);
        cell->getChild("text_shangPinMing")->setText(good.good.GetGoodsName(1));
        turn(cell, "ctrl_btnType", kPrice);
        setCoppersPrice(cell->getChild("text_jiaGe"), good.coppersPrice);
        turn(cell, "ctrl_leftNum", kHeld);
        // For equipment on the sell list `num` is the piece's place in the bag, not an amount, as
        // `sellEquipment` shows; hence the fixed "1".
        cell->getChild("text_leftNum")->setText(!selling || isToolList ? std::to_string(good.num) : "1");
    };
    drawRow(
        row, rowObject, static_cast<int>(goodsList.size()), [](int) { return true; }, fields,
        [this, selling](int index) {
            // `selling` is the mode at the time of drawing, so a click trades the way the row was
            // drawn even if `isSellMode` has changed since.
            if (index < std::ssize(goodsList)) loadCoppersMallLeftInfo(goodsList[index], selling ? 1 : 0);
        },
        !selling);
}

void ShopCommonUI::loadDiscountMallGoodsList(int row, ui::Object* rowObject) {
    const auto fields = [this](int index, ui::Component* cell) {
        // The dereference relies on the `valid` callback below, which turns null records away
        // before `fields` runs.
        const DiscountShopMall& record = *discountGoodsList[index];
        cell->getChild("load_tuPian")->setIcon(itemPicture(record.good_id));
        // A name of "---" stands for none and is shown blank.
        cell->getChild("text_shangPinMing")->setText(record.name == "---" ? std::string() : record.name);
        turn(cell, "ctrl_moneyType", kGold);
        turn(cell, "ctrl_btnType", kPrice);
        cell->getChild("text_jiaGe")->setText(std::to_string(record.discountCost));
        // -1 is a mark and not a number, so it gets its own page and is never printed; a count of
        // 0 is printed as it is.
        turn(cell, "ctrl_leftNum", record.fNum == -1 ? kNoneLeft : kLeftToBuy);
        if (record.fNum != -1) cell->getChild("text_leftBuyTimes")->setText(std::to_string(record.fNum));
    };
    drawRow(
        row, rowObject, static_cast<int>(discountGoodsList.size()),
        [this](int index) { return discountGoodsList[index] != nullptr; }, fields,
        [this](int index) {
            if (index < std::ssize(discountGoodsList)) loadDiscountMallLeftInfo(discountGoodsList[index]);
        },
        false);
}
