#pragma once

// These are plain enums, so that they compare with the table's numbers, which may hold any value.

/// What a skill does: `SkillAttr::seid`, and the entries of its `ex_seid`.
namespace SkillKind {
enum Value : int {
    DrainMp = 3,
    LowerBurst = 4,
    LowerFortune = 5,
    LowerAttack = 6,  ///< Attack, intelligence or both, by the target's class.
    LowerDefence = 7,
    Confuse = 8,
    Poison = 9,
    Paralyse = 10,
    SealSpells = 11,
    RandomDebuff = 12,
    Heal = 13,
    GiveMp = 14,
    CureAll = 15,
    RaiseMovement = 16,
    RaiseBurst = 17,
    RaiseFortune = 18,
    RaiseAttack = 19,
    RaiseDefence = 20,
    ActAgain = 21,
    RaiseAttack2 = 23,
    RestoreMp = 24,
    RaiseAll = 25,
    RandomBuff = 26,
    RandomDebuff2 = 27,
    GreatHeal = 28,
    SetWeather2 = 29,
    SetWeather0 = 30,
    SetWeather1 = 31,
    Blind = 32,
    Coma = 33,
    RaiseDefence2 = 34,
    RaiseBurst2 = 35,
    RaiseFortune2 = 36,
    RaiseMovement2 = 37,
    MoveGeneral = 39,
    ChangeJob = 41,    ///< Never cast in automatic play.
    CallGeneral = 42,  ///< Brings the general `hurt_num` to a cell.
    LowerAll = 50,
    LowerMovement = 51,
    DrainHp = 59,
    SmallHeal = 60,
    LargeHeal = 61,
    GiveMoreMp = 62,
    HealByIntelligence = 65,
    PaidWithMoney = 66,
    FixedDamage = 67,
    ExtendRounds = 68,
    Weaken80 = 69,
    Weaken40 = 70,
    BonusAttacks = 71,  ///< The caster may choose targets for further attacks.
    RestoreAndActAgain = 72,
    BurnMp = 73,
    WinOverEnemy = 74,
    FixWeather = 75,
    DamageByLevel = 76,
    CureAndGreatHeal = 77,
    DamageByTargetMp = 78,
    DamageByTargetBaseMp = 79,
    PlaceElementAtCell = 80,
    PlaceElement = 81,
    RecruitFriend = 82,
    PowerFormula83 = 83,  ///< This and the other formula kinds only choose how the power is worked out.
    PowerFormula84 = 84,
    PowerFormula85 = 85,
    RandomTargets = 88,
    ReviveGeneral = 89,  ///< The general `hurt_num`.
    SetTimeOfDay = 90,
    SecondMove = 93,
    StraightPush = 94,
    InterimEffects = 95,
    SwapDayAndNight = 96,
    Pull = 97,
    StealItem = 98,
    PowerFormula99 = 99,
    NoFormation = 100,
    FirstFormation = 101,
    LastFormation = 120,
    TemporaryEffect = 121,
    HealByLevel = 122,
    PowerFormula123 = 123,
    PowerFormula124 = 124,
    PowerFormula125 = 125,
    Effect126 = 126,
    Summon = 127,
    PiercingLine = 128,
    Chain = 129,
    Effect130 = 130,
    DesperateStrike = 131,  ///< Paid in percent of the caster's HP.
    Link = 132,
    EffectsOnWeaker = 133,
    PercentCap = 134,
    SummonFlagged = 135,
    SummonGeneral = 136,
};
}  // namespace SkillKind

/// When a skill may be cast: `SkillAttr::skill_limit`.
namespace SkillLimit {
enum Value : int {
    None = 0,
    NeedsHp = 1,
    // These four need a general who has the weather skills.
    WeatherSkillInRain = 2,
    WeatherSkillInClear = 3,
    WeatherSkillInCloud = 4,
    WeatherSkill = 5,
    NotInRain = 6,
    OnlyInRain = 7,
    NotInCloud = 8,
    NotInClear = 9,
    CostsMoney = 10,
    OncePerBattle = 11,
    NoFormation = 12,
    FirstFormation = 13,  ///< Up to `LastFormation`: only in that formation.
    LastFormation = 29,
    NeedsConsumable = 30,
    NeverOnce = 31,  ///< Cast only by an effect, and marked as used.
    OnlyByDay = 32,
    OnlyByNight = 33,  ///< Or under fixed weather.
    OnlyInFixedWeather = 34,
    OnlyByNaturalNight = 35,
    NotInFixedWeather = 36,
    OncePerCamp = 37,
    Never = 38,  ///< Cast only by an effect.
};
}  // namespace SkillLimit

/// Whom a skill is aimed at: `SkillAttr::object`.
namespace SkillTarget {
enum Value : int {
    Enemy = 0,
    Friend = 1,
    Cell = 3,  ///< Never cast in automatic play.
    CasterMove = 4,
    AroundCaster = 5,
    FriendsAround = 6,
    EnemiesAtCell = 7,
    FriendsAtCell = 8,
};
}  // namespace SkillTarget

/// A `hurt_num` that kills whatever it hits.
inline constexpr int kCertainDeath = 1000;
