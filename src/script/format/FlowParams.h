/*
 * Lays out the parameters of the commands that steer a list: tests of flags and variables,
 * questions, waits, jumps and scene changes, and the writes to flags and variables. Each struct is
 * plain data, and `fields` hands its members to whichever visitor is passed in, so the order and
 * width of those calls are the format of both the scene file and the record. The initial values in
 * the structs are not the defaults of scene text: those stand in the `Field`.
 */
#pragma once

#include "script/format/Fields.h"

namespace params {

/// A remark of the scene's author.
struct ChildInfo {
    // The bytes end at a NUL in a scene file, so a text cannot contain one. "ab" takes three bytes
    // there after its type word, but six in a record: a 32-bit count and the two letters.
    std::string caption;
    void fields(auto& v) { v.text(caption, {"text"}); }
};

struct TestAsk {
    // Starts at 0 in a struct made in code, but scene text that leaves out `answer` gets 1.
    int16_t expected = 0;
    void fields(auto& v) { v.word(expected, {"answer", As::Switch, 1}); }
};

// Either list may be empty, which still writes its count. In a record, flags 3 and 4 on and none
// off are 2, 3, 4, 0: four 16-bit words.
struct TestValue {
    std::vector<int16_t> onFlags, offFlags;
    void fields(auto& v) {
        v.list(onFlags, {"on"});
        v.list(offFlags, {"off"});
    }
};

struct TestValueNew {
    // One kind covers the whole list after it, so a list cannot mix kinds, though the two lists
    // may differ.
    int16_t onKind = 0;
    std::vector<int16_t> onFlags;
    int16_t offKind = 0;
    std::vector<int16_t> offFlags;
    void fields(auto& v) {
        v.word(onKind, {"onKind", As::OperandKind});
        v.list(onFlags, {"on"});
        v.word(offKind, {"offKind", As::OperandKind});
        v.list(offFlags, {"off"});
    }
};

// The values add up to 14 bytes in a record, and to 24 in a scene file with five type words. The
// struct in memory is usually padded to 16, so it cannot be copied to either as a block.
struct TestValuePlus {
    int16_t kind1 = 0;
    int32_t value1 = 0;
    int16_t op = 0, kind2 = 0;
    int32_t value2 = 0;
    void fields(auto& v) {
        // The two sides have different fallbacks: kind 4 for the left one and kind 0 for the right
        // one.
        v.word(kind1, {"kind", As::OperandKind, 4});
        v.full(value1, {"var", As::Number, kRequired});
        v.word(op, {"is", As::Relation});
        v.word(kind2, {"valueKind", As::OperandKind});
        v.full(value2, {"value"});
    }
};

struct TestValuePlusNew {
    // Each side has two kinds here: one for the operand and one for the number in `value1` or
    // `value2`. They come before the number, so they are known when it is read.
    int16_t kind1 = 0, indexKind1 = 0;
    int32_t value1 = 0;
    int16_t op = 0, kind2 = 0, indexKind2 = 0;
    int32_t value2 = 0;
    void fields(auto& v) {
        v.word(kind1, {"kind", As::OperandKind, 4});
        v.word(indexKind1, {"varMode", As::OperandKind});
        v.full(value1, {"var", As::Number, kRequired});
        v.word(op, {"is", As::Relation});
        v.word(kind2, {"valueKind", As::OperandKind});
        v.word(indexKind2, {"valueMode", As::OperandKind});
        v.full(value2, {"value"});
    }
};

struct TestProbality {
    int32_t percent = 0;
    void fields(auto& v) { v.full(percent, {"percent", As::Number, kRequired}); }
};

/// `itemId` counts from 1.
struct ItemCalcCheck {
    // The item with id 0 is written as 1. The field is a plain number and not `As::Item`, so item
    // names do not apply to it.
    int32_t countKind = 0, itemId = 0;
    int16_t op = 0, kind = 0;
    int32_t value = 0;
    void fields(auto& v) {
        v.full(countKind, {"of", As::CountKind});
        v.full(itemId, {"item", As::Number, kRequired});
        v.word(op, {"is", As::Comparison});
        v.word(kind, {"valueKind", As::OperandKind});
        v.full(value, {"value", As::Number, 1});
    }
};

struct SkillCalcCheck {
    // `mustHave` is the answer the test wants, so 0 turns the question round. What `value` refers
    // to depends on `checkKind`.
    int16_t general = 0, mustHave = 0;
    int32_t checkKind = 0;
    int16_t kind = 0;
    int32_t value = 0;
    void fields(auto& v) {
        v.word(general, {"general", As::General, kRequired});
        v.word(mustHave, {"has", As::Switch, 1});
        v.slot(checkKind, {"what", As::Possession});
        v.word(kind, {"valueKind", As::OperandKind});
        v.slot(value, {"value", As::Number, kRequired});
    }
};

/// One line of `choices` for each answer.
struct ShowChoice {
    std::string choices;
    // Left out, this is 0, which is the id of a general; nobody would be -1.
    int16_t face = 0;
    void fields(auto& v) {
        v.text(choices, {"text"});
        v.word(face, {"face", As::General});
    }
};

struct Case {
    int32_t caseValue = 0;
    void fields(auto& v) { v.slot(caseValue, {"line", As::Number, kRequired}); }
};

struct DelaySet {
    int32_t delay = 0;
    void fields(auto& v) { v.slot(delay, {"ticks", As::Number, kRequired}); }
};

/// `target` is the serial number of a command of the same list.
struct SkipUncondition {
    // Lists, sections and codes share one count. If a file begins with a list, a section and two
    // commands, these are 0, 1, 2 and 3. A command inserted before the target raises its number by
    // one, which is why scene text gives a label.
    int32_t target = 0;
    void fields(auto& v) { v.full(target, {"label", As::Label, kRequired}); }
};

struct ForceLimit {
    int16_t limitSwitch = 0;
    int32_t limit = 0;
    // Nobody is -1, but a fresh struct holds zeros, which name general 0 five times over. Code
    // that fills one by hand has to set the unused places to -1.
    std::array<int16_t, 5> forced{}, barred{};
    void fields(auto& v) {
        v.word(limitSwitch, {"limited", As::Switch, 1});
        v.full(limit, {"most", As::Number, 16});
        v.words(forced, {"forced", As::General, -1});
        v.words(barred, {"barred", As::General, -1});
    }
};

struct MenuVisible {
    int16_t visible = 0;
    void fields(auto& v) { v.word(visible, {"visible", As::Switch, 1}); }
};

struct GameEnding {
    int16_t endingValue = 0;
    void fields(auto& v) { v.word(endingValue, {"value"}); }
};

/// Twice the scene for its battle, one less for its story.
struct SceneChange {
    // Scene 3 is 5 for its story and 6 for its battle. An odd code is thus a story, and the scene
    // is (code + 1) / 2 rounded down.
    int16_t sceneCode = 0;
    void fields(auto& v) { v.word(sceneCode, {"to", As::Scene, kRequired}); }
};

struct ChapterName {
    int32_t chapterIndex = 0;
    std::string caption;
    void fields(auto& v) {
        v.full(chapterIndex, {"index"});
        v.text(caption, {"text"});
    }
};

struct SwitchSavefile {
    int16_t lockValue = 0;
    void fields(auto& v) { v.word(lockValue, {"locked", As::Switch, 1}); }
};

struct SetValue {
    // A slot, so flag 65541 is the same as flag 5.
    int32_t index = 0;
    int16_t value = 0;
    void fields(auto& v) {
        v.slot(index, {"flag", As::Number, kRequired});
        v.word(value, {"value", As::Switch, 1});
    }
};

struct SetValueNew {
    int16_t indexMode = 0;
    int32_t index = 0;
    int16_t value = 0;
    void fields(auto& v) {
        v.word(indexMode, {"flagMode", As::OperandKind});
        v.slot(index, {"flag", As::Number, kRequired});
        v.word(value, {"value", As::Switch, 1});
    }
};

struct ValueOperation {
    // Target kinds and operand kinds are separate sets, so a number from one must not be reused
    // for the other.
    int16_t targetKind = 0;
    int32_t target = 0;
    int16_t op = 0, operandKind = 0;
    int32_t operand = 0;
    void fields(auto& v) {
        v.word(targetKind, {"kind", As::TargetKind, 2});
        v.full(target, {"var", As::Number, kRequired});
        v.word(op, {"op", As::Arithmetic, 2});
        v.word(operandKind, {"valueKind", As::OperandKind});
        v.full(operand, {"value"});
    }
};

struct ValueOperationNew {
    int16_t targetKind = 0, targetMode = 0;
    int32_t target = 0;
    int16_t op = 0, operandKind = 0, operandMode = 0;
    int32_t operand = 0;
    void fields(auto& v) {
        v.word(targetKind, {"kind", As::TargetKind, 2});
        v.word(targetMode, {"varMode", As::OperandKind});
        v.full(target, {"var", As::Number, kRequired});
        v.word(op, {"op", As::Arithmetic, 2});
        v.word(operandKind, {"valueKind", As::OperandKind});
        v.word(operandMode, {"valueMode", As::OperandKind});
        v.full(operand, {"value"});
    }
};

struct ValueIntValuation {
    int32_t target = 0;
    // `direction` says which way the value goes between the variable and the general's property,
    // so `target` is not always the side that is written.
    int16_t direction = 0, generalSelector = 0, property = 0;
    void fields(auto& v) {
        v.full(target, {"var", As::Number, kRequired});
        v.word(direction, {"direction", As::Transfer});
        v.word(generalSelector, {"general", As::General, -1});
        v.word(property, {"property", As::Property, kRequired});
    }
};

struct ValueIntValuationNew {
    int16_t targetMode = 0;
    int32_t target = 0;
    int16_t direction = 0, generalSelector = 0, property = 0;
    void fields(auto& v) {
        v.word(targetMode, {"varMode", As::OperandKind});
        v.full(target, {"var", As::Number, kRequired});
        v.word(direction, {"direction", As::Transfer});
        v.word(generalSelector, {"general", As::General, -1});
        v.word(property, {"property", As::Property, kRequired});
    }
};

}  // namespace params
