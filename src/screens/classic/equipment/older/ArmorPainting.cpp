// The older equipment dialog: the general and his slots.
#include <fmt/format.h>

#include <algorithm>

#include "app/Localization.h"
#include "core/CutText.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/codes/AbilityCode.h"
#include "graphics/Boxes.h"
#include "graphics/DBufferGraphics.h"
#include "graphics/controls/Pictures.h"
#include "screens/classic/equipment/ArmorScreen.h"
#include "screens/classic/generals/RenameLayer.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "ui/common/goods/GoodsTexts.h"

namespace {

constexpr int kPlainInk = 0xFFFFFF, kSpecialInk = 0xFFB70B, kSlotFrameInk = 0x563D2E;
// Measuring in slotBoxRight and painting in DrawGoodsInfo share kSlotX, so the box ends where the
// measured text does.
constexpr int kSlotX = 493, kFirstSlotY = 47;
constexpr const char* kSlotKeys[] = {"wuqi1", "huju1", "fuzhu1"};

/// Where an item's name starts, after the slot's caption.
int slotNameIndent(const DBufferGraphics* graphics, int slot) {
    constexpr int kLeastIndent = 40, kGap = 8;
    // A caption 30 wide keeps the least indent of 40, while one 50 wide moves the name to 58.
    return std::max(kLeastIndent, graphics->getStringWidth(LL(kSlotKeys[slot])) + kGap);
}

/// At `x`, or as far before it as the text needs to end at `right`. Gives where it starts.
int drawBefore(DBufferGraphics* graphics, const std::string& text, int x, int y, int right) {
    // With x at 100 and right at 130, a text 50 wide starts at 80, and one 20 wide stays at 100.
    x = std::min(x, right - graphics->getStringWidth(text));
    graphics->drawString(text, x, y);
    return x;
}

void drawValueRow(DBufferGraphics* graphics, const std::string& label, int64_t value, int x, int y) {
    constexpr int kBoxIndent = 40;
    // The label ends 3 before the box; a long one grows to the left instead of running into the
    // number.
    drawBefore(graphics, label, x, y, x + kBoxIndent - 3);
    drawStaticBox(graphics, nullptr, x + kBoxIndent, y, 30, 12, true, 255, 255, 255);
    graphics->drawString(std::to_string(value), x + kBoxIndent, y);
}

/// The sheet of the general's form, or of one of the two before it when that form has none.
const QVImage* standingSheet(const HistoryActor& general) {
    constexpr int kLastJobImage = 100, kPromotedForms = 3, kScriptedForms = 7;
    int number = history->getBattleActorImageId(general.actorId);
    // Units with an image id up to 100 have several forms. A variant from 1 to 7 picks one
    // directly, so 3 adds 2. A negative variant follows the job instead: one or two steps above
    // the first job add 1 or 2. Otherwise the base number stands.
    if (general.unitImageId <= kLastJobImage) {
        const int step = general.jobId - general.initialJobId;
        if (general.sImageVariant >= 1 && general.sImageVariant <= kScriptedForms)
            number += general.sImageVariant - 1;
        else if (general.sImageVariant < 0 && step > 0 && step < kPromotedForms)
            number += step;
    }
    // If sheet 12 is missing it tries 11, and then settles for 10.
    for (int tries = 0; tries < 2 && !history->unit_mov_images[number]; ++tries) --number;
    return history->unit_mov_images[number];
}

}  // namespace

void ArmorScreen::onPaint(DBufferGraphics* graphics) {
    // Reads and clears the flag in one go, so a used card causes one refresh, made before anything
    // is painted so that this frame already shows the result.
    if (std::exchange(RenameLayer::usedRenameCard, false)) UpdateActorInfo();
    graphics->resetFont();
    // A screen narrower than the frame, as a battle's at 4:3, takes the frame without its ornament, which holds all
    // that the dialog shows.
    const QVImage* frame = ownPicture("bg");
    // Painted from back to front: the frame first, then the base class's part, then the texts. The
    // frame would cover the others if it came later.
    graphics->drawImage(widthOf(frame) > rect.width ? ownPicture("bg_narrow") : frame, rect.x, rect.y);
    DialogScreen::onPaint(graphics);
    graphics->setColor_RGB(kPlainInk).drawString(LL("cangkuliebiao"), rect.x + 34, rect.y + 40);
    if (!general_) return;
    if (isUsingGoods())
        DrawTransferInfo(graphics);
    else
        DrawItemInfo(graphics);
    // Measured once over all slots, so that their boxes end at the same right edge.
    const int right = slotBoxRight(graphics);
    for (const Slot slot : Outfitter::kSlots) DrawGoodsInfo(graphics, slot, right);
}

std::string ArmorScreen::levelText() const {
    return fmt::format("{} {}", abbreviation("lv", "Lv"), general_->GetActorLv());
}

void ArmorScreen::DrawItemInfo(DBufferGraphics* graphics) {
    constexpr int kGap = 6;
    // The order must match AbilityIndex, since one index picks both the caption here and the value
    // below.
    constexpr const char* kAbilityKeys[] = {"gongjili", "jingshenli", "fangyuli", "baofali", "shiqi"};
    HistoryActor& general = *general_;
    const int x = rect.x, y = rect.y;

    graphics->drawString(levelText(), x + 442, y + 40);
    // The line is set from right to left, because each text limits the one before it. A job name
    // 80 wide must end at 436 and so starts at 356; the general's name must then end at 350, and
    // if it is 60 wide it starts at 290 instead of 330.
    const int jobX = drawBefore(graphics, qvData->dicJob[general.jobId].name, x + 382, y + 40, x + 442 - kGap);
    drawBefore(graphics, qvData->dicHero[general.actorId].getActorName(), x + 330, y + 40, jobX - kGap);

    const QVImage* face = history->GetFaceImage(general.actorId, false);
    if (modConst->IS_BIG_HEAD_IMAGE != 0) {
        graphics->drawImage(face, x + 360, y + 55);
    } else {
        graphics->drawImage(picture("ui/head_bg.png"), x + 367, y + 60);
        graphics->drawImage(face, x + 388, y + 70);
    }

    drawValueRow(graphics, abbreviation("hp", "HP"), general.getTotalHP(), x + 360, y + 182);
    drawValueRow(graphics, abbreviation("mp", "MP"), general.getTotalMP(), x + 360, y + 202);
    for (int index = 0; index < AbilityIndex::kCount; ++index) {
        drawValueRow(graphics, LL(kAbilityKeys[index]), general.getRealAbility(index, false, nullptr), x + 360,
                     y + 232 + index * kPointPitch);
    }
    // Movement is the job's own plus what the worn goods add.
    drawValueRow(graphics, LL("yidongli"), general.jobMovement() + general.GetGoodsAddSpeed(), x + 360, y + 342);
}

void ArmorScreen::DrawTransferInfo(DBufferGraphics* graphics) {
    constexpr int kNameBytes = 12;
    const int x = rect.x, y = rect.y;
    drawGroupbox(graphics, LL("jichuxinxi"), x + 357, y + 70, x + 479, y + 140, true);
    graphics->drawImage(picture("ui/ActorInfoScreen/actor_bg.png"), x + 364, y + 78);
    // Cuts the first cell, at the sheet's top left corner, out of the whole sheet of movements.
    graphics->drawRegion(standingSheet(*general_), 0, 0, kCellSize, kCellSize, kDrawNormal, x + 364, y + 80);
    graphics->setColor_RGB(kPlainInk);
    int lineY = y + 77;
    for (const std::string& text :
         {levelText(), qvData->dicHero[general_->actorId].getActorName(), qvData->dicJob[general_->jobId].name}) {
        // Cut to 12 bytes, then moved left if need be, so that the text ends just inside the group
        // box.
        drawBefore(graphics, std::string(cutText(text, kNameBytes)), x + 432, lineY, x + 478);
        lineY += 20;
    }

    drawGroupbox(graphics, LL("jibennengli"), x + 357, y + 150, x + 479, y + 333, true);
    graphics->setColor_RGB(kPlainInk);
    // Runs in the order of kPointValues, as the loop below takes label and value by the same row.
    // A new point value needs a label at the same place.
    const std::string labels[] = {abbreviation("hp", "HP"),
                                  abbreviation("mp", "MP"),
                                  LL("wuli"),
                                  LL("zhili"),
                                  LL("tongshuai"),
                                  LL("minjie"),
                                  LL("yunqi")};
    lineY = y + 162;
    for (size_t row = 0; row < kPointValues.size(); ++row, lineY += kPointPitch)
        drawValueRow(graphics, labels[row], points_.shown(kPointValues[row]), x + 365, lineY);
    // lineY is now one pitch below the last value, level with the apply button.
    drawValueRow(graphics, LL("fenpeidian"), points_.remaining(), x + 365, lineY);
}

// Finds the width that the widest worn item needs, but at least 110. With an indent of 48 and a
// name 90 wide it is 48 + 90 + 6 = 144, so the edge lies at 493 + 144 = 637 in the dialog, unless
// the screen ends sooner. Empty slots don't count.
int ArmorScreen::slotBoxRight(const DBufferGraphics* graphics) const {
    constexpr int kLeastWidth = 110, kMargin = 6;
    int width = kLeastWidth;
    for (const Slot slot : Outfitter::kSlots) {
        const HistoryGood& item = outfitter().worn(slot);
        if (!item.isNormalGood()) continue;
        width = std::max({width,
                          slotNameIndent(graphics, slot) + graphics->getStringWidth(item.getGoodAttr()->name) + kMargin,
                          graphics->getStringWidth(item.GetSpecialEffectInfo()) + kMargin});
    }
    return rect.x + std::min(kSlotX + width, rect.width - kMargin);
}

std::string ArmorScreen::experienceText(Slot slot) const {
    // Lent levels neither count towards the limit nor raise what a level costs.
    HistoryGood own(&outfitter().worn(slot));
    // The level is lowered on a separate record, not on the worn item. Level 5 with 2 lent counts
    // as 3, and the result stays at 1 or more.
    own.SetGoodLevel(std::max(own.GetGoodLevel() - outfitter().lentLevels(slot), 1));
    // Special goods have a limit of their own. With a limit of 3, the item above would already
    // show "MAX".
    if (own.GetGoodLevel() >= (own.isSpecial() ? modConst->MAX_SPECIAL_GOOD_LEVEL : modConst->MAX_GOOD_LEVEL))
        return "MAX";
    return fmt::format("{}/{}", own.GetGoodExp(), goodsTexts::experienceNeeded(own));
}

void ArmorScreen::DrawGoodsInfo(DBufferGraphics* graphics, Slot slot, int right) {
    const HistoryGood& item = outfitter().worn(slot);
    const bool assist = slot == Outfitter::kAssist;
    const int x = rect.x + kSlotX, y = rect.y + kFirstSlotY + slot * kSlotPitch;

    // The assist slot has no line at y + 75, so its box is 10 shorter.
    graphics->setColor_RGB(kSlotFrameInk).drawRect(x - 10, y - 5, right, y + (assist ? 80 : 90));
    graphics->setColor_RGB(kPlainInk).drawString(LL(kSlotKeys[slot]), x, y);
    graphics->drawString(item.isNormalGood() ? item.getGoodAttr()->name : LL("wu"), x + slotNameIndent(graphics, slot),
                         y);
    // An empty slot ends here with its caption and the text for none; the lines below need a real
    // item.
    if (!item.isNormalGood()) return;
    if (assist) return graphics->drawString(item.GetSpecialEffectInfo(), x, y + 55);

    graphics->drawString(abbreviation("lv", "Lv"), x + 35, y + 20);
    graphics->drawString(std::to_string(item.GetRealLevel()), x + 60, y + 20);
    graphics->drawString(abbreviation("exp", "Exp"), x + 35, y + 40);
    graphics->drawString(experienceText(slot), x + 60, y + 41);
    graphics->drawString(item.GetGoodsAbilityInfo(), x, y + 55);
    if (!item.isSpecial()) return;
    graphics->setColor_RGB(kSpecialInk).drawString(item.GetSpecialEffectInfo(), x, y + 75);
    // The ink stays set on the graphics, so it goes back to plain for whatever is drawn next.
    graphics->setColor_RGB(kPlainInk);
}
