// ActivityViewImplement: the two popups of the credits exchange tab. The detail shows what an exchange takes and
// gives; the exchange popup shows the same, takes a number of times and sends the exchange. Both page their goods five
// at a time.

#include "app/Sounds.h"
#include "core/JsonAccess.h"
#include "core/TextUtils.h"
#include "platform/widgets/Widgets.h"
#include "ui/activities/ActivityViewImplement.h"
#include "ui/activities/screen/CreditsGoods.h"
#include "ui/common/ScreenTools.h"

namespace {

constexpr int kCellsInPage = 5;
/// Counts from here on are written in tens of thousands.
constexpr int kFirstShortenedCount = 100000;
constexpr engine::Color3B kShort{255, 0, 0};
constexpr float kPressedZoom = -0.1f;

/// Where the cells of one list of goods go, a page of five at a time.
class Pager {
public:
    Pager(widgets::PageView* pages, const widgets::Widget* model) : pages_(pages), model_(model) {
        const engine::Size cell = model->getContentSize();
        width_ = static_cast<int>(cell.width);
        height_ = static_cast<int>(cell.height);
    }

    widgets::Widget* add(const std::string& picture, const std::string& count) {
        if (!page_ || page_->numChildren() > kCellsInPage - 1) {
            page_ = ActivityViewImplement::generateLayout(width_ * kCellsInPage, height_);
            pages_->addPage(page_);
        }
        auto* cell = model_->clone<widgets::Widget>();
        cell->setVisible(true);
        cell->setPosition({static_cast<float>(width_ * page_->numChildren()), 0});
        if (!picture.empty()) widgets::require<widgets::Widget>(cell, "Image_icon_1")->setPicture(picture);
        widgets::require<widgets::Text>(cell, "Text_1")->setText(count);
        page_->addChild(cell);
        return cell;
    }

private:
    widgets::PageView* pages_;
    const widgets::Widget* model_;
    widgets::Widget* page_ = nullptr;
    int width_ = 0, height_ = 0;
};

widgets::PageView* pagesOf(widgets::Widget* popup, const char* name) {
    return widgets::require<widgets::PageView>(popup, name);
}

/// A button of a popup, with the popups' pressed look and click sound.
void wire(widgets::Widget* popup, const char* name, std::function<void()> action) {
    auto* button = widgets::require<widgets::Button>(popup, name);
    button->setPressedActionEnabled(true);
    button->setZoomScale(kPressedZoom);
    bindClick(button, std::move(action));
}

}  // namespace

std::string ActivityViewImplement::showItemNum(int count) {
    return shortCountText(count, kFirstShortenedCount);
}

void ActivityViewImplement::showCreditsDetailNode(const Json::Value& consume, const Json::Value& production) {
    fillCreditsPopup(creditsDetailNode, consume, production);
    widgets::Widget* popup = creditsDetailNode;
    wire(popup, "Button_1", [this, popup] { closeCreditsPopup(popup); });
}

void ActivityViewImplement::showCreditsExchangeNode(const Json::Value& entry, int acID, int activityIndex) {
    fillCreditsPopup(creditsExchangeNode, js::getArray(entry, "consume"), js::getArray(entry, "production"));
    widgets::Widget* popup = creditsExchangeNode;
    wire(popup, "Button_close", [this, popup] { closeCreditsPopup(popup); });
    wire(popup, "Button_qx", [this, popup] { closeCreditsPopup(popup); });
    wire(popup, "Button_jia", [this] { onCreditsExchangeTimesPlusClick(); });
    wire(popup, "Button_jian", [this] { onCreditsExchangeTimesMinusClick(); });
    wire(popup, "Button_qd", [this] { onCreditsExchangeConfirmClick(); });

    creditsExchangeEntry = entry;
    creditsExchangeActId = acID;
    creditsExchangeActivityIndex = activityIndex;
    creditsExchangeCount = 1;
    widgets::require<widgets::Text>(popup, "Text_times")->setText(std::to_string(creditsExchangeCount));
}

void ActivityViewImplement::fillCreditsPopup(widgets::Widget* popup, const Json::Value& consume,
                                             const Json::Value& production) {
    popup->setVisible(true);
    auto* model = widgets::require<widgets::Widget>(popup, "Panel_2");
    model->setVisible(false);
    Pager costs(pagesOf(popup, "PageView_1"), model);
    for (const Json::Value& cost : consume) {
        const int id = js::getInt(cost, "id"), needed = js::getInt(cost, "num"), owned = numOfCreditsItem(id);
        widgets::Widget* cell =
            costs.add(credits_goods::specialPicture(id), showItemNum(owned) + "/" + showItemNum(needed));
        if (owned < needed) widgets::require<widgets::Text>(cell, "Text_1")->setColor(kShort);
        bindSilentClick(cell, [this, id] { showItemTip(id); });
    }
    Pager gains(pagesOf(popup, "PageView_2"), model);
    for (const Json::Value& gain : production) {
        const int id = js::getInt(gain, "id");
        bindSilentClick(gains.add(credits_goods::picture(id), "x" + showItemNum(js::getInt(gain, "num"))),
                        [this, id] { showItemTip(id); });
    }
    wire(popup, "Button1_pre", [popup] { turnCreditsPage(pagesOf(popup, "PageView_1"), -1); });
    wire(popup, "Button1_next", [popup] { turnCreditsPage(pagesOf(popup, "PageView_1"), 1); });
    wire(popup, "Button2_pre", [popup] { turnCreditsPage(pagesOf(popup, "PageView_2"), -1); });
    wire(popup, "Button2_next", [popup] { turnCreditsPage(pagesOf(popup, "PageView_2"), 1); });
}

void ActivityViewImplement::turnCreditsPage(widgets::PageView* pages, int step) {
    const int page = pages->getCurrentPageIndex() + step;
    if (page >= 0 && page < pages->numChildren()) pages->setCurrentPageIndex(page);
}

void ActivityViewImplement::closeCreditsPopup(widgets::Widget* popup) {
    pagesOf(popup, "PageView_1")->removeAllPages();
    pagesOf(popup, "PageView_2")->removeAllPages();
    popup->setVisible(false);
}

void ActivityViewImplement::onCreditsExchangeTimesPlusClick() {
    ++creditsExchangeCount;
    widgets::require<widgets::Text>(creditsExchangeNode, "Text_times")->setText(std::to_string(creditsExchangeCount));
}

void ActivityViewImplement::onCreditsExchangeTimesMinusClick() {
    if (creditsExchangeCount > 1) --creditsExchangeCount;
    widgets::require<widgets::Text>(creditsExchangeNode, "Text_times")->setText(std::to_string(creditsExchangeCount));
}

void ActivityViewImplement::onCreditsExchangeConfirmClick() {
    sendCreditsExchangeRequest(creditsExchangeEntry, creditsExchangeCount, creditsExchangeActId,
                               creditsExchangeActivityIndex);
}
