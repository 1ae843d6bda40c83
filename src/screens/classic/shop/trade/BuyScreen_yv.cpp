/*
 * Fills the two lists with the stage's goods and turns a tap on a row into a purchase. The base
 * class calls the fillers on an emptied list, when a page is shown and again after a deal.
 * Equipment is bought piece by piece after a question inside the screen, supplies by a number
 * asked for in a shared dialog. Both ways check the money first, buy through the shop rules,
 * rebuild the list and record the purchase.
 */
#include "screens/classic/shop/trade/BuyScreen_yv.h"

#include "app/Sounds.h"
#include "data/ChessData.h"
#include "platform/widgets/Widgets.h"
#include "screens/classic/shop/Questions.h"
#include "screens/classic/shop/ShopRules.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "ui/common/ComformSelectController.h"
#include "ui/common/goods/GoodsTexts.h"

using widgets::require;
using widgets::Widget;

namespace {

constexpr const char* kRowLayout = "ty_MaiChu_2.csb";

// Reports the total paid, not the unit price: 3 pieces at 200 give a count of 3 and a sum of 600.
void recordPurchase(const GoodAttr& item, int count) {
    constexpr int kShoppingTask = 8;
    qvData->saveTaskProgressByType(kShoppingTask, item.good_id, count, count * shop::buyPrice(item), true);
}

}  // namespace

void BuyScreen_yv::GenerateArmorList() {
    const engine::Ref<Widget> model = loadRow(kRowLayout);
    for (int id : shop::listedEquipment()) {
        const GoodAttr& item = qvData->dicItem[id];
        // The tap keeps a reference into the item table, so the entry must stay in place as long
        // as the row does. The hold owns its piece, and is mutable because showDetail() takes a
        // non-const reference.
        Widget* row = addRow(
            armorList, *model, [this, &item] { offerEquipment(item); },
            [this, shown = shop::freshPiece(item)]() mutable { showDetail(shown); });
        Widget* icon = require<Widget>(row, "Image_icon");
        icon->setPicture(goodsTexts::itemPicture(item));
        // Grey is only a look: the row still takes taps, and offerEquipment() then says that the
        // money is short.
        icon->setGrayed(!shop::canAfford(item));

        HistoryGood sample(id);
        setCell(row, "Text_icon_name", sample.GetGoodsName(1));
        setCell(row, "Text_kucun", std::to_string(shop::stockOf(id)));
        setCell(row, "Text_jiage", sample.GetGoodsPrice());
        setCell(row, "Text_leixing", sample.GetAttributeInfo());
        setCell(row, "Text_xiaoguo", item.GetSeidInfo(sample.GetRealLevel()));
        setCell(row, "Text_shuxing", sample.GetEffectInfo());
    }
}

void BuyScreen_yv::GenerateSupplyList() {
    const engine::Ref<Widget> model = loadRow(kRowLayout);
    for (int id : shop::stageSupplies()) {
        const GoodAttr& item = qvData->dicItem[id];
        Widget* row = addSupplyRow(*model, item, shop::buyPrice(item), [this, &item] { offerSupply(item); });
        require<Widget>(row, "Image_icon")->setGrayed(!shop::canAfford(item));
    }
}

void BuyScreen_yv::offerEquipment(const GoodAttr& item) {
    if (!shop::canAfford(item)) return shop::sayTooLittleMoney();
    ask(shop::buyQuestion(item), [this, &item] {
        if (!shop::buyForStoreRoom(item)) return;
        refresh(armorList);
        // The position can lie outside the army when it is empty.
        if (const auto army = history->armyActors(); armyPosition < std::ssize(army))
            army[armyPosition]->UpdataGoodEffect(1);
        playSound(shop::kBuySound);
        recordPurchase(item, 1);
    });
}

void BuyScreen_yv::offerSupply(const GoodAttr& item) {
    if (!shop::canAfford(item)) return shop::sayTooLittleMoney();
    dismissDialog = [] { ComformSelectController::getInstance()->popView(); };
    shop::askHowMany(item, lifetime.guard([this, &item](int count) {
        // A negative result ends the deal with nothing refreshed or recorded. Otherwise the number
        // returned is recorded, not the number asked for.
        const int bought = shop::buySupplies(item, count);
        if (bought < 0) return;
        refresh(supplyList);
        recordPurchase(item, bought);
    }));
}
