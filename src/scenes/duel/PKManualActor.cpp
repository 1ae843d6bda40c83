/*
 * Keeps one fighter's duel state and animates his figure. The screen starts an action with
 * SetActorState; from then on every onPaint shows one tick of it and counts on, until the figure
 * falls back to Idle by itself. Choices travel the other way, through the duel screen that is
 * looked up by its id. Calls to enter and leave must come in pairs, since the general's own buff
 * levels are held here in between.
 */
#include "scenes/duel/PKManualActor.h"

#include <cstdlib>
#include <string>

#include "app/Chess.h"
#include "app/Sounds.h"
#include "data/records/GoodAttr.h"
#include "graphics/DBufferGraphics.h"
#include "scenes/duel/DuelSheets.h"
#include "scenes/duel/PKManualScreen.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace {

using Sheets = DuelSheets;

PKManualScreen* duelScreen() {
    return dynamic_cast<PKManualScreen*>(Chess::getInstance()->getScreenByID(ScreenId::PKManual));
}

}  // namespace

void PKManualActor::SelectSkill(const SkillAttr* skill) {
    if (PKManualScreen* duel = duelScreen(); duel && skill) duel->GenerateOwnMostGain(skill, nullptr);
}

void PKManualActor::SelectGood(const GoodAttr* item) {
    PKManualScreen* duel = duelScreen();
    if (!duel || !item) return;
    itemImage = history->GetGoodImage(item->good_id);
    if (!itemImage) return;
    // The stock drops by one only after the duel, the item and its picture are found, so a choice
    // that ends early costs nothing.
    history->setConsumeGoodNum(item->good_id, -1, 0);
    duel->GenerateOwnMostGain(nullptr, item);
}

void PKManualActor::enter() {
    savedBuffLevels = std::exchange(general->states.abilityState, {});
    hp = general->getTotalHP();
    mp = general->getTotalMP();
    general->UpdateSkills();
}

void PKManualActor::leave() {
    general->states.abilityState = savedBuffLevels;
}

// Clears the number over the figure, so a new shownChange must be set after this call. The 20 and
// 60 ticks returned outlast the animations, which onPaint ends at tick 16 and 55.
int PKManualActor::SetActorState(State next) {
    state = next;
    tick = 0;
    shownChange = 0;
    return next == State::Idle ? 0 : next == State::Advance ? 20 : 60;
}

void PKManualActor::onPaint(DBufferGraphics* graphics) {
    constexpr int kIdleCycle = 20, kAdvanceEnd = 16, kActionEnd = 55;
    if (state == State::Idle) tick %= kIdleCycle;
    if (tick >= (state == State::Advance ? kAdvanceEnd : kActionEnd))
        SetActorState(State::Idle);
    else
        paintState(graphics);
    DrawActorHurt(graphics);
    ++tick;
}

void PKManualActor::paintState(DBufferGraphics* graphics) {
    const Sheets sheets(*general);
    const int look = isPlayer ? kDrawNormal : kDrawMirror;
    const auto draw = [&](const QVImage* sheet, int index) {
        const int side = sheet == sheets.atk ? Sheets::kAttackFrame : Sheets::kFrame;
        // Half of what an attack frame has beyond a normal one comes off both coordinates, which
        // keeps the figure centred: sides of 64 and 48 would shift it by 8.
        const int overhang = (side - Sheets::kFrame) / 2;
        graphics->drawRegion(sheet, 0, index * side, side, side, look, x - overhang, y - overhang);
    };
    const auto sound = [&](int code, int atTick) {
        if (tick == atTick) playSound(code);
    };

    switch (state) {
        case State::Idle: return draw(sheets.mov, Sheets::kWalk + tick / 10);
        case State::Advance:
            // The 16 painted ticks at 5 pixels bring each fighter 80 pixels inwards.
            x += isPlayer ? -5 : 5;
            if (tick % 4 == 0) playDuelWalkSound(*general);
            return draw(sheets.mov, Sheets::kWalk + tick % 4 / 2);
        case State::Attack:
            sound(DuelSound::Swing, 1);
            if (tick < 18) return draw(sheets.atk, std::min(Sheets::kSwing + tick / 3, Sheets::kSwingEnd));
            break;
        case State::Hit:
            sound(DuelSound::Hit, 12);
            if (tick >= 12 && tick < 18) return draw(sheets.spc, Sheets::kHurt);
            break;
        case State::Cast:
            sound(DuelSound::Pose, 14);
            if (tick < 15) return draw(sheets.atk, Sheets::kSwing);
            break;
        case State::Struck:
            if (tick >= 15) return draw(sheets.spc, Sheets::kHurt);
            break;
        case State::UseItem:
            sound(DuelSound::Item, 1);
            if (tick >= 30) break;
            draw(sheets.spc, Sheets::kRaise);
            if (tick < 15) return graphics->drawImage(itemImage, x + 10, y + 10 - tick);
            // From tick 15 the picture sinks again, while its fade step grows from 4 to 8 at tick
            // 29.
            return graphics->drawImage(itemImage, x + 10, y - 10 + tick, look | drawCrossFade(1 + tick / 4));
    }
    // Reached by every tick that has no picture of its own: the figure just stands.
    draw(sheets.mov, Sheets::kWalk);
}

void PKManualActor::DrawActorHurt(DBufferGraphics* graphics) const {
    constexpr int kLossColor = 0xFF00FF, kGainColor = 0x00FF00;
    if (shownChange == 0) return;
    graphics->setFont(kFont16);
    graphics->setBgColor_RGB(0).setColor_RGB(shownChange < 0 ? kLossColor : kGainColor);
    graphics->drawString_frame(std::to_string(std::abs(shownChange)), x, y);
    graphics->resetFont();
}
