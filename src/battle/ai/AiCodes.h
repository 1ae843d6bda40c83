#pragma once

#include <cstdint>

/// What kind of normal attack is being made. The low five bits choose the damage scaling.
namespace AttackType {
enum Value : int32_t {
    Normal = 0,
    Double = 2,  ///< the repeat strike
    Triple = 4,
    Counter = 8,
    Riposte = 16,   ///< answers a counter
    Deadly = 0x20,  ///< a bit, added by the real outcome
    Pursuit = 64,
    Joint = 65,  ///< assist attack
    SuperCounter = 67,
};

constexpr int32_t kKindMask = 0x1f;
}  // namespace AttackType

/// Why a skill is being cast (`BattleAI::skillType`).
namespace CastType {
enum Value : int32_t {
    Normal = 0,
    Repeat = 2,
    Joint = 8,  ///< support skill
    ThrownBack = 16,
    Automatic = 32,  ///< also the last words of a fallen general
    RepeatPursuit = 64,
};
}  // namespace CastType

/// The orders of a computer-controlled general (`HistoryActor::aiMode`).
namespace AiMode {
enum Value : int16_t {
    Passive = 0,       ///< acts on what it can reach, otherwise stays
    Aggressive = 1,    ///< and otherwise walks towards the nearest opponent
    Hold = 2,          ///< never leaves its cell
    AttackTarget = 3,  ///< hunts `aiTargetId`
    GoToPoint = 4,     ///< heads for its target cell, fighting on the way
    Follow = 5,        ///< stays by `aiTargetId`
    FleeToPoint = 6,   ///< heads for its target cell and only looks after itself
    AttackOnly = 7,    ///< as `Aggressive`, without skills
};
}  // namespace AiMode

/// What made an outcome (`ActionSingleGain::sourceKind`). Effects use 0 for "either".
namespace SourceKind {
enum Value : int32_t { Any = 0, Attack = 1, Skill = 2 };
}

/// The real outcome moves the HP and MP of each blow that uses no item by a draw from -kJitterReach to kJitterReach,
/// which no prediction knows.
constexpr int kJitterReach = 2;

/// `BattleAI::attackMode` of a besiege attack: the chain of strikes counts down from here.
constexpr int32_t kBesiegeAttack = 3;
/// `ActionGain::moveIndex` of an action for which no cell was chosen.
constexpr int32_t kNoMove = -1;
