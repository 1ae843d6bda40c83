/*
 * Changes a general's pose and finds and draws the sheet that goes with it. setState is the way
 * into a new pose: it resets the frame count and the figures shown, and returns how long callers
 * should wait, from a table or, for movement, from prepareMove. Drawing starts from a sheet
 * number, made of the general's image and the colours of his army, and cuts one frame out of that
 * sheet by pose and facing. The pose and position live in the HistoryActor, which the rest of the
 * battle reads too.
 */
#include "battle/BattleActor.h"

#include <fmt/format.h>

#include "battle/ai/Field.h"
#include "battle/view/MapView.h"
#include "battle/view/units/UnitSprite.h"
#include "graphics/DBufferGraphics.h"

namespace {

/// What callers wait for; it need not match the end of the drawing.
int durationOf(int state) {
    using namespace ViewState;
    // States that are not listed give 0, so callers do not wait for them.
    switch (state) {
        case Flinch: return 2;
        case Swing: return 4;
        case Spin:
        case SpinAgain: return 10;
        case AttackPose:
        case Retreating:
        case Sinking:
        case GettingItem:
        case LosingItem:
        case Casting:
        case WindUp: return 15;
        case DoubleSwing: return 20;
        case TurningRound: return 24;
        case DeadlyWindUp: return 30;
        case Swaying: return 40;
        case Dying: return 60;
        default: return 0;
    }
}

/// How many sheets after the general's first its army's colours are found.
int colourOffset(const HistoryActor& general) {
    constexpr int kLastColouredImage = 100, kLastVariant = 7;
    // Images above 100 have no coloured variants. Below that, a variant from 1 to 7 is fixed and
    // gives 0 to 6, whatever the side; a higher one gives 0. Without a variant, control by the
    // enemy goes before control by a friend, and both before the general's own side.
    if (general.unitImageId > kLastColouredImage) return 0;
    if (general.sImageVariant >= 1 && general.sImageVariant <= kLastVariant) return general.sImageVariant - 1;
    if (general.sImageVariant > kLastVariant) return 0;
    if (general.enemyControlRounds != 0) return static_cast<int>(Side::Enemy);
    if (general.friendControlRounds != 0) return static_cast<int>(Side::Friend);
    return std::max(static_cast<int>(general.side), 0);
}

}  // namespace

BattleActor::~BattleActor() {
    goodImg.reset();
}

int BattleActor::setState(int state) {
    // Leaving is final: while such a pose runs, no other replaces it, and a general whose death
    // has been shown cannot begin one again.
    if (ViewState::isLeaving(actor->actionPose)) return 0;
    if (ViewState::isLeaving(state) && actor->counters.deathShown == 1) return 0;

    frameCount = 0;
    actor->actionPose = static_cast<int8_t>(state);
    if (actor->actionPose == -1) actor->actionPose = ViewState::Standing;
    actor->battleState = Presence::OnField;
    hurtValue = mpHurtValue = moneyValue = 0;
    // The dodge itself is over in a few ticks, too soon to read that the blow missed; what the next blow deals or the
    // general's fall takes its place.
    constexpr int kMissShownTicks = 45;
    using namespace ViewState;
    if (state == Dodging)
        missTicks = kMissShownTicks;
    else if (isLeaving(state) || state == Guarding || state == Hit || state == Cheering || state == PlainRaised)
        missTicks = 0;
    history->CheckPosActor(actor);
    return ViewState::isMoving(state) ? prepareMove() : durationOf(state);
}

void BattleActor::SetGoodImage(int itemId) {
    constexpr float kIconScale = 0.33f;
    const GoodAttr* item = qvData->dicItem.find(itemId);
    // An unknown id clears the image that was held.
    goodImg = item ? CreateShrinkImageFile(fmt::format("img/Items/{}.png", item->image_id), kIconScale, true) : nullptr;
}

DPoint BattleActor::screenPos() const {
    return {actor->xx() - history->view_x, actor->yy() - history->view_y};
}

int BattleActor::terrainKind() const {
    // Clamped so that the land can be looked up for a general who stands outside the map.
    const DPoint cell = mapview::clampToMap(field::cellOf(actor));
    return history->getLandAttr(cell.x, cell.y)->mapid;
}

int BattleActor::spriteNumber() const {
    constexpr int kFallbacks = 2;
    int number = history->getBattleActorImageId(actor->actorId) + colourOffset(*actor);
    // Steps down past missing attack sheets, twice at most and never below 0: with 12 and 11
    // missing it returns 10 without looking at that one.
    for (int tried = 0; tried < kFallbacks && number > 0 && !history->unit_atk_images[number]; ++tried) --number;
    return number;
}

const QVImage* BattleActor::Sprite::sheet(Pose::Sheet which) const {
    if (which == Pose::Move) return history->unit_mov_images[number];
    return which == Pose::Attack ? history->unit_atk_images[number] : history->unit_spc_images[number];
}

void BattleActor::Sprite::draw(const Pose& pose, int effects, DPoint offset, int rows) const {
    constexpr int kAttackMargin = 8;
    const int margin = pose.sheet == Pose::Attack ? kAttackMargin : 0;
    // Frames on attack sheets are 8 pixels larger on every side, and the drawing is moved back by
    // as much, so the figure still sits on its cell.
    const int size = kCellSize + 2 * margin;
    const int facing = view.actor->direction;
    const int frame = facing == kFacingUp ? pose.up : facing == kFacingDown ? pose.down : pose.left;
    // There is no frame for facing right: the left one is mirrored. A pose that uses the same
    // frame for left and down is not mirrored.
    const bool mirrored = facing == kFacingRight && pose.left != pose.down;

    const DPoint at = view.screenPos();
    // Frames lie one below the other: with cells of 48, frame 3 of an attack sheet begins at 3 *
    // 64 = 192. A smaller value of rows draws only the upper part of the frame.
    graphics->drawRegion(sheet(pose.sheet), 0, frame * size, size, rows + 2 * margin,
                         kDrawMasked | effects | (mirrored ? kDrawMirror : 0), at.x + offset.x - margin,
                         at.y + offset.y - margin);
}
