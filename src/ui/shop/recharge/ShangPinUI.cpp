/*
 * Fills the card that shows the chosen goods, and draws the grid rows they are chosen from. `load`
 * finds the card's parts by name, and the helpers here skip parts that were not found. For a card
 * in a row, `drawCardRow` asks `CardChoice::mark` whether it is the chosen one, has the tab show
 * its details and fill it, and binds a tap that moves the choice. `CardChoice` holds references to
 * the tab's own fields, so the choice outlasts the redrawing of rows.
 */
#include "ui/shop/recharge/ShangPinUI.h"

#include "app/Localization.h"
#include "app/Sounds.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/codes/ItemKind.h"
#include "platform/ui/Ui.h"
#include "state/HistoryGood.h"
#include "ui/common/CommonPopScreen.h"
#include "ui/common/RedDots.h"
#include "ui/common/ScreenTools.h"
#include "ui/items/backpack/BackpackStock.h"

namespace {

// Null for a missing parent, a missing child or a child of another type, so lookups can be chained
// without a check between them.
ui::Component* componentOf(ui::Component* parent, const char* name) {
    return parent ? dynamic_cast<ui::Component*>(parent->getChild(name)) : nullptr;
}

widgets::Widget* childOf(ui::Component* parent, const char* name) {
    return parent ? parent->getChild(name) : nullptr;
}

/// The "text_miaoShu" of a description view's "view_text".
widgets::Widget* descriptionOf(ui::Component* view) {
    return childOf(componentOf(view, "view_text"), "text_miaoShu");
}

}  // namespace

void ShangPinUI::load(ui::Component* tabView) {
    root = componentOf(tabView, "view_wuPinGouMai");
    if (!root) return;
    viewShuXing = componentOf(root, "view_shuXing");
    viewZhuangBeiZiLiao = componentOf(root, "view_zhuangBeiZiLiao");
    viewZhuangBeiBuDui = componentOf(root, "view_zhuangBeiBuDui");
    loadTuPian = root->getChild<ui::Loader>("load_tuPian");
    textShangPinMing = root->getChild("text_shangPinMing");
    textDengJi = root->getChild("text_dengJi");
    textN1 = childOf(viewShuXing, "n1");
    textN2 = childOf(viewShuXing, "n2");
    textN4 = childOf(viewShuXing, "n4");
    textMiaoShuShuXing = descriptionOf(viewShuXing);
    textMiaoShuZiLiao = descriptionOf(viewZhuangBeiZiLiao);
    textMiaoShuBuDui = descriptionOf(viewZhuangBeiBuDui);
    textRestTime = root->getChild("text_restTime");
    listBtns = root->getChild<ui::List>("list_btns");
    btnGouMai = root->getChild("btn_gouMai");
    btnLingQu = root->getChild("btn_lingQu");
    btnYiLingQu = root->getChild("btn_yiLingQu");
    btnN22 = root->getChild("n22");
    btnGiftDetail = root->getChild("btn_giftDetail");
    textJiaGe = childOf(dynamic_cast<ui::Component*>(btnGouMai), "text_jiaGe");
    ctrlInfoType = root->getController("ctrl_infoType");
    ctrlDengJi = root->getController("ctrl_dengJi");
    ctrlBtnType = root->getController("ctrl_btnType");
    ctrlGiftDetail = root->getController("ctrl_giftDetail");
    hide();
}

void ShangPinUI::hide() const {
    if (root) root->setVisible(false);
}

void ShangPinUI::show() const {
    if (root) root->setVisible(true);
}

// ---- What the card shows

namespace {

/// Pages of "ctrl_infoType", "ctrl_dengJi" and "ctrl_giftDetail".
constexpr int kGiftInfo = 1, kNoLevel = 0, kShowsLevel = 1, kHasContents = 1;
/// The ability bits of an item type name its value.
constexpr std::pair<int, const char*> kAbilityLabels[] = {
    {GoodAttr::kRaisesAttack, "gongji"}, {GoodAttr::kRaisesSpirit, "jingshen"}, {GoodAttr::kRaisesDefence, "fangyu"}};

void write(widgets::Widget* widget, const std::string& text) {
    if (widget) widget->setText(text);
}

void setPage(ui::Controller* controller, int page) {
    if (controller) controller->setSelectedIndex(page);
}

void showPart(widgets::Widget* widget, bool visible) {
    if (widget) widget->setVisible(visible);
}

std::string abilityLabel(const GoodAttr& item) {
    const int bits = item.GetGoodsAbilityType();
    // The first bit in table order wins: an item that raises both attack and defence is labelled
    // for attack.
    for (const auto& [bit, key] : kAbilityLabels)
        if (bits & bit) return LL(key) + ": ";
    return LL("shuxing");
}

}  // namespace

void ShangPinUI::fillPayGift(const NewPayGift& offer) const {
    setPage(ctrlInfoType, kGiftInfo);
    showPart(listBtns, false);
    showPart(textRestTime, false);
    setPage(ctrlDengJi, kNoLevel);
    write(textMiaoShuShuXing, offer.giftInfo);
    if (!ctrlGiftDetail) return;
    setPage(ctrlGiftDetail, kHasContents);
    // Keeps the id rather than the offer and looks it up at the tap, so the offer may be replaced
    // or dropped in between; a dropped one shows an empty list.
    bindClick(btnGiftDetail, [goldId = offer.gold_id] {
        std::vector<CollectResult> contents;
        if (const auto found = qvData->payGifts.find(goldId); found != qvData->payGifts.end())
            for (const NewPayGiftGood& line : found->second.rewardList) contents.push_back({line.gid, line.num});
        CommonPopScreen::getInstance()->updateGiftDetail(contents);
    });
}

// The item's attributes are read without a check, so `good` must be one that has them.
void ShangPinUI::fillItem(HistoryGood& good, bool labelAlways) const {
    const GoodAttr& item = *good.getGoodAttr();
    const bool isGold = item.ueid == ItemKind::Gold;
    setPage(ctrlInfoType, isGold ? kGiftInfo : modConst->CHONGZHI_SHOW_BTN_TYPE);
    showPart(listBtns, !isGold);
    showPart(textRestTime, false);
    const int type = good.GetGoodsType();
    const bool levelled = type == GoodAttr::kWeapon || type == GoodAttr::kArmor;
    setPage(ctrlDengJi, levelled ? kShowsLevel : kNoLevel);
    if (levelled) write(textDengJi, std::to_string(good.GetRealLevel()));
    write(textMiaoShuShuXing, item.info);
    std::string effect;
    // "---" stands for no value at all and is kept apart from an empty effect. With `labelAlways`,
    // an effect of "" still gets its label while "---" gets none; without it, both leave the label
    // blank.
    bool noValue = false;
    if (item.ueid == ItemKind::ChangeJob) {
        effect = LL("zhuanzhi");
    } else if (item.ueid != ItemKind::ChangeImage) {
        effect = good.GetEffectInfo();
        noValue = effect == "---";
        if (noValue) effect.clear();
    }
    write(textN2, effect);
    // The limited gifts name the value even when it is empty, unless the item has none at all.
    write(textN1, (labelAlways ? !noValue : !effect.empty()) ? abilityLabel(item) : "");
    write(textN4, good.GetAttributeInfo2Char());
    write(textMiaoShuZiLiao, item.GetSeidInfo(levelled ? good.GetRealLevel() : 0));
    write(textMiaoShuBuDui,
          item.cid[0] == GoodAttr::kEveryJob ? LL("suoyoubudui") : BackpackStock::getBuDuiStr(item.good_id));
    // The contents page is turned on here but not off, so the caller has to set it back to 0
    // before filling the card with other goods.
    if (!ctrlGiftDetail || item.ueid != ItemKind::Bundle) return;
    setPage(ctrlGiftDetail, kHasContents);
    bindClick(btnGiftDetail, [id = good.GetGoodID()] { CommonPopScreen::getInstance()->updateGiftDetail(id); });
}

namespace {

constexpr int kCardsInRow = 4, kLeastRows = 2, kFewRecords = 8;

void look(ui::Component* card, int page) {
    if (card && card->getController("button")) card->setPage("button", page);
}

}  // namespace

bool CardChoice::mark(ui::Component* card, int cardRow, int cardColumn, int size) const {
    // After a reset, row and column of -1 give the position -1 * 4 - 1 = -5, which is below any
    // size and matches no card. Nothing is then marked until a tap.
    if (needReset) {
        panel.hide();
        cell = nullptr;
        row = column = -1;
        needReset = false;
    }
    // A choice at row 2, column 1 is position 9. When 9 goods or fewer remain it lies past them,
    // and the choice falls back to the first card when that one is drawn.
    if (row * kCardsInRow + column >= size) {
        if (cardRow * kCardsInRow + cardColumn != 0) return false;
        row = column = 0;
        look(cell, 0);
    } else if (cardRow != row || cardColumn != column) {
        look(card, 0);
        return false;
    }
    cell = card;
    look(card, 1);
    return true;
}

// The method is const, yet it writes through the references into the tab's fields. The old cell is
// unmarked before it is replaced.
void CardChoice::choose(ui::Component* card, int cardRow, int cardColumn) const {
    if (cardRow == row && cardColumn == column) return;
    row = cardRow;
    column = cardColumn;
    look(cell, 0);
    cell = card;
    look(card, 1);
}

// Under 8 goods give two rows; above that the division rounds up, so 8 goods take 2 rows and 9
// take (9 + 3) / 4 = 3.
int cardRowsFor(int goods) {
    return goods < kFewRecords ? kLeastRows : (goods + kCardsInRow - 1) / kCardsInRow;
}

void drawCardRow(widgets::Widget* item, int row, int size, const CardChoice& choice,
                 const std::function<void(int index)>& showDetails,
                 const std::function<bool(ui::Component* card, int index)>& draw) {
    auto* component = dynamic_cast<ui::Component*>(item);
    auto* cards = component ? component->getChild<ui::List>("list_shangPin") : nullptr;
    if (!cards) return;
    for (int column = 0; column < kCardsInRow && column < cards->numChildren(); ++column) {
        auto* card = dynamic_cast<ui::Component*>(cards->getChildAt(column));
        const int index = row * kCardsInRow + column;
        if (!card) continue;
        if (index >= size) {
            card->setVisible(false);
            continue;
        }
        if (choice.mark(card, row, column, size)) showDetails(index);
        if (draw(card, index))
            RedDots::getInstance()->setRedDot(card, eRedDotNormal, 0);
        else
            RedDots::getInstance()->removeRedDot(card);
        // Copying `choice` copies its references, so a tap changes the tab's own fields, which
        // must outlive the binding. Tapping the chosen card again moves nothing but still
        // refreshes the details.
        bindSilentClick(card, [choice, showDetails, row, column, card, index] {
            playClickSound();
            choice.choose(card, row, column);
            showDetails(index);
        });
        card->setVisible(true);
    }
}
