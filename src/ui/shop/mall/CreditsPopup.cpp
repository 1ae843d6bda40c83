/*
 * Fills and drives an exchange popup: the goods an exchange costs go into one paged list, the
 * goods it gives into another, and a counter sets how many times to exchange. fillPopup clones a
 * hidden model cell for each of the goods through a Pager, and bindCount then wires the closing,
 * counting and confirming buttons. The count lives in the caller's int, which the handlers change
 * through a pointer, so that int must outlive the popup's bindings. closePopup empties both lists,
 * which matters because fillPopup appends pages and doesn't clear old ones.
 */
#include "ui/shop/mall/CreditsPopup.h"

#include <string>
#include <utility>

#include "core/JsonAccess.h"
#include "core/TextUtils.h"
#include "data/GoldMallRow.h"
#include "platform/engine/base/Immortal.h"
#include "platform/widgets/Widgets.h"
#include "ui/activities/screen/CreditsGoods.h"
#include "ui/common/PanelBack.h"
#include "ui/common/ScreenTools.h"
#include "ui/shop/mall/CreditsRules.h"

namespace {

constexpr int kCellsInPage = 5;
/// Counts from here on are written in tens of thousands.
constexpr int kFirstShortenedCount = 100000;
constexpr engine::Color3B kShort{255, 0, 0};

std::string countText(int count) {
    return shortCountText(count, kFirstShortenedCount);
}

/// Where the cells of one list of goods go, a page of five at a time.
class Pager {
public:
    Pager(widgets::PageView* pages, const widgets::Widget* model, const credits::PopupLook& look)
        : pages_(pages), model_(model), look_(look) {
        const engine::Size cell = model->getContentSize();
        width_ = static_cast<int>(cell.width);
        height_ = static_cast<int>(cell.height);
    }

    widgets::Widget* add(const std::string& picture, const std::string& count) {
        // A new page starts for the first cell and whenever the current one holds five, so the
        // sixth goods opens page two.
        if (!page_ || page_->numChildren() > kCellsInPage - 1) {
            page_ = look_.newPage(width_ * kCellsInPage, height_);
            pages_->addPage(page_);
        }
        auto* cell = model_->clone<widgets::Widget>();
        // The model was hidden by fillPopup before cloning, so the clone is shown explicitly.
        cell->setVisible(true);
        // The cell isn't a child yet, so numChildren is its own slot: with cells 120 wide, the
        // third lands at x = 240. Adding it to the page first would shift every cell one slot
        // right.
        cell->setPosition({static_cast<float>(width_ * page_->numChildren()), 0});
        // Goods that no table names show no picture.
        if (!picture.empty()) widgets::require<widgets::Widget>(cell, "Image_icon_1")->setPicture(picture);
        widgets::require<widgets::Text>(cell, "Text_1")->setText(count);
        page_->addChild(cell);
        return cell;
    }

private:
    widgets::PageView* pages_;
    const widgets::Widget* model_;
    // Held by reference, which works because a Pager lives no longer than the fillPopup call that
    // was given the look.
    const credits::PopupLook& look_;
    widgets::Widget* page_ = nullptr;
    int width_ = 0, height_ = 0;
};

widgets::PageView* pagesOf(widgets::Widget* popup, const char* name) {
    return widgets::require<widgets::PageView>(popup, name);
}

/// A button of the popup, with its pressed look and click sound.
void wire(widgets::Widget* popup, const char* name, std::function<void()> action) {
    auto* button = widgets::require<widgets::Button>(popup, name);
    givePressFeedback(button);
    bindClick(button, std::move(action));
}

}  // namespace

void credits::fillPopup(widgets::Widget* popup, const Json::Value& consume, const Json::Value& production,
                        const PopupLook& look) {
    popup->setVisible(true);
    auto* model = widgets::require<widgets::Widget>(popup, "Panel_2");
    model->setVisible(false);
    Pager costs(pagesOf(popup, "PageView_1"), model, look);
    for (const Json::Value& cost : consume) {
        const int id = js::getInt(cost, "id"), needed = js::getInt(cost, "num"), owned = held(id);
        widgets::Widget* cell =
            costs.add(credits_goods::specialPicture(id), countText(owned) + "/" + countText(needed));
        // Owning exactly the needed amount counts as enough; 3 held against 5 needed turns red.
        if (owned < needed) widgets::require<widgets::Text>(cell, "Text_1")->setColor(kShort);
        // The handler copies showGoods, since a tap can come after the caller's look is gone.
        bindSilentClick(cell, [show = look.showGoods, id] { show(id); });
    }
    Pager gains(pagesOf(popup, "PageView_2"), model, look);
    for (const Json::Value& gain : production) {
        const int id = js::getInt(gain, "id");
        bindSilentClick(gains.add(credits_goods::picture(id), "x" + countText(piecesOf(id, js::getInt(gain, "num")))),
                        [show = look.showGoods, id] { show(id); });
    }
    wire(popup, "Button1_pre", [popup] { turnPage(pagesOf(popup, "PageView_1"), -1); });
    wire(popup, "Button1_next", [popup] { turnPage(pagesOf(popup, "PageView_1"), 1); });
    wire(popup, "Button2_pre", [popup] { turnPage(pagesOf(popup, "PageView_2"), -1); });
    wire(popup, "Button2_next", [popup] { turnPage(pagesOf(popup, "PageView_2"), 1); });
}

void credits::turnPage(widgets::PageView* pages, int step) {
    // With three pages the indices are 0 to 2: a step on from 2 gives 3, which fails the range
    // check and leaves the page as it is.
    const int page = pages->getCurrentPageIndex() + step;
    if (page >= 0 && page < pages->numChildren()) pages->setCurrentPageIndex(page);
}

void credits::closePopup(widgets::Widget* popup) {
    pagesOf(popup, "PageView_1")->removeAllPages();
    pagesOf(popup, "PageView_2")->removeAllPages();
    popup->setVisible(false);
}

void credits::bindCount(widgets::Widget* popup, Count count) {
    wire(popup, "Button_close", [popup] { closePopup(popup); });
    wire(popup, "Button_qx", [popup] { closePopup(popup); });
    // Back closes it as its cancel does, on whichever screen shows it: one shows at a time.
    engine::immortal<PanelBack>().watch(popup, [popup] { closePopup(popup); });
    // Copied out of `count`, a parameter that ends with this call, while the handlers run later.
    int* times = count.times;
    const std::optional<int> most = count.most;
    wire(
        popup, "Button_jia", count.plus ? count.plus : [popup, times, most] { stepCount(popup, *times, 1, most); });
    wire(
        popup, "Button_jian", count.minus ? count.minus : [popup, times, most] { stepCount(popup, *times, -1, most); });
    // The button is optional in the layout, hence find and not require; without an upper bound it
    // is hidden.
    if (widgets::Widget* all = widgets::find(popup, "Button_1")) {
        all->setVisible(most.has_value());
        if (most)
            wire(popup, "Button_1", [popup, times, most] {
                *times = *most;
                showCount(popup, *times);
            });
    }
    wire(popup, "Button_qd", std::move(count.confirm));
    *times = 1;
    // Every binding starts again from 1, whatever the caller's int held before.
    showCount(popup, *times);
}

// Only the sign of `step` matters, as the count moves by one at a time. With `most` 5, a step up
// from 5 stays at 5, and a step down from 1 stays at 1.
void credits::stepCount(widgets::Widget* popup, int& times, int step, std::optional<int> most) {
    if (step > 0 && (!most || times < *most)) ++times;
    if (step < 0 && times > 1) --times;
    showCount(popup, times);
}

void credits::showCount(widgets::Widget* popup, int times) {
    widgets::require<widgets::Text>(popup, "Text_times")->setText(std::to_string(times));
}
