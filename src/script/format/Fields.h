#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

/// The parameters of the script commands. Each struct lists its members once, in `fields(v)`; the scene decoder,
/// the replay record and the scene assembler are all visitors of that list.
///
/// In a scene file every value follows a 16-bit type word that means nothing to the game. A replay record holds the
/// same members in the same order without those words, each as wide as its C++ type.
///
///     v.word(m, f)     16 bits
///     v.full(m, f)     32 bits
///     v.slot(m, f)     32 bits of which the low 16 count
///     v.text(m, f)     bytes up to a NUL; in a record, a 32-bit count and the bytes
///     v.list(m, f)     a 16-bit count and that many 16-bit values
///     v.words(m, f)    one word for each element of an array
///     v.entries(m)     the fields of each element of an array
///     v.recorded(m)    in the record only
namespace params {

/// What a value stands for, which decides the names that scene text may use for it and what is checked when baking.
enum class As {
    Number,
    Switch,
    Label,
    Scene,
    Talk,
    General,        ///< an id, -1 for nobody, or -2 - n for the id in variable n
    Anyone,         ///< the same, or a group
    GeneralNumber,  ///< id + 1
    Item,
    Weapon,
    Coat,
    Assist,
    Job,
    Sound,
    Music,
    StoryPicture,
    WalkScene,
    BattleMap,
    BackgroundMode,
    Facing,
    Side,
    SideGroup,
    Selection,
    AiMode,
    LevelOffset,
    AbilityStep,
    StepChange,
    StateBits,
    Goal,
    Fighter,
    FallenFighter,
    Comparison,
    Relation,
    Change,
    Arithmetic,
    OperandKind,
    TargetKind,
    Transfer,
    Property,
    Ability,
    CopyCode,
    Purse,
    ArmyMode,
    CountKind,
    Possession,
    BattleImage,  ///< above 400 a picture of its own, img/UnitS/N_form_kind
    Climate,      ///< a row of the weather cycles
    WeatherStep,  ///< a step of the cycle
};

/// In place of a default: scene text has to give the value.
constexpr int kRequired = std::numeric_limits<int>::min();

/// How a member is written in scene text.
struct Field {
    const char* name;
    As meaning = As::Number;
    int fallback = 0;
};

struct None {
    void fields(auto&) {}
};

}  // namespace params
