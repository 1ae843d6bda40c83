#pragma once

/// What using or receiving an item does: `GoodAttr::ueid`.
namespace ItemKind {
enum Value : int {
    Poison = 0,
    RestoreHp = 1,
    RestoreMp = 2,
    CureConfusion = 3,
    CurePoison = 4,
    CureParalysis = 5,
    CureSpellSeal = 6,
    CureAll = 7,
    PowerFruit = 8,  ///< The five fruits raise base abilities.
    IntelligenceFruit = 9,
    DefenceFruit = 10,
    BurstFruit = 11,
    FortuneFruit = 12,
    LevelUp = 13,
    Promotion = 14,
    CureComa = 15,
    CureBlindness = 16,
    RaiseMovement = 17,
    AttackItem = 18,
    Money = 19,
    AllTreasures = 20,
    MaxLevelTreasures = 21,
    AllTreasures2 = 22,
    Bundle = 23,
    Gold = 24,
    AllFruit = 25,
    General = 27,  ///< The general `power` joins.
    ChangeJob = 28,
    ExtraPower = 29,  ///< These five raise current abilities.
    ExtraIntelligence = 30,
    ExtraDefence = 31,
    ExtraBurst = 32,
    ExtraFortune = 33,
    AllStages = 34,
    SkillCost = 34,  ///< Used up by casting the skill `skill_id`.
    BoughtRounds = 35,
    Material = 36,
    ChangeImage = 37,
    AbilityPoints = 38,
    SpecialSkillBook = 39,
    SkillBook = 40,
    General2 = 41,
    RenameCard = 42,
    ExtraRounds = 43,
    AllTreasureWeapons = 44,
    AllTreasureArmors = 45,
    AllTreasureAssists = 46,
    BoostPower = 47,  ///< As the extra kinds, and in battle a buff as well.
    BoostIntelligence = 48,
    BoostDefence = 49,
    BoostBurst = 50,
    BoostFortune = 51,
    RaiseGauge = 52,  ///< The red and blue gauge.
    LowerGauge = 53,
    LearnSkill = 54,
    LearnSpecial = 55,
    MaxHpUp = 56,
    MaxMpUp = 57,
    EnemyDamage = 60,
    EnemyLowerAttack = 61,
    EnemyLowerDefence = 62,
    EnemyLowerIntelligence = 63,
    EnemyLowerBurst = 64,
    EnemyLowerFortune = 65,
    EnemyDrainMp = 66,
    EnemyComa = 67,
    EnemyPoison = 68,
    EnemyParalyse = 69,
    EnemySealSpells = 70,
    EnemyConfuse = 71,
    EnemyBlind = 72,
    EnemyLowerMovement = 73,
    EnemyEffect74 = 74,
    EnemyEffect75 = 75,
    MoveUp = 76,
    TeachSpecialAbility = 77,
    ForgingMaterial = 78,
    SpecialSkillReset = 79,
    SkillScroll = 80,
    Accessory = 81,
    SpecialAbilityBook = 82,
    SpecialAbilityReset = 83,
    HeldAbility = 84,  ///< Raises abilities while it is held.
};

constexpr bool isUsedOnEnemies(int kind) {
    return kind >= EnemyDamage && kind <= EnemyEffect75;
}

/// Such a row stands for a general, and is no treasure whatever its price.
constexpr bool isGeneral(int kind) {
    return kind == General || kind == General2;
}
}  // namespace ItemKind
