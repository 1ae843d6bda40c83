// A general in every view state but the moving ones.

#include <exception>

#include "app/Sounds.h"
#include "battle/ai/Field.h"
#include "battle/view/MapView.h"
#include "battle/view/units/UnitSprite.h"
#include "data/ModConst.h"
#include "graphics/DBufferGraphics.h"
#include "net/AnalyticsEvent.h"
#include "platform/engine/system/Log.h"

using namespace ViewState;
using mapview::playEither;

namespace {

constexpr int kFullyWhite = 9;
// paintPose ends a pose when frameCount equals endsAt, and a counter that runs upwards does not
// meet -1. Such a pose stays until something else changes the state.
constexpr int kNever = -1;
constexpr int kTicksPerQuarterTurn = 6;

constexpr int kTurnSound = 6, kSwingSound = 7, kFaintSound = 8, kItemSound = 14, kRetreatSound = 16, kSinkSound = 17;
constexpr int kDeathSound = 22, kDeadlySound = 33;

struct Look {
    int state;
    Pose pose;
    int endsAt;  ///< the tick at which the general stands again
    // Whether DrawGainText runs on every tick of the pose.
    bool numbers = false;
};

// Rows are found by state, so their order is free. A state without a row is not drawn by paintPose
// and is not ended by it. For the states that poseAt animates, the pose given here is not used.
constexpr Look kLooks[] = {
    {Raised, poses::kRaised, 100},
    {Guarding, poses::kGuard, 100, true},
    {Struck, poses::kHit, 100},
    {Weak, poses::kWeak[0], 100},
    {AttackPose, poses::swing(0), 15},
    {Swing, poses::swing(0), 100},
    {DoubleSwing, poses::swing(0), 20},
    {TurningRound, poses::kStep[0], 24},
    {Swaying, poses::kWeak[0], 40},
    {Flinch, poses::kHit, 2},
    {Spin, poses::kGuard, 4},
    {SpinAgain, poses::kGuard, 4},
    {Hit, poses::kHit, 100, true},
    {DeadlyWindUp, poses::swing(0), 100},
    {SilentSwing, poses::swing(0), 100},
    {GettingItem, poses::kRaised, 15},
    {LosingItem, poses::kRaised, 15},
    {Casting, poses::swing(0), kNever},
    {WindUp, poses::swing(0), kNever},
    {Dodging, poses::kGuard, kNever, true},
    {Cheering, poses::kRaised, 20, true},
    {PlainRaised, poses::kRaised, 100, true},
};

// Times both the restart of the picture in poseAt and the second sound in playStateSound, which
// keeps them together.
constexpr int kSecondSwingAt = 10;

Pose poseAt(const Look& look, int tick) {
    // A swing moves on every second tick and holds its last stage: tick 1 is stage 0, ticks 2 and
    // 3 are stage 1, 4 and 5 stage 2, and from 6 on stage 3.
    const auto swing = [](int since) { return poses::swing(std::min(since / 2, 3)); };
    switch (look.state) {
        case Swing:
        case SilentSwing: return swing(tick);
        case DoubleSwing: return swing(tick < kSecondSwingAt ? tick : tick - kSecondSwingAt);
        // Within each quarter turn the general shows the second step for ticks 1 and 2, the first
        // for 3 and 4, and the second again for 5 and 6.
        case TurningRound: return poses::kStep[(tick - 1) % kTicksPerQuarterTurn / 2 == 1 ? 0 : 1];
        case Swaying: return poses::kWeak[tick / 10 % 2];
        default: return look.pose;
    }
}

// Returns draw flags, 0 for no glow. A hit is fully white for its first three ticks; a deadly
// wind-up whitens by one level a tick and stays at level 9 from tick 9 on.
int glowAt(int state, int tick) {
    constexpr int kFlashTicks = 3;
    if (state == Hit && tick <= kFlashTicks) return drawWhiten(kFullyWhite);
    return state == DeadlyWindUp ? drawWhiten(std::clamp(tick, 1, kFullyWhite)) : 0;
}

// Both kinds of turn come full circle: a spin turns on each of its 4 ticks, and TurningRound turns
// at ticks 1, 7, 13 and 19 of its 24.
bool turnsAt(int state, int tick) {
    return state == Spin || state == SpinAgain || (state == TurningRound && (tick - 1) % kTicksPerQuarterTurn == 0);
}

/// Below a sixth of its HP.
bool looksWeak(const HistoryActor& general) {
    const int64_t hp = general.GetCurHp();
    // Zero has to be settled before the division below. A negative HP counts as weak only once the
    // general has acted.
    if (hp == 0 || (hp < 0 && general.turn.actionFinished)) return true;
    // The division drops the fraction, so of 100 HP 17 is not yet weak (100 / 17 = 5) but 16 is
    // (100 / 16 = 6).
    return general.getTotalHP() / hp > 5;
}

void playWindUpSound(const HistoryActor& general) {
    if (modConst->NEW_PLAY_SOUNDS) return playSoundNew(qvData->dicJob[general.jobId].soundPre);
    // Narrowed so that a stored 65535 reads as -1, which means no sound.
    const auto sound = static_cast<int16_t>(qvData->dicJobClass[general.GetActorOccuType()].atk_music);
    if (sound >= 0) playSound(sound);
}

int landMask(int land) {
    switch (land) {
        case Land::Meadow: return 17;
        case Land::Forest: return 16;
        case Land::Snow: return 18;
        case Land::Marsh:
        case Land::Pond: return 15;
        default: return kNever;
    }
}

/// Water comes as pairs of marks: facing up, down and sideways.
int waterPair(int facing) {
    return facing == kFacingUp ? 0 : facing == kFacingDown ? 2 : 4;
}

}  // namespace

void BattleActor::paint(DBufferGraphics* graphics, bool previewing, const SkillAttr* skill) {
    // Returning before the count means that the animation of a hidden general stands still.
    if (field::isHidden(actor)) return;
    const Sprite sprite(graphics, *this);
    ++frameCount;
    try {
        paintLand(graphics);
        // Read once, because the painters below may change the pose, and one paint should follow a
        // single state throughout.
        const int state = actor->actionPose;
        if (state == Standing) {
            paintStanding(sprite);
            paintUnnormalState(graphics, previewing, skill);
        } else if (isMoving(state)) {
            paintMoving(sprite, state);
        } else {
            // Comes before the painters, since paintLeaving multiplies frameCount and would make
            // the sound of the first tick miss its moment.
            playStateSound(state);
            if (state == Dying)
                paintDying(sprite);
            else if (isLeaving(state))
                paintLeaving(sprite, state);
            else
                paintPose(sprite, state);
        }
        paintMissMark(graphics);
    } catch (const std::exception& error) {
        engine::log::warn("warning image_index {} actor_id {},exception {}", sprite.number, actor->actorId,
                          error.what());
        analytics::post("custom_crash", {{"reason", "角色图像绘制失败"},
                                         {"scene_id", history->game_scene},
                                         {"image_index", sprite.number},
                                         {"actor_id", static_cast<int>(actor->actorId)},
                                         {"exception", error.what()}});
    }
    // Placed after the catch so that the mask is dropped even when a painter threw; otherwise it
    // would stay set for whatever is drawn next.
    graphics->maskImage = nullptr;
}

bool BattleActor::isWading() const {
    return terrainKind() == Land::River && actor->effects.seid363Value == 0 && actor->direction >= 0 &&
           actor->direction < kFacings;
}

void BattleActor::paintLand(DBufferGraphics* graphics) {
    constexpr int kFirstWaterMask = 35;
    // The ripple of a walker is left to paintMoving, which draws it between the cells; here it
    // would stay behind on the cell.
    if (actor->actionPose == Walking || !isWading()) {
        graphics->maskImage = history->mark_images[landMask(terrainKind())];
        return;
    }
    // The phase changes every ten paints and picks the same half of the pair for mask and ripple.
    // Facing down in phase 1 gives mask 35 + 2 + 1 = 38 and ripple 29 + 2 + 1 = 32.
    const int phase = frameCount / 10 % 2;
    graphics->maskImage = history->mark_images[kFirstWaterMask + waterPair(actor->direction) + phase];
    paintWater(graphics, phase, screenPos());
}

void BattleActor::paintWater(DBufferGraphics* graphics, int phase, DPoint at) const {
    constexpr int kFirstRipple = 29;
    // A ripple would give away the cell of a general who is not to be seen.
    if (mapview::concealed(*actor)) return;
    graphics->drawImage(history->mark_images[kFirstRipple + waterPair(actor->direction) + phase], at.x, at.y,
                        kDrawMirror);
}

void BattleActor::paintStanding(const Sprite& sprite) {
    const bool weak = looksWeak(*actor);
    // The unsigned cast keeps the phase within 0 to 19 even for a negative counter, so phase / 10
    // is a valid index of the two poses.
    const int phase = static_cast<int>(static_cast<unsigned>(normal_frame) % 20);
    if (actor->turn.actionFinished) {
        sprite.draw(weak ? poses::kWeak[0] : poses::kRested, kDrawDark);
    } else {
        const bool sick = actor->states.has(StateCode::Poison) || actor->states.abilityStateTier != 0;
        sprite.draw((weak ? poses::kWeak : poses::kStep)[phase / 10], blink && sick ? kDrawGreenTint : 0);
    }
    // Set after drawing, so the green tint of a sick general follows the phase of the paint
    // before.
    blink = phase > 4 && phase <= 15;
}

void BattleActor::paintPose(const Sprite& sprite, int state) {
    const Look* look = std::ranges::find(kLooks, state, &Look::state);
    // A general without the Special sheet has no picture for a hit; leaving here also skips the
    // numbers and the end of the pose.
    if (look == std::end(kLooks) || (state == Hit && !sprite.sheet(Pose::Special))) return;

    // Turned before drawing, so that the new facing shows on the same tick.
    if (turnsAt(state, frameCount)) actor->direction = static_cast<int16_t>((actor->direction + 1) % kFacings);
    if (state == PlainRaised) sprite.graphics->maskImage = nullptr;
    sprite.draw(poseAt(*look, frameCount), glowAt(state, frameCount));

    constexpr int kIconInset = 10;
    const DPoint at = screenPos();
    // The icon rises by a pixel a tick, from 9 below the top of the cell on tick 1 to 5 above it
    // on tick 15. A lost item takes the opposite way and passes through fade levels 1 to 4.
    if (state == GettingItem)
        sprite.graphics->drawImage(goodImg.get(), at.x + kIconInset, at.y + kIconInset - frameCount);
    if (state == LosingItem) {
        sprite.graphics->drawImage(goodImg.get(), at.x + kIconInset, at.y - kIconInset + frameCount,
                                   kDrawMasked | drawCrossFade(1 + frameCount / 4));
    }
    if (look->numbers) DrawGainText(sprite.graphics);
    // Checked last, so the closing tick is still drawn in this pose.
    if (frameCount == look->endsAt) setState(Standing);
}

void BattleActor::paintLeaving(const Sprite& sprite, int state) {
    constexpr int kLastTick = 14, kRowsPerTick = 3;
    const int speed = history->setting(Setting::ShowSpeed);
    // The product is kept in the member and grows from paint to paint. From 1, Fast gives 10 and
    // then (10 + 1) * 10 = 110, so the general is gone on the second paint; Medium gives 5 and
    // then 30, with the same result. At the remaining speed all 14 ticks are seen.
    frameCount *= speed == Speed::Fast ? 10 : speed == Speed::Medium ? 5 : 1;

    if (frameCount > kLastTick) {
        withdraw();
        // Comes after withdraw, so the update finds the general already off the field.
        if (state == Sinking) history->updateGoodEffect();
    } else if (state == Sinking) {
        // Draws three rows fewer on each tick, so the figure shrinks as it sinks.
        sprite.draw(poses::kFront, 0, {}, kCellSize - kRowsPerTick * frameCount);
    } else if (frameCount % 6 < 3) {
        sprite.draw(poses::kWeak[0]);
    }
}

// Blinks slowly, blinks fast, turns white, and fades.
void BattleActor::paintDying(const Sprite& sprite) {
    // Up to tick 15 the general is drawn for three ticks in six, up to 30 for one in three.
    // Whiteness then climbs from level 4 (31 / 3 - 6) to 9, and from tick 49 the fade runs from
    // level 3 to 6. Tick 60 takes the general off the field.
    const int tick = frameCount;
    const Pose& pose = poses::kWeak[0];
    if (tick <= 15) {
        if (tick % 6 < 3 || tick == 15) sprite.draw(pose);
    } else if (tick <= 30) {
        if (tick % 3 == 0) sprite.draw(pose);
    } else if (tick <= 48) {
        sprite.draw(pose, drawWhiten(std::min(tick / 3 - 6, kFullyWhite)));
    } else if (tick < 60) {
        sprite.draw(pose, drawWhiten(kFullyWhite) | drawCrossFade(tick / 3 - 13));
    } else {
        withdraw();
        history->updateGoodEffect();
    }
}

void BattleActor::withdraw() {
    actor->battleState = Presence::OffField;
    actor->counters.deathShown = 1;
}

void BattleActor::playStateSound(int state) const {
    const int attackSound = qvData->dicJob[actor->jobId].soundAtk;
    const auto swing = [&] { modConst->NEW_PLAY_SOUNDS ? playSoundNew(attackSound) : playSound(kSwingSound); };
    const auto turn = [] { playEither(kTurnSound, "SOUND_ACTOR_TURN"); };

    if (state == DoubleSwing && frameCount == kSecondSwingAt) swing();
    if (state == TurningRound && frameCount == 13) turn();
    if (state == Dying && frameCount == 30) playEither(kDeathSound, "SOUND_ACTOR_LEAVE_DEAD");
    if (state == DeadlyWindUp && frameCount == 6) playEither(kDeadlySound, "SOUND_DEADLY_PREPARE_ATTACK");
    // The sounds above fall in the middle of a state; those below are played once, on its first
    // tick.
    if (frameCount != 1) return;

    switch (state) {
        case Struck:
            // Without a sound of the job's own, a struck general falls through to the common one.
            if (modConst->NEW_PLAY_SOUNDS && attackSound > 0) return playSoundNew(attackSound);
            [[fallthrough]];
        case Raised:
        case Guarding:
        case Weak:
        case AttackPose:
        case Swaying:
        case Flinch: return playEither(kFaintSound, "SOUND_FAINT");
        case Swing:
        case DoubleSwing: return swing();
        case TurningRound: return turn();
        case Retreating: return playEither(kRetreatSound, "SOUND_ACTOR_LEAVE_NORMAL");
        case Sinking: return playEither(kSinkSound, "SOUND_ACTOR_LEAVE_HIDE");
        case DeadlyWindUp:
        case WindUp: return playWindUpSound(*actor);
        case GettingItem: return playEither(kItemSound, "SOUND_GET_GOOD");
        case Casting: return playSound(kFaintSound);
        default: return;
    }
}
