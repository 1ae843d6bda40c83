/*
 * Lists what the player can sell and sells it once a question is confirmed. Tapping a column
 * header changes `order` and refills the equipment list, which is built anew from history each
 * time. Equipment asks through a popup inside the screen, supplies through a shared dialog that
 * has to be dismissed when the screen closes. After either answer the list is refreshed, so that
 * no row outlives what it stands for.
 */
#include "screens/classic/shop/trade/SellScreen_yv.h"

#include <fmt/format.h>

#include "app/Sounds.h"
#include "data/ChessData.h"
#include "platform/widgets/Widgets.h"
#include "screens/classic/shop/Questions.h"
#include "state/History.h"
#include "state/HistoryGood.h"
#include "ui/common/ComformScreenController.h"
#include "ui/common/GlobalPrompt.h"

using widgets::require;
using widgets::Widget;

namespace {

// Ties a header that takes taps to the arrow that marks it and the order it chooses. Binding and
// arrow display both loop over the table below, so each entry needs both parts in the layout.
struct SortHeader {
    const char* name;
    const char* arrow;
    shop::Order order;
};

constexpr SortHeader kSortHeaders[] = {
    {"Image_name", "Image_jt", shop::Order::Name},
    {"Image_property", "Image_jt_1", shop::Order::Property},
    {"Image_type", "Image_jt_2", shop::Order::Type},
    {"Image_price", "Image_jt_3", shop::Order::Price},
};

}  // namespace

void SellScreen_yv::initcsbFiles() {
    TradeScreen_yv::initcsbFiles();
    // This runs at each opening, before the first fill, so a sort order does not survive closing
    // the screen.
    setOrder(std::nullopt);
    for (const SortHeader& header : kSortHeaders) {
        bindSilentClick(part(header.name), [this, chosen = header.order] {
            // A second tap on the same header drops the order: Price, then Price again, gives the
            // store room's own sequence. The order must be set before the refill, which reads it.
            setOrder(order == chosen ? std::nullopt : std::optional(chosen));
            refill(armorList);
        });
    }
}

void SellScreen_yv::setOrder(std::optional<shop::Order> chosen) {
    order = chosen;
    // An empty optional equals no order, so without one all the arrows are hidden.
    for (const SortHeader& header : kSortHeaders) part(header.arrow)->setVisible(order == header.order);
}

void SellScreen_yv::GenerateArmorList() {
    std::vector<HistoryGood*> pieces;
    // The pointers are borrowed from history, so rows must be rebuilt once a piece may have left
    // the store room.
    for (const auto& piece : history->goods)
        if (shop::canSell(*piece) && piece->getGoodAttr()->price != shop::kPricelessPrice)
            pieces.push_back(piece.get());
    if (order) shop::sortPieces(pieces, *order);
    const engine::Ref<Widget> model = loadRow("ty_MaiChu_1.csb");
    for (HistoryGood* piece : pieces) addPieceRow(*model, piece);
}

void SellScreen_yv::addPieceRow(const Widget& model, HistoryGood* piece) {
    const GoodAttr& item = *piece->getGoodAttr();
    // The question is worded when the row is built, not when it is tapped.
    const auto offer = [this, piece, question = shop::sellQuestion(*piece)] {
        ask(question, [this, piece] { CLICK_THE_COMFORM_BUTTON(piece); });
    };
    Widget* row = addRow(armorList, model, offer, [this, piece] { showDetail(*piece); });
    // Two pieces of the same good get the same name, so it does not single out a row.
    row->setName(std::to_string(item.good_id));

    Widget* icon = require<Widget>(row, "Image_icon");
    icon->setPicture(pictureOf(*piece));
    if (piece->hasCustomColor) icon->setColor({piece->getR(), piece->getG(), piece->getB()});
    setCell(row, "Text_icon_name", piece->hasCustomName ? piece->customName : item.name);
    setCell(row, "Text_leixing", piece->GetAttributeInfo());
    setCell(row, "Text_shuxing", piece->GetEffectInfo());
    setCell(row, "Text_xiaoguo", item.GetSeidInfo(piece->GetRealLevel()));
    setCell(row, "Text_icon_dengji", fmt::format("Lv.{}", piece->GetRealLevel()));
    require<Widget>(row, "Text_icon_dengji")->setVisible(!item.isAssist());
    setCell(row, "Text_jiage", std::to_string(shop::listedSellPrice(*piece)));
}

// The notice and the sale are handled independently, and the list is refreshed even when nothing
// was sold. `piece` is not read after sellPiece().
void SellScreen_yv::CLICK_THE_COMFORM_BUTTON(const HistoryGood* piece) {
    const shop::Sale sale = shop::sellPiece(piece);
    if (!sale.materialNotice.empty()) GlobalPrompt::showGlobalPrompt(sale.materialNotice);
    if (sale.sold) playSound(shop::kSellSound);
    refresh(armorList);
}

void SellScreen_yv::GenerateSupplyList() {
    const engine::Ref<Widget> model = loadRow("ty_MaiChu_2.csb");
    for (const auto& [id, count] : history->getConsumeGoodList()) {
        // An id missing from the item table or a count of 0 gets no row, so a supply that is used
        // up disappears at the next refresh.
        const GoodAttr* item = qvData->dicItem.find(id);
        if (count > 0 && item && shop::canSellSupply(*item))
            addSupplyRow(*model, *item, shop::supplySellPrice(*item), [this, item] { onSupplyItemTouch(*item); });
    }
}

void SellScreen_yv::onSupplyItemTouch(const GoodAttr& item) {
    const std::string question = shop::supplySellQuestion(item);
    // The dialog is shared and may show another question by the time this screen closes. Comparing
    // the text keeps it from hiding a question that is not its own.
    dismissDialog = [question] {
        ComformScreenController* dialog = ComformScreenController::getInstance();
        if (dialog->isShown() && dialog->getMessage() == question) dialog->show(false);
    };
    shop::confirm(question, lifetime.guard([this, &item] {
        shop::sellSupply(item);
        refresh(supplyList);
    }));
}
