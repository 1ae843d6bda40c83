// A general on its way along the chosen path.

#include "app/Sounds.h"
#include "battle/BattleReplay.h"
#include "battle/ai/Field.h"
#include "battle/view/MapView.h"
#include "battle/view/units/UnitSprite.h"
#include "data/ModConst.h"
#include "script/CommandRegistry.h"
#include "script/format/StoryParams.h"

namespace {

// Indexed by Facing, so the order must stay up, right, down, left. Rows count downwards, hence up
// is -1.
constexpr DPoint kFacingSteps[] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};

// Points into the shared moveList, so the result must not be kept across a change to that list.
// Null when move_index chooses no path.
const MovePath* chosenPath() {
    const int index = BattleActor::move_index;
    return index >= 0 && index < std::ssize(BattleActor::moveList) ? &BattleActor::moveList[index] : nullptr;
}

int facingTowards(const HistoryActor& general, DPoint cell) {
    // The column decides first and the row only when the columns agree. On the cell itself the
    // facing is kept.
    if (cell.x != general.x) return cell.x < general.x ? kFacingLeft : kFacingRight;
    if (cell.y != general.y) return cell.y < general.y ? kFacingUp : kFacingDown;
    return general.direction;
}

/// Looks past comrades, on whose cells the walker could not stop. A replay walks to where the battle's walk ended,
/// which an ambush has already cut short, and its way there need not be the one that the battle took.
bool runsIntoAmbush(const HistoryActor& walker, const MovePath& path, int step) {
    if (!mapview::fogOn() || walker.side == Side::Enemy || replay.mode == BattleReplay::Mode::Playing) return false;
    for (; step < std::ssize(path.steps); ++step) {
        const HistoryActor* waiting = history->FindActorPosition(path.steps[step].x, path.steps[step].y);
        // A free cell ahead, or the walker's own, lets the walk go on, and the test is made again
        // at the next cell. Comrade, comrade, enemy stops the walker now; comrade, free cell,
        // enemy does not yet.
        if (!waiting || waiting == &walker) return false;
        if (waiting->side == Side::Enemy) return true;
    }
    return false;
}

/// A move that no command made still needs one in the replay.
void recordMove(const HistoryActor& general) {
    if (replay.mode != BattleReplay::Mode::Recording || replay.isMovedActorByInstruct32()) return;
    std::unique_ptr<Script> command = CommandRegistry::create(ScriptCode::ActorMove);
    auto* move = dynamic_cast<params::ActorMove*>(command.get());
    if (!move) return;
    move->general = static_cast<int16_t>(general.actorId);
    move->x = general.x;
    move->y = general.y;
    move->finalFacing = general.direction;
    replay.setScriptToSave(std::move(command));
}

/// 0 where the job's own steps are heard.
int groundSound(int land) {
    switch (land) {
        case Land::Snow: return 26;
        case Land::Meadow:
        case Land::Forest: return 27;
        case Land::Marsh:
        case Land::Pond: return 28;
        case Land::River: return 29;
        default: return 0;
    }
}

}  // namespace

void BattleActor::GenerateDefaultMove(int targetX, int targetY) {
    clearMoveList();
    actor->GenerateDefaultMove(actor->x, actor->y, targetX, targetY, false);
}

int BattleActor::prepareMove() {
    constexpr int kFastestPace = 24, kMounted = 2;
    move_x = move_y = move_step = 0;
    // The clamp also keeps the divisor below above zero, whatever the stored setting.
    const int speed = std::clamp(history->setting(Setting::MoveSpeed), Speed::Fast, Speed::Slow);
    PIXEL_PER_FRAME = kFastestPace / (speed + 1);
    // Below the fastest speed, those without a mount go at half the pace: a setting of 1 gives 12
    // pixels a tick when mounted and 6 otherwise.
    if (speed != Speed::Fast && qvData->dicJob[actor->jobId].move != kMounted) PIXEL_PER_FRAME /= 2;

    const MovePath* path = chosenPath();
    // The additional tick is the one on which beginStep enters the last cell and ends the move.
    // Three steps at eight ticks a cell make 25.
    return path ? static_cast<int>(path->steps.size()) * (kCellSize / PIXEL_PER_FRAME) + 1 : 0;
}

void BattleActor::paintMoving(const Sprite& sprite, int state) {
    const int ticksPerCell = kCellSize / PIXEL_PER_FRAME;
    const int tick = (frameCount - 1) % ticksPerCell;
    // A new cell begins. The offset returns to zero because beginStep now puts the general on the
    // cell that the offset had led to.
    if (tick == 0) {
        move_x = move_y = 0;
        if (const MovePath* path = chosenPath())
            beginStep(*path, state);
        else
            standStill();
    }

    // Asks for the pose anew, since beginStep or standStill may just have ended the walk; a
    // general who has arrived must not slide on.
    if (actor->actionPose != ViewState::Standing && actor->direction >= 0 && actor->direction < kFacings) {
        move_x += kFacingSteps[actor->direction].x * PIXEL_PER_FRAME;
        move_y += kFacingSteps[actor->direction].y * PIXEL_PER_FRAME;
    }
    if (!mapview::concealed(*actor)) sprite.draw(poses::kStep[tick < ticksPerCell / 2 ? 0 : 1], 0, {move_x, move_y});
    if (isWading()) paintWater(sprite.graphics, frameCount % 2, field::moved(screenPos(), DPoint(move_x, move_y)));
    if (!moveList.empty()) playFootsteps(state);
}

void BattleActor::beginStep(const MovePath& path, int state) {
    const int length = static_cast<int>(path.steps.size());
    // The position follows one step behind the picture. On a path of two cells the first call only
    // turns the general, the second enters cell 1 and turns to cell 2, and the third enters cell 2
    // and ends the move.
    if (move_step > 0 && move_step <= length) {
        actor->x = static_cast<uint16_t>(path.steps[move_step - 1].x);
        actor->y = static_cast<uint16_t>(path.steps[move_step - 1].y);
        history->CheckPosActor(actor);
    }
    if (runsIntoAmbush(*actor, path, move_step)) {
        // Counts the rest of the path as walked, so that the move ends just below, on the cell
        // reached. It also costs the general the turn, unless seid369Value is set.
        move_step = length;
        if (actor->effects.seid369Value == 0) actor->turn.actionFinished = 1;
    }
    if (move_step >= length) return endMove(state);
    actor->direction = static_cast<int16_t>(facingTowards(*actor, path.steps[move_step++]));
}

void BattleActor::standStill() {
    setState(ViewState::Standing);
    // The wanted facing serves once: the exchange puts back -1, so a later move does not inherit
    // it.
    if (move_end_direction >= 0) actor->direction = static_cast<int16_t>(std::exchange(move_end_direction, -1));
}

void BattleActor::endMove(int state) {
    // Has to come before recordMove, which stores the facing that is set here.
    standStill();
    if (is_default_move) clearMoveList();
    if (state == ViewState::Walking && modConst->USE_LONG_SOUNDS == 1) playSoundNew(0, kSoundOnce);
    recordMove(*actor);
}

void BattleActor::playFootsteps(int state) const {
    constexpr int kLongSoundTicks = 120;
    constexpr int kStepSounds[] = {0, 23, 24, 25, 45};
    const OccupationAttr& job = qvData->dicJob[actor->jobId];
    const bool walking = state == ViewState::Walking;
    if (walking && modConst->USE_LONG_SOUNDS == 1) {
        // The long sound starts on tick 1 and again every 120 ticks, in place of single steps.
        if (frameCount % kLongSoundTicks == 1) playSoundNew(job.soundMov);
        return;
    }
    // One sound for every two cells walked, and none once the path is gone.
    if (frameCount % (2 * kCellSize / PIXEL_PER_FRAME) != 1 || !chosenPath()) return;

    // The first match wins: the job's own sound if canTerrian is not set, then the sound of the
    // ground, then the job's music number.
    const bool fromDictionary = walking && modConst->NEW_PLAY_SOUNDS;
    if (fromDictionary && !job.canTerrian) return playSoundNew(job.soundMov);
    if (const int sound = groundSound(terrainKind())) return playSound(sound);
    if (job.music == 0) return;
    if (job.music < std::size(kStepSounds)) return playSound(kStepSounds[job.music]);
    // Numbers beyond the table are played as they are with the new sounds; otherwise sound 23
    // stands in.
    playSound(fromDictionary ? job.music : kStepSounds[1]);
}
