// The numbers and texts that float over a general when an action lands.

#include <fmt/format.h>

#include "app/Localization.h"
#include "battle/BattleActor.h"
#include "battle/view/MapView.h"
#include "data/ChessData.h"
#include "graphics/DBufferGraphics.h"
#include "platform/engine/Director.h"
#include "state/History.h"
#include "state/HistoryActor.h"

using mapview::kWhite;

namespace {

// In HP and MP changes a positive amount is a loss, drawn in white, and a negative one is a gain,
// drawn in green.
constexpr int kGreen = 0x00ff00, kMagenta = 0xff00ff;
constexpr int kDigitWidth = 51;
// These follow the figures 0 to 9 as indices into a digit set, so Drawhurt takes a sign just as it
// takes a digit.
constexpr int kUnitImage = 11, kPointImage = 12;
constexpr int64_t kHundredMillion = 100'000'000;

// The values index history->hurt_images, so their order has to match the order of the sets there.
enum DigitSet { kOrdinary, kLethal, kRemaining };

// A minus sign would count as a digit too; drawHurtDigits passes only values from zero up.
int digitCount(int64_t value) {
    return static_cast<int>(std::to_string(value).size());
}

// itemsStolen is a position in stealItems counted from 1, and each entry there is one above the
// key in dicItem. With itemsStolen 2 and stealItems[1] holding 8, the name of item 7 is drawn.
void drawTheft(DBufferGraphics* graphics, const HistoryActor& victim, DPoint at) {
    constexpr int kFailed = 4, kLineY = 25, kNameX = 35;
    const int taken = victim.counters.itemsStolen;
    graphics->setColor_RGB(kWhite);
    if (taken == kFailed) graphics->drawString(LL("toudaoshibai"), at.x, at.y + kLineY);
    if (taken < 1 || taken > std::ssize(victim.stealItems)) return;

    graphics->drawString(LL("huode"), at.x, at.y + kLineY);
    graphics->setColor_RGB(mapview::kOrange);
    if (const GoodAttr* item = qvData->dicItem.find(victim.stealItems[taken - 1] - 1))
        graphics->drawString(item->name, at.x + kNameX, at.y + kLineY);
}

/// The share of the damage that fell on somebody else.
void drawSharedAmount(DBufferGraphics* graphics, const ActionMarks& marks) {
    // A zero in either coordinate means that there is no mark. The position is in map pixels, so
    // the scroll of the view is taken off before drawing.
    if (marks.gainTextX == 0 || marks.gainTextY == 0) return;
    graphics->drawString_frame(std::to_string(marks.gainTextValue), marks.gainTextX - history->view_x,
                               marks.gainTextY - history->view_y);
}

}  // namespace

// Money is drawn whenever it changed, while the other three exclude one another: a theft hides an
// HP change, and an HP change hides an MP change.
void BattleActor::DrawGainText(DBufferGraphics* graphics) {
    const DPoint at = screenPos();
    graphics->setFont(kFont16);
    graphics->setBgColor_RGB(mapview::kBlack);
    if (moneyValue != 0) {
        graphics->setColor_RGB(moneyValue > 0 ? kWhite : kMagenta);
        // Widened before abs, because the lowest value of a signed type has no positive
        // counterpart in that type.
        graphics->drawString_frame(fmt::format("$ {}", std::abs(int64_t{moneyValue})), at.x, at.y);
    }
    if (actor->action.gainTextMark) {
        drawTheft(graphics, *actor, at);
    } else if (hurtValue != 0) {
        drawHpChange(graphics);
    } else if (mpHurtValue != 0) {
        graphics->setColor_RGB(mpHurtValue > 0 ? kWhite : kGreen);
        graphics->drawString_frame(std::to_string(std::abs(int64_t{mpHurtValue})), at.x, at.y);
    }
    graphics->resetFont();
}

void BattleActor::paintMissMark(DBufferGraphics* graphics) {
    if (missTicks <= 0) return;
    // The mark lasts a number of paints, not a span of time, since each call uses up one tick.
    --missTicks;
    const DPoint at = screenPos();
    graphics->setFont(kFont16);
    graphics->setColor_RGB(kWhite).setBgColor_RGB(mapview::kBlack);
    graphics->drawString_frame(LL("shanbi"), at.x, at.y);
    graphics->resetFont();
}

void BattleActor::drawHpChange(DBufferGraphics* graphics) {
    const bool loss = hurtValue > 0;
    // The replacement is stored in the member, because drawHurtDigits and GetHurtImage read
    // hurtValue again.
    if (loss && history->gain_value < 0) hurtValue = -history->gain_value;
    graphics->setColor_RGB(loss ? kWhite : kGreen);

    const DPoint at = screenPos();
    const int64_t hp = actor->GetCurHp();
    // With 300 HP, a loss of 120 is plain text and a loss of 300 or more is drawn in large digits.
    // A gain under showBigHurt takes the last branch and draws nothing, not even the shared
    // amount.
    if (loss && (hurtValue >= hp || showBigHurt || showHpDigits))
        drawHurtDigits(graphics);
    else if (hp > hurtValue && !showBigHurt)
        graphics->drawString_frame(loss ? mapview::shortAmount(hurtValue) : std::to_string(-hurtValue), at.x, at.y);
    else
        return;
    drawSharedAmount(graphics, actor->action);
}

void BattleActor::drawHurtDigits(DBufferGraphics* graphics) {
    if (showHpDigits) hurtValue = std::max<int64_t>(actor->GetCurHp(), 0);
    // Centres the figures on the cell, then keeps them within the window. Three digits are 153
    // wide, so around a centre at x = 60 they would start at -16 and are moved to 0.
    const auto startFor = [&](int width) {
        const int window = static_cast<int>(engine::Director::getInstance()->getWinSize().width);
        return std::max(0, std::min(screenPos().x + kCellSize / 2 - width / 2, window - width));
    };

    // From here on the amount is shown in hundred millions with two decimals: 250,000,000 becomes
    // 2.50 and the unit sign, with room for 1 + 2 digits and both signs. Exactly 100,000,000 is
    // still written out, so what reaches the cast to int below fits in 32 bits.
    if (hurtValue > kHundredMillion) {
        const int width = kDigitWidth * (digitCount(hurtValue / kHundredMillion) + 2) +
                          mapview::widthOf(GetHurtImage(kPointImage)) + mapview::widthOf(GetHurtImage(kUnitImage));
        return DrawLargeHurt(static_cast<double>(hurtValue) / kHundredMillion, startFor(width), graphics);
    }
    int x = startFor(kDigitWidth * digitCount(hurtValue));
    // DrawHurtNumbers draws nothing for zero, so a remaining HP of zero needs its single figure
    // drawn here.
    if (hurtValue == 0) Drawhurt(0, x, graphics);
    DrawHurtNumbers(static_cast<int>(hurtValue), x, graphics);
}

// Moves the caller's x past the figures drawn, which is how DrawLargeHurt knows where to put the
// point.
void BattleActor::DrawHurtNumbers(int value, int& x, DBufferGraphics* graphics) const {
    if (value == 0) return;
    for (const char digit : std::to_string(std::abs(int64_t{value}))) {
        Drawhurt(digit - '0', x, graphics);
        x += kDigitWidth;
    }
}

void BattleActor::DrawLargeHurt(double value, int x, DBufferGraphics* graphics) const {
    DrawHurtNumbers(static_cast<int>(std::min<double>(value, INT32_MAX)), x, graphics);
    Drawhurt(kPointImage, x, graphics);
    x += mapview::widthOf(GetHurtImage(kPointImage));
    // For 2.5 this is 250 % 100 = 50, drawn as 5 and 0; both figures are drawn even when they are
    // zero.
    const auto hundredths = static_cast<int>(static_cast<int64_t>(value * 100) % 100);
    Drawhurt(hundredths / 10, x, graphics);
    Drawhurt(hundredths % 10, x + kDigitWidth, graphics);
    Drawhurt(kUnitImage, x + 2 * kDigitWidth, graphics);
}

void BattleActor::Drawhurt(int index, int x, DBufferGraphics* graphics) const {
    constexpr int kRise = 77, kRowsAbove = 2;
    // Over the top rows there is no room, so the figures come down into view.
    const int rowsDown = std::max(kRowsAbove - actor->y, 0);
    graphics->drawImage(GetHurtImage(index), x, screenPos().y + kCellSize * rowsDown - kRise);
}

const QVImage* BattleActor::GetHurtImage(int index) const {
    const bool sign = index == kUnitImage || index == kPointImage;
    // The digits of the remaining HP have a set of their own, but the point and the unit sign come
    // from the lethal set.
    if (showHpDigits) return history->hurt_images[sign ? kLethal : kRemaining][index];
    return history->hurt_images[hurtValue >= actor->GetCurHp() ? kLethal : kOrdinary][index];
}
