#include "battle/view/panels/AttackEffectInfo.h"

#include <fmt/format.h>

#include "data/ModConst.h"
#include "graphics/DBufferGraphics.h"
#include "state/HistoryActor.h"

namespace {

constexpr int kWidth = 192, kHeight = 96, kOwnHeight = 144, kBarWidth = 128;
constexpr int kSteps = 6, kShowTicks = 20;

int expBefore(const HistoryGood& item, int change) {
    return item.GetGoodExp() >= change ? item.GetGoodExp() - change : item.GetGoodExp();
}

int expNeeded(const HistoryActor& general) {
    return modConst->getLevelExp(ModConst::kGeneralLevel, general.GetActorLv());
}

int expNeeded(const HistoryGood& item) {
    return modConst->getLevelExp(item.isSpecial() ? ModConst::kSpecialItemLevel : ModConst::kPlainItemLevel,
                                 item.GetGoodLevel());
}

std::string expText(const HistoryGood& item, int64_t shown) {
    const bool plain = item.getGoodAttr() && !item.isSpecial();
    const int highest = plain ? modConst->MAX_GOOD_LEVEL : modConst->MAX_SPECIAL_GOOD_LEVEL;
    return item.GetGoodLevel() == highest ? "MAX" : std::to_string(shown);
}

/// Starts again from the remainder at a new level.
void advanceExp(AttackEffectInfo::Counter& counter, int needed) {
    if (counter.advance() && counter.shown >= needed) counter.shown -= needed;
}

}  // namespace

AttackEffectInfo::Counter::Counter(int64_t from, int64_t change)
    : shown(from), rest(change), step((change + (change > 0 ? kSteps - 1 : 1 - kSteps)) / kSteps) {}

bool AttackEffectInfo::Counter::advance() {
    const int64_t taken = std::abs(step) < std::abs(rest) ? step : rest;
    shown += taken;
    rest -= taken;
    return taken != 0;
}

AttackEffectInfo::AttackEffectInfo(HistoryActor* general, int64_t hpChange, int mpChange, int expChange,
                                   int coatExpChange, int weaponExpChange, int messageId)
    : GeneralPanel(general, messageId, kWidth, general->side == Side::Own ? kOwnHeight : kHeight),
      hp(general->GetCurHp(), hpChange),
      mp(general->GetCurMp(), mpChange),
      exp(general->exp, expChange),
      coatExp(expBefore(general->coat, coatExpChange), coatExpChange),
      weaponExp(expBefore(general->weapon, weaponExpChange), weaponExpChange),
      expIcon(CreateGlobalImage("Mark/9")),
      expSegment(CreateGlobalImage("Mark/6")),
      coatIcon(CreateGlobalImage("Mark/62")),
      weaponIcon(CreateGlobalImage("Mark/61")) {
    loadBitmapBars();
    placeBesideGeneral();
}

void AttackEffectInfo::onPaint(DBufferGraphics* graphics) {
    graphics->DrawTransRect_FrameBlack(rect.x, rect.y, rect.width, rect.height);
    drawImage(graphics, hpIcon, 15, 30);
    drawImage(graphics, mpIcon, 15, 55);
    drawBar(graphics, hpSegment, 40, kBarWidth, hp.shown, actor->getTotalHP());
    drawBar(graphics, mpSegment, 65, kBarWidth, mp.shown, actor->getTotalMP());

    const int nameEnd = drawName(graphics);
    drawTextEndingAt(graphics, fmt::format(" Lv {}", actor->GetActorLv()), 180, 5, nameEnd);
    const std::string current = actor->GetCurHpStr();
    drawOutlined(graphics, fmt::format("{:>7} /{:<7}", current, actor->GetMaxHpStr()), 37 - hpTextShift(), 36);
    drawOutlined(graphics, fmt::format("{:> 7} /{:< 7}", mp.shown, actor->getTotalMP()), 37, 63);
    if (actor->side == Side::Own) paintGrowth(graphics);
    graphics->resetFont();

    advance();
    if (tickCount >= kShowTicks) sendMessage(id);
}

void AttackEffectInfo::paintGrowth(DBufferGraphics* graphics) {
    constexpr int kItemsY = 110;
    drawImage(graphics, expIcon, 15, 80);
    drawBar(graphics, expSegment, 90, kBarWidth, exp.shown, expNeeded(*actor));
    drawImage(graphics, weaponIcon, 15, kItemsY);
    drawImage(graphics, coatIcon, 105, kItemsY);

    useFigureFont(graphics);
    drawOutlined(graphics, fmt::format("{:> 7} / {:< 7}", exp.shown, expNeeded(*actor)), 37, 85);
    drawTextEndingAt(graphics, expText(actor->weapon, weaponExp.shown), 70, kItemsY);
    drawTextEndingAt(graphics, expText(actor->coat, coatExp.shown), 160, kItemsY);
}

void AttackEffectInfo::advance() {
    hp.advance();
    mp.advance();
    if (actor->side != Side::Own) return;
    advanceExp(exp, expNeeded(*actor));
    advanceExp(coatExp, expNeeded(actor->coat));
    advanceExp(weaponExp, expNeeded(actor->weapon));
}
