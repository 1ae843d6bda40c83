/*
 * Decides which popup explains the goods that were tapped, and shows the single-item one itself.
 * `loadGoodDetail` starts from a gold id and `loadGoodDetailFromGood` from an item id; boxes and
 * bundles go to `CommonPopScreen`, and the rest end in `initDetailScreen`. That method opens the
 * view, picks the page for the kind and has the matching panel filled. `claim_` is held from there
 * until `close`.
 */
#include "ui/common/GoodDetailView.h"

#include <fmt/format.h>

#include "app/Localization.h"
#include "app/Sounds.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/codes/GoldId.h"
#include "data/codes/ItemKind.h"
#include "platform/ui/Ui.h"
#include "state/HistoryGood.h"
#include "ui/common/CommonPopScreen.h"
#include "ui/common/goods/GoodsTexts.h"

namespace {

// The taller block leaves 58 units more for the battle value and its label.
constexpr float kBlockHeight = 292, kBlockHeightWithBattleValue = 350;

/// Goods that no mall lists, and the item that describes them.
constexpr std::pair<GoldId::Range, int> kDescribedByItem[] = {{{99993, 99996}, 107}, {{99997, 99997}, 108}};

// The first ability that matches wins, in the order attack, spirit, defence: an item that raises
// both attack and defence is labelled as attack. With none of the three a general label is used.
std::string effectLabel(const GoodAttr& item) {
    const int abilities = item.GetGoodsAbilityType();
    if (abilities & GoodAttr::kRaisesAttack) return LL("gongji") + ": ";
    if (abilities & GoodAttr::kRaisesSpirit) return LL("jingshen") + ": ";
    if (abilities & GoodAttr::kRaisesDefence) return LL("fangyu") + ": ";
    return LL("shuxing1");
}

// Fills the block that the equipment and item panels have in common. The battle value takes part
// only while `OPEN_KMZ` is 1, and the block's height follows it.
void fillAttributes(ui::Object* block, HistoryGood& good, const GoodAttr& item) {
    const bool withBattleValue = modConst->OPEN_KMZ == 1;
    ui::require(block, "n11")->setVisible(withBattleValue);
    ui::require(block, "n12")->setVisible(withBattleValue);
    ui::require(block, "n12")->setText(item.itype != 0 ? std::to_string(item.battle_value) : "--");
    ui::require(block, "n0")->setHeight(withBattleValue ? kBlockHeightWithBattleValue : kBlockHeight);

    std::string effect = goodsTexts::effectValue(good);
    // "---" stands for no effect. It is cleared so that the test below blanks the label too and
    // none is left without a value.
    if (effect == "---") effect.clear();
    ui::require(block, "n2")->setText(effect);
    ui::require(block, "n1")->setText(effect.empty() ? "" : effectLabel(item));
    ui::require(block, "view_text/text_miaoShu")->setText(item.GetSeidInfo(good.GetRealLevel()));
    ui::require(block, "n4")->setText(good.GetAttributeInfo());
}

}  // namespace

void GoodDetailView::loadGoodDetail(int goodsId) {
    if (CommonPopScreen::getInstance()->updateBoxDetail(goodsId)) return;
    if (GoldId::isSpecial(goodsId)) return initDetailScreen(eDetailTreasure, nullptr, goodsId);
    for (const auto& [range, itemId] : kDescribedByItem) {
        if (!range.contains(goodsId)) continue;
        // A local is enough here, because `initDetailScreen` reads the good during the call and
        // its click handler captures only the view.
        HistoryGood good(itemId, 0);
        return initDetailScreen(eDetailItem, &good);
    }

    const int itemId = qvData->inItemList(goodsId);
    if (itemId == -1) return;
    HistoryGood good(itemId, 0);
    // A bundle is shown as the list of what it holds, not as a single item.
    if (good.GetGoodsUeid() == ItemKind::Bundle) return CommonPopScreen::getInstance()->updateGiftDetail(itemId);
    initDetailScreen(eDetailEquipment, &good);
}

// For an item id that is already known, so the tests for boxes, special goods and bundles are
// passed by. An id of -1 opens nothing.
void GoodDetailView::loadGoodDetailFromGood(int itemId) {
    if (itemId == -1) return;
    HistoryGood good(itemId);
    initDetailScreen(eDetailEquipment, &good);
}

void GoodDetailView::initDetailScreen(int kind, HistoryGood* good, int goodsId) {
    claim_.take();
    openComponent("CommonUI", "view_goodDetail", {.zOrder = ORDER_TOP, .backKey = false});
    // The view is scaled to the screen's width; the mask must also cover a taller screen.
    ui::Object* mask = part("mask");
    // With the pivot in the middle, the stretch below grows the mask evenly upwards and downwards.
    mask->setPivot(0.5f, 0.5f, true);
    mask->setPosition(view()->getContentSize().center());
    // If the visible area is 1600 high and the scaled view 1280, the mask is stretched by 1.25.
    mask->setScaleY(visibleSize().height / view()->getScaledSize().height);
    bindSilentClick(mask, [this] { remove(); });

    if (kind == eDetailTreasure) return initZhenpinDetailScreen(goodsId);
    if (kind != eDetailEquipment && kind != eDetailItem) return;
    if (!good || !good->getGoodAttr()) return remove();

    // Callers may ask for equipment without knowing the item: one that is not equipment falls back
    // to the item page and panel.
    const bool equipment = kind == eDetailEquipment && good->getGoodAttr()->isEquip();
    component()->setPage("ctrl_type", equipment ? eDetailEquipment : eDetailItem);
    // The fillers return false when the panel lacks its attribute block, and the view is then
    // closed again.
    if (!(equipment ? initEquipDetailScreen(*good) : initBaseGoodData(*good, part("view_daoJuInfo")))) remove();
}

// Looks for the block before it changes anything, so a false result leaves the panel untouched.
// `good` must have attributes, which `initDetailScreen` has checked.
bool GoodDetailView::initBaseGoodData(HistoryGood& good, ui::Object* panel) {
    const GoodAttr& item = *good.getGoodAttr();
    ui::Object* block = panel->getChild("n11");
    if (!block) return false;
    panel->setTouchEnabled(true);
    ui::require(panel, "n3")->setTouchable(false);
    ui::require(panel, "n3/n1")->setIcon(goodsTexts::itemPictureOrDefault(good.GetGoodID()));
    ui::require(panel, "n2")->setText(item.name);
    fillAttributes(block, good, item);
    ui::require(panel, "n12/view_text/text_miaoShu")->setText(item.info);
    ui::require(panel, "n13/view_text/text_miaoShu")->setText(goodsTexts::troops(item));
    return true;
}

bool GoodDetailView::initEquipDetailScreen(HistoryGood& good) {
    if (!initBaseGoodData(good, part("view_zhuangBeiInfo"))) return false;
    showExpComponent(true);
    // Shows gained and needed experience, such as "30 / 120".
    setText("view_zhuangBeiInfo/n5", fmt::format("{} / {}", good.GetGoodExp(), goodsTexts::experienceNeeded(good)));
    return true;
}

// Page 0 of `ctrl_lv` goes with visible experience parts and page 1 with hidden ones, so the three
// are switched together.
void GoodDetailView::showExpComponent(bool shown) {
    part<ui::Component>("view_zhuangBeiInfo/n3")->setPage("ctrl_lv", shown ? 0 : 1);
    part("view_zhuangBeiInfo/n4")->setVisible(shown);
    part("view_zhuangBeiInfo/n5")->setVisible(shown);
}

void GoodDetailView::initZhenpinDetailScreen(int goodsId) {
    component()->setPage("ctrl_type", eDetailTreasure);
    // With true, the special-goods table is also asked for ids from the boxes upwards.
    const goodsTexts::Look look = goodsTexts::treasure(goodsId, true);
    part("view_zhenPinInfo/btn_img")->setTouchable(false);
    part("view_zhenPinInfo/btn_img/n1")->setIcon(look.picture);
    setText("view_zhenPinInfo/text_name", look.name);
    setText("view_zhenPinInfo/view_text/view_text/text_miaoShu", look.description);
}

// Used by the mask and by the failed openings above; it adds the click sound to `close`.
void GoodDetailView::remove() {
    playClickSound();
    close();
}

void GoodDetailView::close() {
    claim_.release();
    SinglePopup::close();
}
