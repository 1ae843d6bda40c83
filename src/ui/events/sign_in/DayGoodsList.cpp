/*
 * Rebuilds a popup's goods list from one day's award, cloning the template into a row for whatever
 * `describeGoods` can name. The kind of goods picks the row's click: an item opens its own detail,
 * while the other kinds share one tip widget that is filled anew at each tap.
 */
#include "ui/events/sign_in/DayGoodsList.h"

#include "core/ImagePaths.h"
#include "core/JsonAccess.h"
#include "platform/widgets/Widgets.h"
#include "state/HistoryGood.h"
#include "ui/common/ScreenTools.h"
#include "ui/events/sign_in/SignInClaim.h"

namespace sign_in {
namespace {

void showTip(engine::Node* owner, widgets::Widget* tip, const GoodsShown& goods) {
    // Closing detaches the tip, so it is added again here; a tap while it still hangs on a parent
    // just refills it. Something other than that parent has to keep it alive between showings.
    if (!tip->getParent()) owner->addChild(tip);
    tip->setVisible(true);
    widgets::require(tip, "Image_icon")->setIcon(loadMissedItemImgPath(goods.icon));
    widgets::require(tip, "Text_icon_name")->setText(goods.name);
    widgets::require(tip, "ListView_1/Text_icon_name_0")->setText(goods.info);
    bindSilentClick(widgets::require(tip, "Panel_4"), [tip] { tip->removeFromParent(); });
}

}  // namespace

void listDayGoods(widgets::ListView* rows, widgets::Widget* rowTemplate, const Json::Value& award, engine::Node* owner,
                  widgets::Widget* tip) {
    rows->removeAllItems();
    rows->setScrollBarEnabled(true);
    for (const Json::Value& goods : js::getArray(award, "goods")) {
        const auto shown = describeGoods(js::getInt(goods, "gid"), js::getInt(goods, "num"));
        // Goods that no table knows get no row, so the list can be shorter than the award.
        if (!shown) continue;
        widgets::Widget* row = rowTemplate->clone<widgets::Widget>();
        widgets::require(row, "icon")->setIcon(loadMissedItemImgPath(shown->icon));
        widgets::require(row, "name")->setText(shown->name);
        widgets::require(row, "info")->setText(shown->info);
        widgets::require(row, "num")->setText(shown->count);
        // Row 0 is a real item; only a negative row means another kind.
        if (const int itemRow = shown->itemRow; itemRow >= 0)
            bindClick(row, [owner, itemRow] {
                HistoryGood good(itemRow, 0);
                good.WeaponDetail(owner, nullptr, false, "", "");
            });
        else
            bindClick(row, [owner, tip, goods = *shown] { showTip(owner, tip, goods); });
        rows->pushBackCustomItem(row);
    }
}

}  // namespace sign_in
