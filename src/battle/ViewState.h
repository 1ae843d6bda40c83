#pragma once

/// What a general's unit view is showing (`HistoryActor::actionPose` in a battle).
namespace ViewState {
enum Value : int {
    Standing = 0,
    Raised = 1,
    Guarding = 2,  ///< with the floating numbers
    Struck = 3,    ///< the hit pose, with the job's attack sound
    Weak = 4,
    AttackPose = 5,
    Swing = 6,
    DoubleSwing = 7,
    TurningRound = 8,
    Swaying = 9,
    Flinch = 10,
    Spin = 11,
    SpinAgain = 12,
    Walking = 13,
    Retreating = 14,  ///< leaves the field blinking
    Sinking = 15,     ///< leaves the field sinking
    Dying = 16,
    Hit = 17,  ///< a white flash and the damage numbers
    DeadlyWindUp = 18,
    SilentSwing = 19,
    GettingItem = 20,
    LosingItem = 21,
    Casting = 22,
    WindUp = 23,
    Dodging = 24,
    Cheering = 25,     ///< the raised pose with the floating numbers, briefly
    PlainRaised = 26,  ///< the same for longer, and unmasked
    Invisible = 27,
    Pushed = 28,
};

constexpr int kCount = Pushed + 1;

/// These states are final.
constexpr bool isLeaving(int state) {
    return state >= Retreating && state <= Dying;
}
constexpr bool isMoving(int state) {
    return state == Walking || state == Pushed;
}
}  // namespace ViewState
