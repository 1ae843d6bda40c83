/*
 * Controls that count ticks while a banner shows and then report that they are done through a
 * message.
 */
#include "battle/view/effects/BannerTimers.h"

#include "app/Chess.h"
#include "battle/view/MapView.h"
#include "graphics/DBufferGraphics.h"
#include "platform/engine/system/Log.h"
#include "state/History.h"

namespace {

// One trophy gives 240 ticks and three give 280.
int ticksForTrophies(int count) {
    return count == 0 ? 141 : 220 + 20 * count;
}

}  // namespace

void BannerTimer::onPaint(DBufferGraphics*) {
    if (tickCount >= limit) sendMessage(id + kDone);
}

// The text is only logged here; it is not kept for drawing.
BattleWinCondition::BattleWinCondition(std::string_view text, int controlId) : BannerTimer(controlId, 101) {
    engine::log::debug("win_condition ========== {}", text);
    if (history->game_scene == 0) Chess::getInstance()->isTeaching = true;
}

BattleBonus::BattleBonus(int prizeMoney, int controlId, const HistoryGood* first, const HistoryGood* second,
                         const HistoryGood* third)
    : BannerTimer(controlId, ticksForTrophies((first != nullptr) + (second != nullptr) + (third != nullptr))),
      money(prizeMoney) {
    // The area covers the screen, so the pointer tests with `contains` catch presses anywhere on
    // it.
    rect = mapview::screen();
}

void BattleBonus::onPaint(DBufferGraphics* graphics) {
    graphics->fillTransRect_Black(rect.x, rect.y, rect.width, rect.height);
    // The base sends the done message, so without this call the trophies would never report their
    // end.
    BannerTimer::onPaint(graphics);
}
