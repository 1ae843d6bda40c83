#pragma once

/// Integer script variables with a fixed meaning. Every other number is plain storage for the scripts.
enum class Var : int {
    ReachStage = 700,        ///< assigning a positive number records that stage as reached
    ResetTalkActor = 701,    ///< assigning a talk actor's number resets its record
    MissionFirst = 800,      ///< first of the six values that training missions compare with
    MissionLast = 805,       ///< last of them
    ResetGeneral = 806,      ///< assigning resets the general whose number it holds
    MainMenuCounter = 2501,  ///< shown on the main menu

    MenuReturnScene = 4001,        ///< scene kept by the main menu; slot 200 + it is loaded after the battle
    InChallenge = 4002,            ///< 1 in a battle started from the challenge or world-boss screens
    ChallengeEntry = 4003,         ///< the challenge or boss entry being fought; 10 is a shared-HP boss
    PoisonHeals = 4044,            ///< 1: the round's HP and MP losses become gains (variant formula)
    EditionBaseLevelCount = 4049,  ///< how many of the best generals set the base level (one edition)
    FixedLevelMode = 4050,         ///< 1: levels follow FixedLevel, and experience is cut by a fifth
    FixedLevel = 4051,             ///< the level of that mode
    StageNumeral = 4052,           ///< numeral in a stage title; also multiplies the replay checkpoint
    ParalysisBlinds = 4053,        ///< 1: the paralysis state bit is replaced by blindness
    TakenItemLevel = 4069,         ///< of the item that a script last took away
    TakenItemExp = 4070,           ///< its experience
    HistoricalNoteMode = 4071,     ///< 1 to 4: info texts become notes of that list; 255: they edit a note
    ItemCountQuery = 4072,         ///< above 10000: the value command counts item (value - 10001)
    ListPlaceOrItemStep = 4080,    ///< 1: a general operand is a place in the own list; 1 to 10: bonus item step
    JobChangeRecompute = 4081,     ///< 1 or 2: the job command recomputes the abilities
    EndPhaseAtOnce = 4082,         ///< not 0: the player's phase ends without asking
    OnlyCastableSkills = 4083,     ///< not 0: only strategies that can be cast now are offered
    DuelResult = 4084,             ///< outcome of the interactive duel; 1 is a win
    RecomputeArmyOnSortie = 4085,  ///< not 0: a sortie recomputes the army's abilities
    InteractiveDuel = 4087,        ///< 1: the player fights the duels

    ItemCount = 5000,               ///< 1 to 9999: how many items a script gives or takes
    ChallengeReturnScene = 5001,    ///< scene kept by the challenge screens; slot 200 + it is loaded afterwards
    GoldMall = 5002,                ///< assigning opens the gold mall; not 0 selects an additional goods table
    EnemyStrength = 5003,           ///< percent added to the enemies' base abilities, HP and MP
    ShiftOwnPlacement = 5004,       ///< 1: own deployment slots move by OwnPlacementShift
    LargeSortieLimit = 5005,        ///< above 16, with ShiftOwnPlacement: the sortie limit
    OwnPlacementShift = 5006,       ///< in blocks of 16 slots
    IndirectGeneralOperand = 5007,  ///< 1: general operands of -3 or less name a variable
    FixedBuffMode = 5008,           ///< 1: buffs give +10 and -20 (one edition)
    NightmareMode = 5009,           ///< 1: limited strategies cannot be cast
    ReviveLevelRule = 5010,         ///< not 0: revived friends and enemies get a new level
    NoGeneral = 5011,               ///< as the value of an indirect general operand: nobody
    BaseLevelCount = 5012,          ///< how many of the best generals set the base level
    BattleShopMode = 5013,          ///< 2: the battle shop also buys, and the armoury serves everybody
    Eclipse = 5014,                 ///< assigning 1 starts the eclipse, 0 clears the sky
    WeatherBeforeEclipse = 5015,
    EclipseRounds = 5016,
    StoryComplete = 5017,           ///< not 0: the ending is the real one, not "to be continued"
    FogOfWar = 5018,                ///< 1: fog covers the battle map
    HighlightReveals = 5019,        ///< 1: the area highlight lifts the fog instead
    EnemyAbilityPercent = 5020,     ///< percent added to the enemies' abilities; survives a variable reset
    ResetVariables = 5021,          ///< assigning 1 resets the variables
    ResetRoster = 5022,             ///< assigning 1 resets the roster
    KeptThroughReset = 5024,        ///< survives a variable reset
    TimeOfDay = 5025,               ///< as an operand: the battle's time of day
    FlankAttacks = 5026,            ///< 1: attacks from the side and the back change the damage
    LevelMarkMode = 5027,           ///< 1: the state command only sets a general's level mark
    DuelBackdrop = 5028,            ///< above 0: the picture behind a duel
    ComputerAbilityPercent = 5030,  ///< percent added for friends and enemies; survives a variable reset
    MinEnemyLevel = 5033,
    IndirectMessageGenerals = 5034,  ///< 1: generals listed in a message are variable numbers
    IndirectMessagePoints = 5035,    ///< 1: points listed in a message are variable numbers
    LastKiller = 5037,               ///< id of the general that made the last kill
    ReviveLevelOffset = 5038,
    ReadAbilityWithItems = 5040,  ///< not 0: scripts read abilities with the items' share
    DarkenMarker = 5041,          ///< 10086 while the battle screen is darkened
    DarkenPercent = 5042,
    WindMarker = 5043,  ///< 10010 while a weather picture stands on the map
    WindImage = 5044,
    WindX = 5045,
    WindY = 5046,
    ComputerCombatPercent = 5050,  ///< percent added to power, defence, intelligence, HP and MP of the other sides
    EnemyHpPermille = 5051,
    EnemyAbilityPermille = 5052,  ///< first of five: power, defence, intelligence, explosion, fortune
    FriendHpPermille = 5057,
    FriendAbilityPermille = 5058,  ///< first of five, in the same order
    SilentItemGain = 5063,         ///< 1: a granted item shows no message
    RenameGeneral = 5064,          ///< number of the general that the rename message names
    ClearHistoricalNotes = 5065,   ///< not 0: a new story scene empties the notes
    ActOnce = 5066,                ///< not 0: an extra action cannot be granted twice
    ReviveKeepsMp = 5067,          ///< not 0: recovery refills HP only
    ReviveMpBonus = 5068,
    BenchLevelUp = 5070,       ///< above 0: generals who did not fight catch up after a victory
    ScaleItemLevels = 5071,    ///< above 0: item levels follow the army's level
    AssistStrength = 5072,     ///< not 0: assist units fight the other enemies; also a strength percent
    TreasureHuntStage = 5073,  ///< not 0: reported to the treasure hunt in place of the scene
    ReadBattleAbility = 5080,  ///< not 0: scripts read abilities as used in battle
    ReadRealAbility = 5081,    ///< not 0: scripts read the real abilities
    FlatBlocks = 5082,         ///< 1: a block begin does not open a new test level
    MeritSystem = 5100,        ///< not 0: experience also earns merit
    MeritAward = 5101,         ///< merit for winning the battle
    MeritExchange = 5102,      ///< assigning up to 900 opens that exchange scheme
    ReturnBackground = 5110,   ///< background to come back to after a challenge
    MaxActorLevel = 5200,      ///< 1 or more: replaces the constant
    MaxEnemyLevel = 5201,      ///< 1 or more: replaces the constant
    ReportAchievement = 5300,  ///< writing it reports the achievement that it names
    SkillDamageStep = 5302,    ///< 0 to 10: tens of percent added to strategies (variant formula)
    ReplayMode = 5304,         ///< mode under which replays are filed
    ReportedMerit = 5307,      ///< merit sent with a battle report
    GoldMirror = 5308,         ///< copy of the player's gold

    WorldBossHp = 6000,      ///< assigning 1 fetches the boss's HP from the service
    WorldBossHpLow = 6001,   ///< remaining HP modulo 2,100,000,000
    KillsByJobClass = 6001,  ///< first of the counters of fallen enemies, one per job class
    WorldBossHpHigh = 6003,  ///< remaining HP divided by 2,100,000,000

    DecisiveBattle = 10239,  ///< the decisive battle being fought
    DecisiveStage = 10240,
    DecisiveScore = 10241,       ///< score gathered in the current stage
    DecisiveStageScore = 10242,  ///< score of the stages passed
    DecisiveBoss = 10243,        ///< the boss's general id + 1
    DecisiveResets = 10244,

    ServerKeptFirst = 20001,  ///< from here to ServerKeptLast both kinds of variable live on the service
    ServerKeptLast = 29999,

    TowerFriendIds = 52101,  ///< first of the general numbers of the friends that a dispatch placed
    TowerEnemyIds = 52201,   ///< first of those of the enemies
};

/// A variable that the game alone writes, and only while the player is away from the story's road, in the challenges'
/// hall, a challenge or a decisive battle, and that the game clears again, or loads the story's save from before,
/// before a story of the road runs: such a story reads it as a new game gives it, 0, unless a scene counts it, and a
/// test of it that fails there fails for good. `why` says so to an author.
struct UnseenGameVariable {
    Var variable;
    const char* why;
};

/// MenuReturnScene: the hall's menu bar, as it comes up, keeps the hall's scene in it with a save of the hall, and the
/// decisive battle the scene that it left; the battle's leaving loads that save and clears it, and the hall's Return
/// loads the story's own save and clears it.
inline constexpr UnseenGameVariable kUnseenGameVariables[] = {
    {Var::MenuReturnScene,
     "the game writes only while the player is away in the challenges' hall, a challenge or a decisive battle, where "
     "it keeps the scene to come back to, and clears before the story runs again"},
};

constexpr const UnseenGameVariable* unseenGameVariable(int number) {
    for (const UnseenGameVariable& unseen : kUnseenGameVariables)
        if (static_cast<int>(unseen.variable) == number) return &unseen;
    return nullptr;
}

/// Boolean script variables with a fixed meaning.
enum class BoolVar : int {
    OpenStore = 2000,  ///< setting it opens the store dialog
};

/// The variable `offset` places into a run of variables.
constexpr Var operator+(Var first, int offset) {
    return static_cast<Var>(static_cast<int>(first) + offset);
}

constexpr int varNumber(Var variable) {
    return static_cast<int>(variable);
}

constexpr bool isServerKeptVar(int number) {
    return number >= varNumber(Var::ServerKeptFirst) && number <= varNumber(Var::ServerKeptLast);
}
