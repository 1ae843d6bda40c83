/*
 * Paints the general's dialog: the background, then the controls through DialogScreen::onPaint,
 * then the summary on the left and the page of the current tab on the right. Each page gets its
 * top left corner from PaintInfoItem and places everything relative to it. The equipment texts are
 * kept in itemTexts between paintings, because working them out changes the general's items for a
 * moment.
 */
#include <fmt/format.h>

#include <algorithm>

#include "app/Localization.h"
#include "core/Arithmetic.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/codes/AbilityCode.h"
#include "graphics/Boxes.h"
#include "graphics/DBufferGraphics.h"
#include "screens/classic/generals/ActorInfoWithStuntScreen.h"
#include "screens/classic/generals/dialog/WordBox.h"
#include "screens/classic/generals/facts/GeneralFacts.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "ui/common/goods/GoodsTexts.h"

namespace {

// Indexed by AbilityIndex. The growth grades use the first five, and paintAbilities also uses the
// last one for the movement box.
constexpr const char* kRealAbilityKeys[] = {"gongjili", "jingshenli", "fangyuli", "baofali", "shiqi", "yidongli"};

/// Gives the x where the text ends.
int writeWhite(DBufferGraphics* g, const std::string& text, int x, int y) {
    g->setColor_R_G_B(255, 255, 255);
    g->drawString(text, x, y);
    return x + g->getStringWidth(text);
}

/// A label that is too long for its column pushes the value aside.
int writePair(DBufferGraphics* g, const std::string& label, const std::string& value, int x, int valueX, int y) {
    constexpr int kGap = 3;
    // The value starts at valueX or 3 pixels after the label, whichever is further right. With x
    // 10 and valueX 45, a label 30 wide leaves it at 45, and one 40 wide moves it to 53.
    return writeWhite(g, value, std::max(valueX, writeWhite(g, label, x, y) + kGap), y);
}

/// The walking sheet that the battle would draw the general from; null when there is none.
const QVImage* walkingSheetOf(const HistoryActor& general) {
    constexpr int kLastPictureWithForms = 100, kForms = 7, kFallbacks = 2;
    int slot = history->getBattleActorImageId(general.actorId);
    // Only pictures numbered up to 100 have several forms. Variant 3 moves two slots on, a
    // negative variant moves on by the side's colour, and variant 0 or one above 7 keeps the first
    // slot.
    if (general.unitImageId <= kLastPictureWithForms) {
        if (general.sImageVariant >= 1 && general.sImageVariant <= kForms) slot += general.sImageVariant - 1;
        if (general.sImageVariant < 0 && general.colorSide <= Side::Enemy) slot += static_cast<int>(general.colorSide);
    }
    // The attack sheets decide which slot counts: while there is none, step back one slot, at most
    // twice, so slot 12 can end at 11 or 10. The movement sheet is then taken from that same slot.
    for (int tried = 0; tried < kFallbacks && !history->unit_atk_images[slot]; ++tried) --slot;
    return history->unit_mov_images[slot];
}

}  // namespace

void ActorInfoWithStuntScreen::onPaint(DBufferGraphics* graphics) {
    graphics->drawImage(pictures["ActorInfoScreen/bg"], rect.x, rect.y);
    DialogScreen::onPaint(graphics);
    paintSummary(graphics);
    PaintInfoItem(graphics);
}

void ActorInfoWithStuntScreen::paintSummary(DBufferGraphics* g) {
    const int x = rect.x + 37;
    int y = rect.y + 56;
    const QVImage* face = history->GetFaceImage(actor->actorId, false);
    // A big portrait is drawn without a frame. A small one goes on top of head_bg, so the frame
    // has to be drawn first.
    if (modConst->IS_BIG_HEAD_IMAGE) {
        g->drawImage(face, x + 2, y);
    } else {
        g->drawImage(pictures["head_bg"], x + 9, y + 5);
        g->drawImage(face, x + 30, y + 20);
    }
    writePair(g, generalFacts::name(*actor), generalFacts::sideLabel(*actor), x + 4, x + 74, y + 122);

    y = rect.y + 192;
    drawGroupbox(g, LL("buduishuxing"), x + 3, y + 7, x + 120, y + 56, true);
    writeWhite(g, qvData->dicJob[actor->jobId].name, x + 10, y + 20);
    writePair(g, fmt::format("Lv {}", actor->GetActorLv()), "Exp", x + 10, x + 45, y + 35);
    writeWhite(g, fmt::format("{}/{}", actor->exp, generalFacts::experienceNeeded(*actor)), x + 70, y + 35);

    y = rect.y + 251;
    drawGroupboxWithoutBottomLine(g, LL("zhuangtai"), x + 3, y + 7, x + 120, y + 90);
    // HP and MP are 64-bit but the bar takes int, so values are held at the int limit. A plain
    // cast could turn a huge value negative.
    const auto gauge = [&](const char* label, const char* tile, int64_t value, int64_t maximum, int top) {
        writeWhite(g, label, x + 10, top - 3);
        drawColorBar(g, pictures[tile], nullptr, saturatingCast<int>(value), saturatingCast<int>(maximum), 0, x + 30,
                     top, 80, 8, true, nullptr, 255, 255, 255);
    };
    gauge("HP", "ActorInfoScreen/bar_hp", actor->GetCurHp(), actor->getTotalHP(), y + 20);
    gauge("MP", "ActorInfoScreen/bar_mp", actor->GetCurMp(), actor->getTotalMP(), y + 35);
    drawWordBox(g, generalFacts::statesText(*actor), x + 10, y + 52, 100, 38, true);
}

void ActorInfoWithStuntScreen::PaintInfoItem(DBufferGraphics* g) {
    switch (tab) {
        case kStory: return paintStory(g, rect.x + 178, rect.y + 128);
        case kTroop: return paintTroop(g, rect.x + 173, rect.y + 124);
        case kAbilities: return paintAbilities(g, rect.x + 178, rect.y + 128);
        case kEquipment: return paintEquipment(g, rect.x + 178, rect.y + 122);
        default: return;  // The lists paint themselves.
    }
}

void ActorInfoWithStuntScreen::paintStory(DBufferGraphics* g, int x, int y) const {
    constexpr const char* kKeys[] = {"wuli", "zhili", "tongshuai", "minjie", "yunqi"};
    constexpr int kRows = 3;
    drawGroupbox(g, LL("jibennengli"), x, y, x + 126, y + 70, true);
    for (int index = 0; index < AbilityIndex::kCount; ++index) {
        // The abilities fill three rows downwards and then go on in the next column: index 4 lands
        // in column 4 / 3 = 1 and row 4 % 3 = 1, which is x + 70 and y + 26.
        const int left = x + 10 + index / kRows * 60;
        writePair(g, LL(kKeys[index]), std::to_string(generalFacts::shownBaseAbility(*actor, index)), left, left + 35,
                  y + 10 + index % kRows * 16);
    }
    drawWordBox(g, qvData->dicHero[actor->actorId].info, x + 1, y + 80, 126, 130, true);
}

void ActorInfoWithStuntScreen::paintTroop(DBufferGraphics* g, int x, int y) {
    // The grey lines run one pixel outside the cell, along its top and left edges.
    g->setColor_R_G_B(166, 166, 166);
    g->drawLine(x - 1, y - 1, x + kCellSize, y - 1);
    g->drawLine(x - 1, y - 1, x - 1, y + kCellSize);
    g->drawImage(pictures["ActorInfoScreen/actor_bg"], x, y);
    // Only the top left cell of the sheet is shown, so the figure stands still.
    if (const QVImage* sheet = walkingSheetOf(*actor))
        g->drawRegion(sheet, 0, 0, kCellSize, kCellSize, kDrawNormal, x, y + 2);

    const OccupationAttr& job = qvData->dicJob[actor->jobId];
    writeWhite(g, job.name, x + 60, y);
    // A kind for which the job can wear no plain item gets no line, and the other line keeps its
    // place.
    const auto writeKind = [&](const char* key, int kind, int top) {
        if (const std::string text = generalFacts::wearableKind(*actor, kind, true); !text.empty())
            writeWhite(g, LL(key) + ": " + text, x + 60, top);
    };
    writeKind("wuqi1", GoodAttr::kWeapon, y + 20);
    writeKind("huju1", GoodAttr::kArmor, y + 36);

    y += 60;
    for (int index = 0; index < AbilityIndex::kCount; ++index) {
        // The own part is empty when it equals the job's grade; otherwise it follows in brackets.
        // Passing false leaves out the effects on the general.
        const generalFacts::GradeTexts grade = generalFacts::growthGrade(*actor, index, false);
        writePair(g, LL(kRealAbilityKeys[index]), grade.nominal + grade.own, x, x + 50, y + 16 * index);
    }
    // This is the job's movement from the table; the abilities tab shows the one with items and
    // buffs.
    writePair(g, LL("yidongli"), std::to_string(job.spe), x, x + 50, y + 80);
    drawWordBox(g, job.info, x, y + 95, 120, 60, true);
    writeWhite(g, LL("gongjifanwei"), x + 92, y);
    g->drawImage(pictures["ActorInfoScreen/hitAreabg"], x + 92, y + 17);
    g->drawImage(history->hit_area_images[job.atkid], x + 95, y + 20);
}

void ActorInfoWithStuntScreen::paintAbilities(DBufferGraphics* g, int x, int y) {
    constexpr int kPitch = 38, kBoxHeights[] = {27, 26, 27, 24, 23, 22};
    for (int index = 0; index < std::ssize(kBoxHeights); ++index) {
        const int top = y + kPitch * index;
        drawGroupbox(g, LL(kRealAbilityKeys[index]), x, top, x + 130, top + kBoxHeights[index], true);
        // Movement gets a box but no bar, and it must not reach AbilityRow, whose thresholds cover
        // five abilities. Its box starts at 5 * 38 = 190, and the text after the loop sits 9
        // pixels below that.
        if (index == AbilityIndex::Movement) break;

        const generalFacts::AbilityRow row(*actor, index, actor->getRealAbility(index, false, nullptr));
        // The extra part continues the main bar: the gain when the ability is raised, the lost
        // part when it is lowered. A fall from 200 to 160 gives a bar of 160 and 40 in the loss
        // tile.
        const QVImage* extraTile = row.change == row.kRaised    ? pictures["ActorInfoScreen/bar_gain"]
                                   : row.change == row.kLowered ? pictures["ActorInfoScreen/bar_loss"]
                                                                : nullptr;
        drawColorBar(g, pictures["ActorInfoScreen/bar_ability"], extraTile, saturatingCast<int>(row.bar), row.maximum,
                     saturatingCast<int>(row.extra), x + 5, top + 10, 120, 8);
    }
    writeWhite(g, generalFacts::movementWithBuff(*actor), x + 54, y + 199);
}

ActorInfoWithStuntScreen::ItemTexts ActorInfoWithStuntScreen::describe(int slot) {
    const HistoryGood& good = worn(slot);
    // An empty level tells paintEquipment to skip the level and experience lines, as happens for
    // an empty slot and for the assist item.
    if (!good.isNormalGood()) return {LL("wu"), "", "", ""};
    if (slot == kAssist) return {good.getGoodAttr()->name, "", "", good.GetSpecialEffectInfo()};

    // Read before the added levels are taken off, so the shown level includes them.
    const std::string level = std::to_string(good.GetRealLevel());
    // Levels that special effects add do not count towards the highest.
    slot == kWeapon ? history->minusActorWeaponLevelOfSeid(actor) : history->minusActorCoatLevelOfSeid(actor);
    const int highest = good.isSpecial() ? modConst->MAX_SPECIAL_GOOD_LEVEL : modConst->MAX_GOOD_LEVEL;
    // The experience needed is only looked up below the highest level.
    const std::string experience = good.GetGoodLevel() == highest
                                       ? "MAX"
                                       : fmt::format("{}/{}", good.GetGoodExp(), goodsTexts::experienceNeeded(good));
    // Puts back the levels taken off above. Any return between the two calls would leave the
    // general's own item lowered. The ability text comes after this, so it counts the added
    // levels.
    slot == kWeapon ? history->addActorWeaponLevelOfSeid(actor) : history->addActorCoatLevelOfSeid(actor);
    return {good.getGoodAttr()->name, level, experience, good.GetGoodsAbilityInfo()};
}

void ActorInfoWithStuntScreen::paintEquipment(DBufferGraphics* g, int x, int y) {
    struct Row {
        const char* key;
        int top, levelTop, effectTop;
    };
    // The rows follow the slot order. The level position of the third row is not used, since
    // describe gives the assist item no level.
    constexpr Row kRows[] = {{"wuqi1", 0, 20, 55}, {"huju1", 75, 97, 135}, {"fuzhu1", 154, 0, 208}};
    // Built at the first painting after ChangeActor, so the item levels are not taken off and put
    // back on each repaint.
    if (!itemTexts) itemTexts = {describe(kWeapon), describe(kArmour), describe(kAssist)};
    for (int slot = 0; slot < kSlotCount; ++slot) {
        const Row& row = kRows[slot];
        const ItemTexts& texts = (*itemTexts)[slot];
        writePair(g, LL(row.key), texts.name, x, x + 40, y + row.top);
        writeWhite(g, texts.effect, x, y + row.effectTop);
        if (texts.level.empty()) continue;
        writePair(g, "Lv", texts.level, x + 35, x + 60, y + row.levelTop);
        writePair(g, "Exp", texts.experience, x + 35, x + 60, y + row.levelTop + 20);
    }
    g->setColor_R_G_B(86, 61, 46);
    for (const int top : {70, 150}) g->drawLine(x - 10, y + top, x + 130, y + top);
}
