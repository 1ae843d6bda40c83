/*
 * Lays out the parameters of the commands that test or change generals, the purse, the army and
 * the items. The structs only carry values; `fields` passes them to a visitor in the order of the
 * file, and that order differs between a test and its matching change. A general may be an id, -1
 * for nobody or -2 - n for the id in variable n, so code that uses one has to resolve it before
 * taking it for an index.
 */
#pragma once

#include "script/format/Fields.h"

namespace params {

/// What `TestActorState` tests and `SetActorAbility` changes; the five abilities are counted from the first of a run.
enum GeneralValue : int16_t { kFirstCurrent = 0, kMaxHp = 5, kMaxMp, kHp, kMp, kLevel, kFirstBase, kFace = 15 };

struct TestActorState {
    // `kind` is a `GeneralValue`. The abilities run from 0 to 4 for the current values and from 10
    // to 14 for the base ones, so the third ability is 2 or 12.
    int16_t general = 0, kind = 0;
    int32_t value = 0;
    int16_t comparison = 0;
    void fields(auto& v) {
        v.word(general, {"general", As::Anyone, kRequired});
        v.word(kind, {"what", As::Ability, kRequired});
        v.slot(value, {"value", As::Number, kRequired});
        v.word(comparison, {"is", As::Comparison});
    }
};

struct SetActorAbility {
    // Here the operation comes before the value, while the test above has the comparison after it.
    // The value is also read in full and not as a slot.
    int16_t general = 0, kind = 0, operation = 0;
    int32_t value = 0;
    void fields(auto& v) {
        v.word(general, {"general", As::General, kRequired});
        v.word(kind, {"what", As::Ability, kRequired});
        v.word(operation, {"op", As::Change});
        v.full(value, {"value", As::Number, kRequired});
    }
};

struct MoneyTest {
    int16_t subject = 0;
    int32_t value = 0;
    int16_t comparison = 0;
    void fields(auto& v) {
        v.word(subject, {"what", As::Purse});
        v.full(value, {"value", As::Number, kRequired});
        v.word(comparison, {"is", As::Comparison});
    }
};

struct MoneyChange {
    int16_t subject = 0, operation = 0;
    // Only the low 16 bits count, so 70000 is taken as 4464. `MoneyTest` reads all 32 bits and can
    // compare with larger sums.
    int32_t amount = 0;
    void fields(auto& v) {
        v.word(subject, {"what", As::Purse});
        v.word(operation, {"op", As::Change, 1});
        v.slot(amount, {"value", As::Number, kRequired});
    }
};

struct ActorLevelUp {
    // -5 stands for the general whose id is in variable 3, since -2 - 3 is -5.
    int16_t general = 0;
    int32_t levels = 0;
    void fields(auto& v) {
        v.word(general, {"general", As::General, kRequired});
        v.slot(levels, {"levels", As::Number, 1});
    }
};

struct ArmyChange {
    int16_t general = 0, mode = 0, extra = 0;
    void fields(auto& v) {
        v.word(general, {"general", As::General, kRequired});
        v.word(mode, {"mode", As::ArmyMode});
        v.word(extra, {"extra"});
    }
};

struct TestArmyCome {
    // `spare` has to stay between the other two, or `wanted` would be read from its place.
    int16_t general = 0, spare = 0, wanted = 0;
    void fields(auto& v) {
        v.word(general, {"general", As::General, kRequired});
        v.word(spare, {"spare"});
        v.word(wanted, {"wanted", As::Switch, 1});
    }
};

struct GetGood {
    // A struct made in code starts with level 0 and `show` off, while scene text that leaves them
    // out gets 1 for both.
    int16_t itemNumber = 0, level = 0, show = 0, animatedGeneral = 0;
    void fields(auto& v) {
        v.word(itemNumber, {"item", As::Item, kRequired});
        v.word(level, {"level", As::Number, 1});
        v.word(show, {"show", As::Switch, 1});
        v.word(animatedGeneral, {"general", As::Anyone, 1027});
    }
};

/// Each piece is 0 for the default one, 1 for none, else 2 + its place among the items of its kind.
struct GoodSet {
    // A weapon of 5 is place 3 among the weapons, and a coat of 5 is place 3 among the coats, so a
    // number means nothing without its slot. An assist has no level.
    int16_t general = 0, weapon = 0, weaponLevel = 0, coat = 0, coatLevel = 0, assist = 0;
    void fields(auto& v) {
        v.word(general, {"general", As::General, kRequired});
        v.word(weapon, {"weapon", As::Weapon});
        v.word(weaponLevel, {"weaponLevel"});
        v.word(coat, {"coat", As::Coat});
        v.word(coatLevel, {"coatLevel"});
        v.word(assist, {"assist", As::Assist});
    }
};

/// Only commands made in code carry an item.
struct SetGoodImage {
    // Decoding a scene leaves this at 0. The record has to keep it, or a replay would lose the
    // item that code had put in.
    int16_t itemNumber = 0;
    void fields(auto& v) { v.recorded(itemNumber); }
};

struct ActorAbilityCopy {
    int16_t source = 0, destination = 0;
    void fields(auto& v) {
        v.word(source, {"from", As::General, kRequired});
        v.word(destination, {"to", As::General, kRequired});
    }
};

struct AbilityChooseCopy {
    int16_t sourceGeneral = 0, destinationGeneral = 0;
    // Unlike `ActorAbilityCopy`, which names only the two generals, this one has to say what is
    // copied.
    int32_t copyCode = 0;
    void fields(auto& v) {
        v.word(sourceGeneral, {"from", As::General, kRequired});
        v.word(destinationGeneral, {"to", As::General, kRequired});
        v.full(copyCode, {"what", As::CopyCode, kRequired});
    }
};

struct GoodThrow {
    int16_t throwItemId = 0;
    void fields(auto& v) { v.word(throwItemId, {"item", As::Item, kRequired}); }
};

struct AssignSImage {
    int16_t generalOperand = 0, imageValue = 0;
    void fields(auto& v) {
        v.word(generalOperand, {"general", As::General, kRequired});
        v.word(imageValue, {"image", As::BattleImage});
    }
};

/// Nothing reads these.
struct ActorProperty {
    // The members keep the layout whole: they take 18 bytes in a record, and dropping one would
    // shift whatever follows the command.
    int16_t spare1 = 0;
    int32_t spare2 = 0;
    std::array<int16_t, 6> spares{};
    void fields(auto& v) {
        v.word(spare1, {"spare1"});
        v.full(spare2, {"spare2"});
        v.words(spares, {"spares"});
    }
};

}  // namespace params
