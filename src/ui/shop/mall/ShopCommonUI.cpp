// The shared goods pane of the mall's pages: binding a page, its virtual list of goods rows, the quantity slider with
// its minus and plus buttons, and the short texts that the panes show.
#include "ui/shop/mall/ShopCommonUI.h"

#include <cmath>

#include "app/Localization.h"
#include "core/ImagePaths.h"
#include "core/TextUtils.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/records/ShopRecords.h"
#include "pay/QvAccountBuy.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/ui/Ui.h"
#include "platform/widgets/LoadingBar.h"
#include "ui/common/CountButtons.h"
#include "ui/shop/ShoppingMall.h"

namespace {

// Even an empty list is given two rows, so row renderers meet cells that have no goods.
constexpr int kMinRows = 2;
/// Classes listed by `getBuDuiStr`, and the column width that pads them.
constexpr int kMostClasses = 13, kClassColumn = 11;
/// Heights of the tabs of the detail pane, with and without the quantity row.
constexpr float kTabWithSlider = 290, kTabWithoutSlider = 350;
/// Heights of the attribute tab's frame, with and without the extra lines.
constexpr float kAttributesTall = 350, kAttributesShort = 292;

// The tabs that share the pane's space with the quantity row; showSlider resizes them together.
constexpr const char* kPaneTabs[] = {"view_shuXing", "view_zhuangBeiZiLiao", "view_zhuangBeiBuDui"};

// A missing owner or controller is passed over, so panes that lack one can share the same calls.
void turn(ui::Component* owner, std::string_view controller, int page) {
    if (ui::Controller* found = owner ? owner->getController(controller) : nullptr) found->setSelectedIndex(page);
}

}  // namespace

// Binds this object to one page. The list must be found before setListVirtual uses it. A page may
// lack the buy pane, and then the slider and the attribute lines are not bound.
void ShopCommonUI::loadCommonResource(ui::Component* page, int mallType) {
    if (mallType == kGoldMall)
        if (ShoppingMall* mall = ShoppingMall::current()) goodsList = mall->getMallGoodList(kGoldMall);
    selectedRow = selectedColumn = 0;
    selectedCell = nullptr;
    page_ = page;
    viewShopCommon = ui::require<ui::Component>(page, "view_shopCommon");
    viewGouMai = viewShopCommon->getChild<ui::Component>("view_gouMai");
    listShangPinList = ui::require<ui::List>(viewShopCommon, "list_shangPinList");
    if (viewGouMai) {
        slider = ui::require<widgets::Slider>(viewGouMai, "view_shuLiangTiaoZheng/slider_gouMaiShuLiang");
        auto* attributes = ui::require<ui::Component>(viewGouMai, "view_shuXing");
        // The extra lines and the frame's height go together: 350 with them, 292 without.
        const bool extraLines = modConst->OPEN_KMZ == 1;
        if (auto* line = attributes->getChild("n11")) {
            line->setVisible(extraLines);
            if (extraLines) line->setText(LL("kangmozhimaohao"));
        }
        if (auto* line = attributes->getChild("n12")) line->setVisible(extraLines);
        if (auto* frame = attributes->getChild("n0")) frame->setHeight(extraLines ? kAttributesTall : kAttributesShort);
    }
    setListVirtual(mallType);
}

// Ties the list to the renderer of its mall type. The renderer has to be in place before the
// number of rows is set, as that is when rows may be asked for. Another mall type leaves the
// renderer as it was.
void ShopCommonUI::setListVirtual(int mallType) {
    mallType_ = mallType;
    const auto bind = [this](void (ShopCommonUI::*renderer)(int, ui::Object*)) {
        listShangPinList->setItemRenderer(
            [this, renderer](int row, ui::Object* item) { (this->*renderer)(row, item); });
    };
    if (mallType == kGoldMall) bind(&ShopCommonUI::loadGoldMallGoodsList);
    if (mallType == kCoinMall) bind(&ShopCommonUI::loadCoppersMallGoodsList);
    if (mallType == kDiscountMall) bind(&ShopCommonUI::loadDiscountMallGoodsList);
    showGouMaiUI(false);
    listShangPinList->setVirtual();
    listShangPinList->setNumItems(kMinRows);
}

// Takes the number of goods and turns it into rows. The goods are fetched from the mall before the
// row count is set, so that redrawn rows find the new list. Without a reset, selection and scroll
// position stay. Before a page is bound it does nothing.
void ShopCommonUI::refreshVirtualList(int count, int mallType, bool reset) {
    if (!listShangPinList) return;
    if (reset) {
        resetSelectedArr();
        // Row 0 can be scrolled to only if the list has one.
        if (listShangPinList->getNumItems() > 0) listShangPinList->scrollToView(0);
    }
    if (ShoppingMall* mall = ShoppingMall::current()) {
        if (mallType == kDiscountMall)
            discountGoodsList = mall->getDiscountMallGoodList();
        else
            goodsList = mall->getMallGoodList(mallType);
    }
    // The pane may describe goods that the new list no longer holds, so it closes on each refresh.
    showGouMaiUI(false);
    listShangPinList->setNumItems(getVirListSize(count));
}

// Minus one matches no row or column. The cell pointer goes too, because a virtual list reuses its
// cells for other goods.
void ShopCommonUI::resetSelectedArr() {
    selectedRow = selectedColumn = -1;
    selectedCell = nullptr;
}

// Rounds up to whole rows, with kMinRows as the floor. If a row held 4 cells, 0 to 8 goods would
// give 2 rows and 9 would give 3.
int ShopCommonUI::getVirListSize(int count) {
    if (count < 2 * kCellsInRow) return kMinRows;
    return count / kCellsInRow + (count % kCellsInRow != 0 ? 1 : 0);
}

void ShopCommonUI::showGouMaiUI(bool visible) {
    if (viewGouMai) viewGouMai->setVisible(visible);
}

// The quantity row takes its room from the tabs, so they are 290 tall with it and 350 without.
// Note that ctrl_length runs the other way round from ctrl_showSlider: page 0 goes with the slider
// shown.
void ShopCommonUI::showSlider(bool shown) {
    if (!viewGouMai) return;
    turn(viewGouMai, "ctrl_showSlider", shown ? 1 : 0);
    for (const char* name : kPaneTabs) {
        auto* tab = viewGouMai->getChild<ui::Component>(name);
        if (!tab) continue;
        turn(tab, "ctrl_length", shown ? 0 : 1);
        tab->setHeight(shown ? kTabWithSlider : kTabWithoutSlider);
    }
}

// A limit of 5 gives a range of 1 to 5 starting at 1; a limit of 0 pins the slider at 0. The
// maximum is set first, or a minimum of 1 could stand above an old maximum of 0.
void ShopCommonUI::setSliderLimit(int limit) {
    slider->setMax(limit);
    slider->setMin(limit >= 1 ? 1 : 0);
    slider->setValue(limit >= 1 ? 1 : 0);
}

int ShopCommonUI::sliderCount() const {
    return static_cast<int>(slider->getValue());
}

// Needs the buy pane and its slider bound. The unit price is read when a button is pressed, not
// now, so it may be set later. The price text is rewritten only if the press moved the slider.
void ShopCommonUI::setMinusPlusBtn() {
    auto* row = ui::require<ui::Component>(viewGouMai, "view_shuLiangTiaoZheng");
    auto* price = ui::require<widgets::Widget>(viewGouMai, "btn_gouMai/text_jiaGe");
    bindCountButtons(
        slider, ui::require<widgets::Widget>(row, "btn_shuLiangJian"),
        ui::require<widgets::Widget>(row, "btn_shuLiangJia"),
        {.then = [this, price] { setCoppersPrice(price, static_cast<int>(slider->getValue() * unitPrice)); },
         .thenOnlyWhenMoved = true},
        [this](widgets::Widget* button, std::function<void()> action) {
            button->removeClickListener(this);
            button->addClickListener([action = std::move(action)](ui::Event&) { action(); }, this);
        });
}

void ShopCommonUI::setCoppersPrice(widgets::Widget* text, int amount) {
    if (text) text->setText(getResNum(amount));
}

std::string ShopCommonUI::getResNum(int amount) {
    return tenThousandsText(amount);
}

// Lists the classes that can use the item, kCellsInRow to a line and at most 13 in all. The result
// is empty when no class can.
std::string ShopCommonUI::getBuDuiStr(int itemIndex) {
    std::string text;
    int listed = 0;
    const int jobs = static_cast<int>(qvData->jobCanUseGood.size());
    for (const OccupationType& jobClass : qvData->dicJobClass) {
        const int job = jobClass.jobid;
        // Both the job and the item are checked against the table before it is indexed; a class
        // outside it is left out.
        if (job < 0 || job >= jobs || !qvData->jobCanUseGood[job].inRange(itemIndex)) continue;
        if (qvData->jobCanUseGood[job][itemIndex] == 0) continue;
        if (listed > kMostClasses - 1) break;
        ++listed;
        text += jobClass.name + LL("lei");
        // The last name of a line ends it; the others are padded to the column: a name of length 4
        // gets 7 spaces, and one of 11 or more gets none. The suffix is not part of the measured
        // length.
        if (listed % kCellsInRow == 0)
            text += "\n";
        else
            text.append(std::max(kClassColumn - getStringLength(jobClass.name), 0), ' ');
    }
    return text;
}

std::string ShopCommonUI::loadDefaultItemImg(const std::string& path) {
    return loadMissedItemImgPath(path);
}

// How many more can be bought now. A limit per cycle goes before rebuy: buy_times 5 with 3 paid in
// the cycle leaves 2. With rebuy 0 the goods can be bought once.
int ShopCommonUI::getGoldMallGoodCanBuyTimes(const GoldMall& record) {
    const QvAccountBuy& ledger = *qvData->accountBuy;
    if (record.buy_times >= 1)
        return std::max(record.buy_times - ledger.GetCurCyclePayTimes(record.object_id, record.refresh), 0);
    if (record.rebuy == 0) return ledger.GetPayTimes(record.gold_id) == 0 ? 1 : 0;
    // Read any positive value as no limit; negative ones count the purchases ever made.
    if (record.rebuy >= 1) return kNoLimit;
    // With rebuy -3 and one payment, 2 are left. The floor of 0 covers a ledger that holds more
    // payments than the limit.
    return std::max(-record.rebuy - ledger.GetPayTimes(record.gold_id), 0);
}
