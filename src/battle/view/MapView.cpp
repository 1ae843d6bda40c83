/*
 * Converts between map cells and screen pixels for what is drawn over the battle map, tells what
 * the fog hides, and works out the amounts that previews show. It stores nothing itself: positions
 * use the scroll offset in `history` at the moment of the call, so a screen position goes stale
 * once the view scrolls. The amounts build on one another, from `lossRange` through `healRange` to
 * the texts.
 */
#include "battle/view/MapView.h"

#include <algorithm>

#include "app/Sounds.h"
#include "battle/BattleControler.h"
#include "battle/ai/AiCodes.h"
#include "battle/ai/Field.h"
#include "core/TextUtils.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/codes/ItemKind.h"
#include "graphics/ChessViewTool.h"
#include "graphics/DBufferGraphics.h"

namespace mapview {

DRect screen() {
    const ChessViewTool* view = ChessViewTool::getInstance();
    return {0, 0, view->getScreenWidth(), view->getScreenHeight()};
}

DPoint toScreen(DPoint cell) {
    return {cell.x * kCellSize - history->view_x, cell.y * kCellSize - history->view_y};
}

// Undoes `toScreen` by adding the scroll offset before dividing. The result may lie outside the
// map; `clampToMap` brings it back in.
DPoint cellAt(int screenX, int screenY) {
    return {(history->view_x + screenX) / kCellSize, (history->view_y + screenY) / kCellSize};
}

// The lower bound is applied last, so a map of width 0 gives 0 and not -1.
DPoint clampToMap(DPoint cell) {
    return {std::max(0, std::min(cell.x, history->map_width - 1)),
            std::max(0, std::min(cell.y, history->map_height - 1))};
}

void drawOnCell(DBufferGraphics* graphics, const QVImage* image, DPoint cell) {
    const DPoint at = toScreen(cell);
    graphics->drawImage(image, at.x, at.y);
}

// On a screen 800 wide, a cell drawn at x 500 gets the panel on its left, and one at 400 or less
// on its right. In the lower half the panel starts one cell higher.
DPoint panelCorner(DPoint cell, int panelWidth) {
    const DPoint at = toScreen(cell);
    return {at.x > screen().width / 2 ? at.x - panelWidth : at.x + kCellSize,
            at.y > screen().height / 2 ? at.y - kCellSize : at.y};
}

bool fogOn() {
    return history->peekVar(Var::FogOfWar) == 1;
}

bool fogged(DPoint cell) {
    return field::underFog(cell) && fogOn();
}

bool concealed(const HistoryActor& general) {
    return general.side == Side::Enemy && fogged(field::cellOf(&general));
}

bool isMarkedEnemy(const HistoryActor& general) {
    return general.enemyClass != 0 && history->peekVar(Var::AssistStrength) != 0;
}

const char* spentForNothingAt(DPoint cell) {
    const BattleControler* control = BattleControler::getInstance();
    if (!control) return nullptr;
    // The last candidate aimed at the cell, as the controller takes it.
    const ActionGain* aimed = nullptr;
    // The loop does not stop at a match, so a later candidate for the same cell replaces an
    // earlier one.
    for (const auto& candidate : control->ai.gainList)
        if (candidate->targetCell == cell) aimed = candidate.get();
    if (!aimed || !aimed->restoresNothing()) return nullptr;
    const ActionSingleGain& first = aimed->gains[0];
    const int itemKind = aimed->item ? aimed->item->ueid : -1;
    // HP is tested before MP, so an action that concerns both is refused with the HP word. The
    // item's kind counts even if the first gain shows no change.
    if (first.hpChange > 0 || itemKind == ItemKind::RestoreHp) return "hpyiman";
    return first.mpChange > 0 || itemKind == ItemKind::RestoreMp ? "mpyiman" : "wuyichang";
}

int widthOf(const QVImage* image) {
    return image ? image->width : 0;
}

int heightOf(const QVImage* image) {
    return image ? image->height : 0;
}

void playEither(int code, std::string_view name) {
    if (modConst->NEW_PLAY_SOUNDS)
        playSoundNew(name);
    else
        playSound(code);
}

std::string shortAmount(long long amount) {
    return largeAmountText(amount);
}

// With a reach of 2, a loss of 31 would give 29 to 33, and a loss of 2 would give 1 to 4. A loss
// that does not vary comes back as it is, even 0.
std::pair<int64_t, int64_t> lossRange(int64_t loss, bool varies) {
    if (!varies) return {loss, loss};
    return {std::max<int64_t>(loss - kJitterReach, 1), loss + kJitterReach};
}

namespace {

std::string rangeText(int64_t least, int64_t most) {
    // The texts are compared, not the amounts, so different ends that shorten to the same text
    // show as one.
    const std::string low = shortAmount(least), high = shortAmount(most);
    return low == high ? low : low + "~" + high;
}

}  // namespace

std::string lossText(int64_t loss, bool varies) {
    const auto [least, most] = lossRange(loss, varies);
    return rangeText(least, most);
}

// The cap comes after the floor of 1 in `lossRange`, so with no HP missing both ends are 0. Where
// both ends exceed the missing HP they become equal, and `healText` shows one amount.
std::pair<int64_t, int64_t> healRange(int64_t heal, int64_t missing, bool varies) {
    const auto [least, most] = lossRange(heal, varies);
    return {std::min(least, missing), std::min(most, missing)};
}

std::string healText(int64_t heal, int64_t missing, bool varies) {
    const auto [least, most] = healRange(heal, missing, varies);
    return rangeText(least, most);
}

}  // namespace mapview
