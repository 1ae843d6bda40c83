// The equipment screen's training page: free points and usable goods.
#include <fmt/format.h>

#include "app/Localization.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/codes/ItemKind.h"
#include "screens/classic/equipment/ArmorScreen_yv.h"
#include "screens/classic/equipment/BatchUsePopup.h"
#include "state/HistoryActor.h"
#include "ui/common/EmptyListNote.h"
#include "ui/common/ScreenTools.h"
#include "ui/common/goods/GoodsTexts.h"

namespace {

// Ties one ability value to its nodes in the layout: code fills in the names of the two buttons,
// so "xl" gives Button_xl_jia for plus and Button_xl_jian for minus, while label names the node
// that shows the number.
struct PointRow {
    AbilityPoints::Value value;
    const char* code;
    const char* label;

    std::string plus() const { return fmt::format("Button_{}_jia", code); }
    std::string minus() const { return fmt::format("Button_{}_jian", code); }
};
constexpr PointRow kPointRows[] = {
    {AbilityPoints::kHp, "xl", "Text_XueLiang"},
    {AbilityPoints::kPower, "gj", "Text_GongJi"},
    {AbilityPoints::kIntelligence, "zl", "Text_JingShen"},
    {AbilityPoints::kDefence, "ts", "Text_TongShuai"},
    {AbilityPoints::kMp, "fl", "Text_FuZhong"},
    {AbilityPoints::kExplosion, "mj", "Text_FangYu"},
    {AbilityPoints::kFortune, "bj", "Text_BaoJi"},
};

}  // namespace

void ArmorScreen_yv::bindTraining() {
    for (const PointRow& row : kPointRows) {
        // The handler keeps a copy of its row's value. It refreshes the whole table, because a
        // point spent in one row changes what remains for the others.
        bindSilentClick(part(row.plus()), [this, value = row.value] {
            points_.plus(value);
            SetPlusOrMinusButtonEnable();
        });
        bindSilentClick(part(row.minus()), [this, value = row.value] {
            points_.minus(value);
            SetPlusOrMinusButtonEnable();
        });
    }
}

// Visibility is settled when the page is shown. Spending the last point afterwards just turns off
// touch on the plus buttons, so a minus button can still take the point back.
void ArmorScreen_yv::showTrainingPage() {
    const bool hasPoints = points_.remaining() > 0;
    for (const PointRow& row : kPointRows) {
        part(row.plus())->setVisible(hasPoints);
        part(row.minus())->setVisible(hasPoints);
    }
    part("Button_qd")->setVisible(hasPoints);
    SetPlusOrMinusButtonEnable();
    UpdateTransferList();
}

void ArmorScreen_yv::SetPlusOrMinusButtonEnable() {
    part("Text_fpds")->setText(std::to_string(points_.remaining()));
    for (const PointRow& row : kPointRows) {
        widgets::require<widgets::Widget>(trainingPage_, row.label)->setText(std::to_string(points_.shown(row.value)));
        // With the switch at 0 the numbers are still refreshed, but the touch states stay as they
        // are.
        if (modConst->OPEN_TRANSFER_BUTTON == 0) continue;
        part(row.plus())->setTouchEnabled(points_.remaining() != 0);
        part(row.minus())->setTouchEnabled(points_.allotted(row.value) != 0);
    }
}

void ArmorScreen_yv::UpdateTransferList() {
    usableList_->removeAllItems();
    for (const GoodsUse::Offer& offer : goodsUse().offers()) {
        HistoryGood good(offer.item->good_id);
        widgets::Widget* row = usableRow_->clone();
        const auto child = [row](const char* name) { return widgets::require<widgets::Widget>(row, name); };
        child("Image_icon")->setPicture(goodsTexts::itemPicture(*offer.item));
        child("Text_kucun")->setText(fmt::format("{:+}", offer.count));
        child("Text_icon_name")->setText(offer.item->name);
        child("Text_shuxing")->setText(goodsTexts::effectValue(good));
        child("Text_xiaoguo")->setText(good.GetAttributeInfo());
        row->setTouchEnabled(true);
        // The offer is captured by value, because the loop's reference is gone by the time of a
        // tap.
        bindClick(row, [this, offer] { onUsableGoodsTap(offer); });
        usableList_->pushBackCustomItem(row);
    }
    sayWhenEmpty(usableList_, goodsUse().offers().empty(), ListGround::Dark);
    // Rebuilding the list loses its place, so the position noted at the last tap is set again once
    // the rows are in.
    usableList_->jumpToPercent(usableScrolled_);
}

void ArmorScreen_yv::onUsableGoodsTap(const GoodsUse::Offer& offer) {
    usableScrolled_ = usableList_->getScrolledPercent();
    // The callbacks below keep this id rather than the offer, which belongs to the tapped row and
    // may go when the list is rebuilt.
    const int id = offer.item->good_id, kind = offer.item->ueid;

    if (GoodsUse::isUsedInBatches(kind)) {
        // A popup left from an earlier tap is taken out first, so that two don't stack.
        root_->removeChildByName(BatchUsePopup::kName);
        root_->addChild(BatchUsePopup::create(id, [this, id](int count) { finishUse(goodsUse().useMany(id, count)); }));
        return;
    }
    if (kind == ItemKind::RenameCard)
        return offer.usable ? EquipmentPrompts::rename(*general_, id) : prompts_.tell(LL("bukeyong"));
    if (kind == ItemKind::Promotion) {
        // Checked before asking, so the player reads the refusal instead of a question whose
        // answer would be refused.
        if (const GoodsUse::Refusal refusal = goodsUse().checkPromotion()) return prompts_.tell(refusal);
    }
    prompts_.ask(GoodsUse::question(kind), [this, id] { finishUse(goodsUse().useOne(id)); });
}

// Success and refusal both end here: an empty refusal shows nothing, and the screen is refreshed
// either way.
void ArmorScreen_yv::finishUse(const GoodsUse::Refusal& refusal) {
    prompts_.tell(refusal);
    UpdateActorInfo();
}
