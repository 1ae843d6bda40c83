#pragma once

#include <cstdint>

/// Where a special effect (seid) comes from. The first three are also the equipment slots.
enum class SEID_TYPE : int32_t {
    Weapon = 0,
    Coat = 1,
    Assist = 2,
    Job = 3,
    Own = 4,
    Learned = 5,
    Consumed = 6,
    Suit = 7,
    SpecialSkill = 8,
    WeaponAccessory = 12,
    CoatAccessory = 13,
    AssistAccessory = 14,
    Interim = 15,  ///< handed over by another general for some rounds
    Skin = 16,
    Replacement = 17,
    Conditional = 18,
    Codex = 19,
    Buff = 20,
    Stage = 21,  ///< stage and tower effects
};

/// A row of the buff table. Only these three carry a state of their own; any other row is a valid buff too.
enum class ACTOR_BUFF : int32_t {
    Brand = 21,  ///< state 957: its stacks weaken the bearer's blows and feed death blasts
    HealingBan = 22,
    Control = 23,  ///< charm, state 959: enough stacks make the bearer change sides
};

/// Values of SEID_CAN_SUM: how several isolated, wounded or turn bonuses combine.
namespace BonusSumming {
enum Value : int { kLastCounts, kBestCounts, kBestPerAbility, kEachCounts };
}

/// Keys of `ActorEffects::effectFlags`. Up to 32 each names the effect type that writes it and what its indices hold;
/// from 580 on a flag has the number of its type.
enum class SEID_EFFECT_FLAG : int32_t {
    PercentHpLoss = 0,                   ///< 526: [0] percent of current HP, [1] cap
    ExecuteByAttack = 1,                 ///< 530: [0] threshold percent, [1] HP limit
    ExecuteBySkill = 2,                  ///< 530: the same for skills
    EmergencyHealThreshold = 3,          ///< 531: [0]
    EmergencyHealPercent = 4,            ///< 531: [0]
    EmergencyHealUses = 5,               ///< 531: [0]
    SplashBoost = 6,                     ///< 535: [0] sum
    SplashGuard = 7,                     ///< 541: [0] sum
    WeaponKindGuard = 8,                 ///< 543: [weapon kind] percent
    DeathBlast = 9,                      ///< 544: [0], [1], ... effect ids
    DeadlyDamageCut = 10,                ///< 545: [0] sum
    GeneralDamageCut = 11,               ///< 546: [0] sum
    HpFloorInState = 12,                 ///< 547: [state code] largest percent
    AroundAttackArea = 13,               ///< 548: [area + 1] = 1
    FlatDamageBoost = 14,                ///< 558: [0] sum
    DeadlyDamageBoost = 15,              ///< 559: [0] sum
    GeneralDamageBoost = 16,             ///< 560: [0] sum
    BestTurnBonusPower = 17,             ///< 562: [0] percent on the own turn, [1] otherwise
    BestTurnBonusIntelligence = 18,      ///< 563: the same
    BestTurnBonusExplosion = 19,         ///< 564: the same
    AbilityReflection = 20,              ///< 565: mode, percent, ability code, ability percent, cap
    SkillTypeDamage = 21,                ///< 567: [skill type] sum
    TerrainValue = 22,                   ///< 569: [land code] largest percent
    TerrainReduction = 23,               ///< 570: [land code] sum
    UnlimitedSweep = 24,                 ///< 571: [1] = 1
    DamageCap = 25,                      ///< 572: [0]
    VulnerableToStates = 26,             ///< 573: [0] = 1
    RepeatStrikeCut = 28,                ///< 575: [0] sum
    EffectImmunity = 29,                 ///< 576: [effect type] = 1
    EndKillersTurn = 30,                 ///< 577: [0] = 1
    TransferImmunity = 31,               ///< 578: [ability code] = 1
    TransferTurnBack = 32,               ///< 579: [ability code] = 1
    RoundPush = 580,                     ///< [0], [1] its numbers, [2] effect id
    RoundRandomTargets = 581,            ///< [0] to [3] its numbers, [4] effect id
    InflictHealingBan = 582,             ///< [0] effect id
    SpreadBrand = 583,                   ///< [0] when: 1 phase start, 2 after acting, 3 standing by; [1] effect id
    BrandImmunity = 584,                 ///< [0] effect id
    ConversionImmunity = 585,            ///< [0] effect id
    RoundBuff = 586,                     ///< [0] effect id
    CallBack = 587,                      ///< [0] effect id
    DamageThreshold = 588,               ///< [0] effect id
    RoundStrikeA = 589,                  ///< [0] effect id
    RoundStrikeB = 590,                  ///< [0] effect id
    RoundStrikeC = 591,                  ///< [0] effect id
    LimitEnemyAbilities = 592,           ///< [0] effect id
    Rescue = 593,                        ///< [0] rounds between rescues, [1] last round of the cooldown
    RoundMark = 594,                     ///< [0] effect id
    ControlImmunity = 595,               ///< [0] effect id
    Controller = 596,                    ///< [0] effect id
    RoundStrikeD = 597,                  ///< [0] effect id
    RoundStrikeE = 598,                  ///< [0] effect id
    ResistDoubleStrikeDamage = 1110,     ///< [0] sum
    ResistDeadlyDamage = 1111,           ///< [0] sum
    ResistSkillDamageFactor = 1134,      ///< [0] sum
    ResistSkillReinforce = 1303,         ///< [key] sum
    ResistGeneralDamage = 1411,          ///< [0] sum
    ResistFlankDamage = 1418,            ///< [0] sum
    ResistDamageAura = 1426,             ///< [0] sum
    ResistTargetStateDamage = 1427,      ///< [key] sum
    ResistDistanceDamage = 1429,         ///< [key] sum
    ResistLowHpDamage = 1430,            ///< [0] sum
    ResistHighHpDamage = 1431,           ///< [0] sum
    ResistContinuousAttack = 1482,       ///< [key] sum
    ResistSkillDamageBoost = 1500,       ///< [0] sum
    ResistStatePercentBonus = 1501,      ///< [0] sum
    ResistMovementDamage = 1513,         ///< [0] sum
    ResistLateAbilityComparison = 1525,  ///< [key] sum
    ResistLongCharge = 1552,             ///< [0] sum
    ResistFlatDamageBoost = 1558,        ///< [0] sum
};
