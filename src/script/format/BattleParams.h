/*
 * Holds the parameters of the battle commands of a script, one plain struct for each command, plus
 * a few shared parts. A struct's fields(v) hands its members to a visitor, such as the readers and
 * the writer in Archives.h, and the order of those calls fixes the layout in scene files and
 * replay records. The call chosen matters as well: word, slot and full take different room in a
 * scene file, and recorded() is passed over there. Those visitors ignore the Field argument, so
 * its name and third value do not affect the bytes.
 */
#pragma once

#include "script/format/Fields.h"

namespace params {

// The members start at 0 whatever third value their fields carry: comparison is 0 in a fresh
// struct, although its field says 2.
struct TestRound {
    int32_t round = 0;
    int16_t comparison = 0;
    void fields(auto& v) {
        // A slot reads a short from a scene file into this 32-bit member, but a replay record
        // holds all 32 bits.
        v.slot(round, {"round", As::Number, kRequired});
        v.word(comparison, {"is", As::Comparison, 2});
    }
};

// The mode comes before the number in the file, so the two calls must not change places.
struct SetMaxRound {
    int16_t mode = 0;
    int32_t rounds = 0;
    void fields(auto& v) {
        v.word(mode, {"op", As::Change});
        v.slot(rounds, {"rounds", As::Number, kRequired});
    }
};

struct TestActionSide {
    int16_t side = 0;
    void fields(auto& v) { v.word(side, {"side", As::Side, kRequired}); }
};

// The four corners are read whether or not inArea is set, so they take up room in the file even
// when the switch is off.
struct TestActorNum {
    int16_t sideGroup = 0;
    int32_t count = 0;
    int16_t comparison = 0, inArea = 0;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    void fields(auto& v) {
        v.word(sideGroup, {"side", As::SideGroup, kRequired});
        v.slot(count, {"count"});
        v.word(comparison, {"is", As::Comparison});
        v.word(inArea, {"area", As::Switch});
        v.slot(left, {"x1"});
        v.slot(top, {"y1"});
        v.slot(right, {"x2"});
        v.slot(bottom, {"y2"});
    }
};

/// An area whose corners are each an operand of its own kind.
struct OperandArea {
    int16_t leftKind = 0;
    int32_t left = 0;
    int16_t topKind = 0;
    int32_t top = 0;
    int16_t rightKind = 0;
    int32_t right = 0;
    int16_t bottomKind = 0;
    int32_t bottom = 0;
    // Each kind stands directly before the value it describes. In a scene file a pair takes 4 + 6
    // bytes, so the area takes 40, against 24 for four plain corners.
    void fields(auto& v) {
        v.word(leftKind, {"x1Kind", As::OperandKind});
        v.slot(left, {"x1"});
        v.word(topKind, {"y1Kind", As::OperandKind});
        v.slot(top, {"y1"});
        v.word(rightKind, {"x2Kind", As::OperandKind});
        v.slot(right, {"x2"});
        v.word(bottomKind, {"y2Kind", As::OperandKind});
        v.slot(bottom, {"y2"});
    }
};

// Differs from TestActorNum in the kinds placed before the count and before each corner, so the
// two layouts cannot be read in place of each other.
struct TestActorNumNew {
    int16_t sideGroup = 0, countKind = 0;
    int32_t count = 0;
    int16_t comparison = 0, inArea = 0;
    OperandArea area;
    void fields(auto& v) {
        v.word(sideGroup, {"side", As::SideGroup, kRequired});
        v.word(countKind, {"countKind", As::OperandKind});
        v.slot(count, {"count"});
        v.word(comparison, {"is", As::Comparison});
        v.word(inArea, {"area", As::Switch});
        // Called directly and not through entries(), so no entry code goes into the record and the
        // corners follow inArea at once.
        area.fields(v);
    }
};

// Both ids are of the kind As::Anyone, not As::General as in most of the structs here.
struct TestActorNotSame {
    int16_t firstId = 0, secondId = 0;
    void fields(auto& v) {
        v.word(firstId, {"first", As::Anyone, kRequired});
        v.word(secondId, {"second", As::Anyone, kRequired});
    }
};

/// The weather cycles that a battle's climate chooses, and the steps of each: which weather each step brings is the
/// game's own table.
inline constexpr int kClimates = 5, kWeatherSteps = 6;

struct SetBattleValue {
    int16_t spare1 = 0, spare2 = 0;
    int32_t roundLimit = 0;
    int16_t levelOffset = 0, spare3 = 0, enemyLeader = 0, spare4 = 0, ownLeader = 0, weatherType = 0, weatherStep = 0;
    void fields(auto& v) {
        // The spare members hold places in the layout. Dropping this one would make the reader
        // take the second spare for the first, and so on down the struct.
        v.word(spare1, {"spare1"});
        v.word(spare2, {"spare2"});
        // The one slot among nine words: 9 x 4 + 6 makes 42 bytes in a scene file.
        v.slot(roundLimit, {"rounds", As::Number, 20});
        v.word(levelOffset, {"level"});
        v.word(spare3, {"spare3"});
        v.word(enemyLeader, {"enemyLeader", As::General, -1});
        v.word(spare4, {"spare4"});
        v.word(ownLeader, {"ownLeader", As::General, -1});
        v.word(weatherType, {"climate", As::Climate});
        v.word(weatherStep, {"weather", As::WeatherStep});
    }
};

/// How a friend or an enemy of the battle's opening stands: the fields that follow its general (and an enemy's assist).
struct Placement {
    int16_t hidden = 0;
    int32_t column = 0, row = 0;
    int16_t facing = 0, levelOffset = 0, jobGrade = 0, aiMode = 0, aiTargetId = 0;
    int32_t aiTargetColumn = 0, aiTargetRow = 0;
    // Called by the derived entries after their own ids, so a field added here shifts the layout
    // of friends and enemies alike.
    void fields(auto& v) {
        v.word(hidden, {"hidden", As::Switch});
        v.slot(column, {"x"});
        v.slot(row, {"y"});
        v.word(facing, {"facing", As::Facing, 2});
        v.word(levelOffset, {"level", As::LevelOffset});
        v.word(jobGrade, {"grade", As::Number, -1});
        v.word(aiMode, {"ai", As::AiMode, 1});
        v.word(aiTargetId, {"target", As::General, -1});
        v.slot(aiTargetColumn, {"targetX"});
        v.slot(aiTargetRow, {"targetY"});
    }
};

// The base part comes first in memory, but actorId comes first in the file; fields() sets the
// file's order, not the order of the members.
struct FriendEntry : Placement {
    int16_t actorId = 0;
    void fields(auto& v) {
        v.word(actorId, {"general", As::General, -1});
        // The qualified name is needed, as this struct's own fields() hides the one of its base,
        // and a bare call would recurse.
        Placement::fields(v);
    }
};

struct EnemyEntry : Placement {
    int16_t actorId = 0, assist = 0;
    void fields(auto& v) {
        v.word(actorId, {"general", As::General, -1});
        // This word is what sets an enemy apart from a friend: 56 bytes in a scene file against
        // 52.
        v.word(assist, {"assist", As::Switch});
        Placement::fields(v);
    }
};

struct DispatchFriend {
    // The number of entries is fixed and no count is stored, so all 20 are read, 20 x 52 = 1040
    // bytes of a scene file. Changing the size of the array would move whatever follows the
    // command.
    std::array<FriendEntry, 20> entries{};
    void fields(auto& v) { v.entries(entries); }
};

struct DispatchEnemy {
    // As with friends there is no count: 80 entries of 56 bytes make 4480 in a scene file. In a
    // record an entry takes 34 bytes and its code 2 more, so 2880 in all.
    std::array<EnemyEntry, 80> entries{};
    void fields(auto& v) { v.entries(entries); }
};

/// The pieces are numbered as in GoodSet.
struct SetEnemyGoods {
    // The ids and levels alternate, weapon then its level, coat then its level; the assist has no
    // level.
    int16_t actorId = 0, weapon = 0, weaponLevel = 0, coat = 0, coatLevel = 0, assist = 0;
    void fields(auto& v) {
        v.word(actorId, {"general", As::General, kRequired});
        v.word(weapon, {"weapon", As::Weapon});
        v.word(weaponLevel, {"weaponLevel"});
        v.word(coat, {"coat", As::Coat});
        v.word(coatLevel, {"coatLevel"});
        v.word(assist, {"assist", As::Assist});
    }
};

struct ConfigOwnForce {
    int32_t maximum = 0;
    // Both arrays start filled with 0, not with the -1 that their fields carry, so an untouched
    // struct does not hold five times -1.
    std::array<int16_t, 5> forced{}, excluded{};
    void fields(auto& v) {
        v.slot(maximum, {"most", As::Number, 16});
        // In a scene file words() expects a skipped word before each of the five numbers; in a
        // record they stand side by side.
        v.words(forced, {"forced", As::General, -1});
        v.words(excluded, {"excluded", As::General, -1});
    }
};

/// `position` is a place in the own battle list.
struct DispatchOwn {
    int32_t position = 0, column = 0, row = 0;
    int16_t facing = 0, hidden = 0;
    void fields(auto& v) {
        // These three are full values, so a scene file's 32 bits are all read, where a slot would
        // take a short.
        v.full(position, {"place", As::Number, kRequired});
        v.full(column, {"x", As::Number, kRequired});
        v.full(row, {"y", As::Number, kRequired});
        v.word(facing, {"facing", As::Facing, 2});
        v.word(hidden, {"hidden", As::Switch});
    }
};

// Carries both a general and a place whatever the mode says; fields() does not look at the mode,
// so both are present in the file.
struct SetActorVisible {
    int16_t mode = 0, actorId = 0;
    int32_t position = 0;
    void fields(auto& v) {
        v.word(mode, {"select", As::Selection});
        v.word(actorId, {"general", As::General, -1});
        v.slot(position, {"place"});
    }
};

struct SetActorVisibleNew {
    int16_t mode = 0, actorId = 0;
    int32_t position = 0, left = 0, top = 0, right = 0, bottom = 0, sideGroup = 0;
    void fields(auto& v) {
        v.word(mode, {"select", As::Selection, 2});
        v.word(actorId, {"general", As::General, -1});
        v.slot(position, {"place"});
        v.slot(left, {"x1"});
        v.slot(top, {"y1"});
        v.slot(right, {"x2"});
        v.slot(bottom, {"y2"});
        // The side group is a 32-bit slot here and a 16-bit word in the other structs, so it takes
        // 6 bytes of a scene file, not 4, and 4 bytes of a record, not 2.
        v.slot(sideGroup, {"side", As::SideGroup, 6});
    }
};

struct BattleActorLeave {
    int16_t mode = 0, actorId = 0;
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    int16_t sideGroup = 0, retreat = 0;
    void fields(auto& v) {
        // This mode is an area switch, not a selection as in SetActorVisible, despite the same
        // member name.
        v.word(mode, {"area", As::Switch});
        v.word(actorId, {"general", As::General, -1});
        v.slot(left, {"x1"});
        v.slot(top, {"y1"});
        v.slot(right, {"x2"});
        v.slot(bottom, {"y2"});
        v.word(sideGroup, {"side", As::SideGroup, 6});
        v.word(retreat, {"retreat", As::Switch});
    }
};

/// Stands in replays only.
struct HideBattleActor {
    int16_t actorId = 0;
    // Given only to recorded(), so reading it from a scene file consumes nothing and leaves
    // actorId at 0.
    void fields(auto& v) { v.recorded(actorId); }
};

/// Whom a command picks: by `selectMode`, a general, or a place in the battle's list.
struct Pick {
    // Shared by the commands that begin with a choice of actor. They call Pick::fields(v) before
    // their own fields, so these three values open their layouts.
    int16_t selectMode = 0, actorId = 0;
    int32_t listIndex = 0;
    void fields(auto& v) {
        v.word(selectMode, {"select", As::Selection});
        v.word(actorId, {"general", As::General, -1});
        v.full(listIndex, {"place"});
    }
};

struct ChangeActorState : Pick {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    int16_t sideGroup = 0, stateKind = 0, stateMode = 0, stateFlags = 0;
    // The only 64-bit member here. A scene file still gives it as a short in a slot, but a record
    // stores 8 bytes.
    int64_t hpLoss = 0;
    int32_t mpLoss = 0, expGain = 0, armourExpGain = 0, weaponExpGain = 0, battleHit = 0;
    void fields(auto& v) {
        Pick::fields(v);
        v.slot(left, {"x1"});
        v.slot(top, {"y1"});
        v.slot(right, {"x2"});
        v.slot(bottom, {"y2"});
        v.word(sideGroup, {"side", As::SideGroup, 6});
        v.word(stateKind, {"step", As::AbilityStep, -2});
        v.word(stateMode, {"change", As::StepChange, -1});
        v.word(stateFlags, {"states", As::StateBits});
        v.slot(hpLoss, {"hpLoss"});
        v.slot(mpLoss, {"mpLoss"});
        // The last four values exist in replay records alone. Read from a scene file they stay 0,
        // and whoever records the command has to fill them in first.
        v.recorded(expGain);
        v.recorded(armourExpGain);
        v.recorded(weaponExpGain);
        v.recorded(battleHit);
    }
};

// Begins with the area switch and the general, not with a Pick, so it has no place in a list.
struct ChangeActorAI {
    int16_t inArea = 0, actorId = 0;
    int32_t column1 = 0, row1 = 0, column2 = 0, row2 = 0;
    int16_t sideGroup = 0, aiMode = 0, aiTargetId = 0;
    int32_t aiTargetColumn = 0, aiTargetRow = 0;
    void fields(auto& v) {
        v.word(inArea, {"area", As::Switch});
        v.word(actorId, {"general", As::General, -1});
        v.slot(column1, {"x1"});
        v.slot(row1, {"y1"});
        v.slot(column2, {"x2"});
        v.slot(row2, {"y2"});
        v.word(sideGroup, {"side", As::SideGroup, -1});
        v.word(aiMode, {"ai", As::AiMode, 1});
        v.word(aiTargetId, {"target", As::General, -1});
        v.slot(aiTargetColumn, {"targetX"});
        v.slot(aiTargetRow, {"targetY"});
    }
};

// Both values are plain words, 8 bytes in a scene file and 4 in a record.
struct ChangeActorOccu {
    int16_t actorId = 0, occupation = 0;
    void fields(auto& v) {
        v.word(actorId, {"general", As::General, kRequired});
        v.word(occupation, {"job", As::Job, kRequired});
    }
};

/// A scene file gives the two times in units of 5 ticks.
struct BattleActorTurn {
    int16_t actorId = 0, targetId = 0, direction = 0, spareValue = 0, delayTicks = 0, pauseTicks = 0;
    void fields(auto& v) {
        v.word(actorId, {"general", As::General, kRequired});
        v.word(targetId, {"target", As::General, -1});
        v.word(direction, {"facing", As::Facing, -1});
        v.word(spareValue, {"spare"});
        // The number passes through as it stands. A 3 from a scene file is stored as 3, meaning 15
        // ticks, so the member holds ticks only once it has been multiplied elsewhere.
        v.word(delayTicks, {"before"});
        v.word(pauseTicks, {"after"});
    }
};

/// A scene file gives the two times in units of 5 ticks.
struct BattleActorAction {
    int16_t actorId = 0, actionState = 0, delayTicks = 0, pauseTicks = 0;
    void fields(auto& v) {
        v.word(actorId, {"general", As::General, kRequired});
        v.word(actionState, {"action"});
        v.word(delayTicks, {"before"});
        v.word(pauseTicks, {"after"});
    }
};

struct BattleActorRelive : Pick {
    int32_t column = 0, row = 0;
    int16_t direction = 0;
    int32_t level = 0;
    void fields(auto& v) {
        Pick::fields(v);
        v.slot(column, {"x", As::Number, kRequired});
        v.slot(row, {"y", As::Number, kRequired});
        v.word(direction, {"facing", As::Facing, 2});
        // Not part of the scene layout: the level stays 0 after a scene is read and comes back
        // only from a record.
        v.recorded(level);
    }
};

struct BattleActorReliveNew : Pick {
    int16_t columnKind = 0;
    int32_t column = 0;
    int16_t rowKind = 0;
    int32_t row = 0;
    int16_t direction = 0;
    int32_t level = 0;
    void fields(auto& v) {
        Pick::fields(v);
        // The kind comes before its coordinate, as in OperandArea; swapping the two calls would
        // read the kind as a position.
        v.word(columnKind, {"xKind", As::OperandKind});
        v.slot(column, {"x"});
        v.word(rowKind, {"yKind", As::OperandKind});
        v.slot(row, {"y"});
        v.word(direction, {"facing", As::Facing, 2});
        v.recorded(level);
    }
};

// Unlike the other two revive structs it records no level, and it adds a second corner.
struct BattleActorReliveArea : Pick {
    int32_t left = 0, top = 0;
    int16_t direction = 0, lastActorId = 0;
    int32_t right = 0, bottom = 0;
    void fields(auto& v) {
        Pick::fields(v);
        v.slot(left, {"x1"});
        v.slot(top, {"y1"});
        // The direction and the last general stand between the two corners, so the area cannot be
        // read with four calls in a row.
        v.word(direction, {"facing", As::Facing, 2});
        v.word(lastActorId, {"last", As::General, -1});
        v.slot(right, {"x2"});
        v.slot(bottom, {"y2"});
    }
};

struct RelaReviveOrMove : Pick {
    int16_t refActorId = 0;
    int32_t offsetColumn = 0, offsetRow = 0;
    int16_t direction = 0, revive = 0;
    void fields(auto& v) {
        Pick::fields(v);
        v.word(refActorId, {"beside", As::General, kRequired});
        // The offsets are read as full 32-bit values, so a negative one keeps its sign: -2 stays
        // -2.
        v.full(offsetColumn, {"dx"});
        v.full(offsetRow, {"dy"});
        v.word(direction, {"facing", As::Facing, 2});
        v.word(revive, {"revive", As::Switch});
    }
};

struct SetAirType {
    int16_t airType = 0;
    void fields(auto& v) { v.word(airType, {"climate", As::Climate, kRequired}); }
};

struct SetCurAir {
    int16_t airStep = 0;
    void fields(auto& v) { v.word(airStep, {"step", As::WeatherStep, kRequired}); }
};

// The look, the removal switch and the terrain are all read even when the command removes
// something.
struct SetBattleBarrier {
    int16_t elemKind = 0, remove = 0, terrain = 0;
    int32_t column = 0, row = 0;
    int16_t delayTicks = 0, pauseTicks = 0;
    void fields(auto& v) {
        v.word(elemKind, {"look"});
        v.word(remove, {"remove", As::Switch});
        v.word(terrain, {"terrain"});
        v.slot(column, {"x", As::Number, kRequired});
        v.slot(row, {"y", As::Number, kRequired});
        v.word(delayTicks, {"before"});
        v.word(pauseTicks, {"after"});
    }
};

struct SetBattleBarrierNew {
    int16_t elemKind = 0, remove = 0, terrain = 0, columnKind = 0;
    int32_t column = 0;
    int16_t rowKind = 0;
    int32_t row = 0;
    int16_t delayTicks = 0, pauseTicks = 0;
    void fields(auto& v) {
        v.word(elemKind, {"look"});
        v.word(remove, {"remove", As::Switch});
        v.word(terrain, {"terrain"});
        // From here the layout parts from SetBattleBarrier: a kind goes before each coordinate,
        // which adds 8 bytes in a scene file.
        v.word(columnKind, {"xKind", As::OperandKind});
        v.slot(column, {"x"});
        v.word(rowKind, {"yKind", As::OperandKind});
        v.slot(row, {"y"});
        v.word(delayTicks, {"before"});
        v.word(pauseTicks, {"after"});
    }
};

struct SetBattleBonus {
    int32_t bonusMoney = 0;
    int16_t item1 = 0, spare1 = 0, item2 = 0, spare2 = 0, item3 = 0, spare3 = 0, spare4 = 0;
    void fields(auto& v) {
        v.slot(bonusMoney, {"money"});
        v.word(item1, {"item1", As::Item, -1});
        // Each item is followed by a spare word that must be read to reach the next item; the
        // fourth spare closes the struct.
        v.word(spare1, {"spare1"});
        v.word(item2, {"item2", As::Item, -1});
        v.word(spare2, {"spare2"});
        v.word(item3, {"item3", As::Item, -1});
        v.word(spare3, {"spare3"});
        v.word(spare4, {"spare4"});
    }
};

/// `remember` 0 or -1 keeps the area as the battle's goal.
struct HighlightArea {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    int16_t remember = 0;
    void fields(auto& v) {
        v.slot(left, {"x1"});
        v.slot(top, {"y1"});
        v.slot(right, {"x2"});
        v.slot(bottom, {"y2"});
        // An untouched struct holds 0, which counts as a goal to keep, although the field carries
        // 1.
        v.word(remember, {"goal", As::Goal, 1});
    }
};

struct HighlightAreaNew {
    OperandArea area;
    int16_t remember = 0;
    void fields(auto& v) {
        area.fields(v);
        // The goal follows the operand area, just as it follows the four plain corners in
        // HighlightArea.
        v.word(remember, {"goal", As::Goal, 1});
    }
};

struct HighlightActor {
    int16_t actorId = 0;
    void fields(auto& v) { v.word(actorId, {"general", As::General, kRequired}); }
};

struct CallMagic {
    int32_t column = 0, row = 0;
    int16_t magicId = 0, showFlag = 0;
    void fields(auto& v) {
        v.full(column, {"x", As::Number, kRequired});
        v.full(row, {"y", As::Number, kRequired});
        v.word(magicId, {"magic"});
        // The member starts at 0 while the field carries 1, so a CallMagic built in code has
        // showFlag off unless it is set.
        v.word(showFlag, {"show", As::Switch, 1});
    }
};

struct AskEffects {
    int32_t value = 0;
    // A full value: the skipped word and 32 bits make 6 bytes in a scene file.
    void fields(auto& v) { v.full(value, {"value"}); }
};

struct PKStart {
    int16_t firstId = 0, secondId = 0;
    void fields(auto& v) {
        v.word(firstId, {"first", As::General, kRequired});
        v.word(secondId, {"second", As::General, kRequired});
    }
};

struct PKActorAppear {
    int16_t fighter = 0;
    std::string line;
    int16_t pkState = 0;
    void fields(auto& v) {
        v.word(fighter, {"fighter", As::Fighter});
        // The text has no fixed length, so where the pose begins depends on it; in a scene file it
        // starts right after the text's zero byte.
        v.text(line, {"text"});
        v.word(pkState, {"pose"});
    }
};

/// Here 1 is the enemy's fighter.
struct PKActorDie {
    int16_t fighter = 0;
    // Uses As::FallenFighter, not the As::Fighter of the other duel commands, so the numbers of
    // the two must not be mixed.
    void fields(auto& v) { v.word(fighter, {"fighter", As::FallenFighter, 1}); }
};

struct PKActorTalk {
    int16_t fighter = 0;
    std::string line;
    int16_t talkExtra = 0;
    void fields(auto& v) {
        v.word(fighter, {"fighter", As::Fighter});
        v.text(line, {"text"});
        // Read after the text, so a text that fails to read leaves this at 0.
        v.word(talkExtra, {"extra"});
    }
};

struct PKActorAction {
    int16_t fighter = 0, pkState = 0;
    void fields(auto& v) {
        v.word(fighter, {"fighter", As::Fighter});
        v.word(pkState, {"pose"});
    }
};

// Three plain words with no text between them, so the size is fixed: 12 bytes in a scene file, 6
// in a record.
struct PKActorAttack {
    int16_t fighter = 0, hitKind = 0, special = 0;
    void fields(auto& v) {
        v.word(fighter, {"fighter", As::Fighter});
        v.word(hitKind, {"hit"});
        v.word(special, {"special", As::Switch});
    }
};

}  // namespace params
