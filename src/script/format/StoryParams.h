/*
 * Lays out the parameters of the commands that present a story: speech and notices, figures and
 * faces on the stage, backgrounds, sound, and the tests of where a figure stands. `Text`,
 * `General` and `MapFace` each serve several commands, so the code has to travel with the decoded
 * struct. Coordinates are 32 bits wide in the file throughout, but those read with `slot` count
 * only in their low half. The structs ending in `New` put a kind before each coordinate, which
 * decides how the number after it is to be taken.
 */
#pragma once

#include "script/format/Fields.h"

namespace params {

struct Text {
    std::string text;
    void fields(auto& v) { v.text(text, {"text"}); }
};

/// A list of speakers and their lines.
struct Talk {
    // Laid out just like `Text`, but a type of its own, so that `As::Talk` can have the text
    // handled as speakers with their lines.
    std::string text;
    void fields(auto& v) { v.text(text, {"text", As::Talk}); }
};

// Enough for a command that needs to know only whom it concerns, such as `clicked` or
// `face-leave`.
struct General {
    int16_t general = 0;
    void fields(auto& v) { v.word(general, {"general", As::General, kRequired}); }
};

struct ActorTalk2 {
    // `fallbackSpeaker` is 0 when left out, which is a general's id and not nobody.
    int16_t speaker = 0, fallbackSpeaker = 0;
    std::string text;
    void fields(auto& v) {
        v.word(speaker, {"general", As::General, kRequired});
        v.word(fallbackSpeaker, {"fallback", As::General});
        v.text(text, {"text"});
    }
};

struct LeaveMsg {
    // The general is not required here: left out, it is general 0.
    int16_t general = 0, shown = 0;
    void fields(auto& v) {
        v.word(general, {"general", As::General});
        v.word(shown, {"shown", As::Switch, 1});
    }
};

struct ChangeViewPoint {
    int32_t x = 0, y = 0;
    void fields(auto& v) {
        v.slot(x, {"x", As::Number, kRequired});
        v.slot(y, {"y", As::Number, kRequired});
    }
};

struct HeadStateSet {
    int16_t headState = 0;
    void fields(auto& v) { v.word(headState, {"state"}); }
};

struct AddMapElem {
    // Read in full, so the high half counts too. Changing these to slots would keep the length of
    // the file but alter what large values mean.
    int32_t x = 0, y = 0;
    // Left out, `remove` is 0 and both delays are 0.
    int16_t remove = 0, delayBefore = 0, delayAfter = 0;
    void fields(auto& v) {
        v.full(x, {"x", As::Number, kRequired});
        v.full(y, {"y", As::Number, kRequired});
        v.word(remove, {"remove", As::Switch});
        v.word(delayBefore, {"before"});
        v.word(delayAfter, {"after"});
    }
};

struct BGSet {
    // All five words are present whatever the mode, so none can be skipped when reading. The
    // picture, floor and map numbers come from separate sets, and the same number means something
    // else in each.
    int16_t mode = 0, scenePicture = 0, value3 = 0, walkScene = 0, battleMap = 0;
    void fields(auto& v) {
        v.word(mode, {"mode", As::BackgroundMode});
        v.word(scenePicture, {"picture", As::StoryPicture});
        v.word(value3, {"spare"});
        v.word(walkScene, {"floor", As::WalkScene});
        v.word(battleMap, {"map", As::BattleMap});
    }
};

/// 0 ends the free walk; otherwise the walker's id + 1.
struct FreeMove {
    // General 0 is thus written as 1 and general 7 as 8. Scene text that gives no general gets 0
    // and ends the walk.
    int16_t freeMove = 0;
    void fields(auto& v) { v.word(freeMove, {"general", As::GeneralNumber}); }
};

struct MapFace {
    int16_t general = 0;
    // These are full values, while the positions of figures on the stage are slots.
    int32_t x = 0, y = 0;
    void fields(auto& v) {
        v.word(general, {"general", As::General, kRequired});
        v.full(x, {"x", As::Number, kRequired});
        v.full(y, {"y", As::Number, kRequired});
    }
};

struct MapTellInfo {
    std::string text;
    // The three start at 0 in a struct made in code but are 1 when scene text leaves them out, so
    // code has to set them to get the same result.
    int16_t keepLines = 0, newLine = 0, showTime = 0;
    void fields(auto& v) {
        v.text(text, {"text"});
        v.word(keepLines, {"keep", As::Switch, 1});
        v.word(newLine, {"newLine", As::Switch, 1});
        v.word(showTime, {"time", As::Number, 1});
    }
};

struct MovieSet {
    int16_t movie = 0;
    void fields(auto& v) { v.word(movie, {"movie", As::Number, kRequired}); }
};

struct SoundSet {
    int16_t soundId = 0;
    int32_t soundMode = 0;
    void fields(auto& v) {
        v.word(soundId, {"sound", As::Sound, kRequired});
        v.full(soundMode, {"mode"});
    }
};

struct MusicSet {
    int16_t music = 0;
    void fields(auto& v) { v.word(music, {"music", As::Music, kRequired}); }
};

struct TestActorPos {
    // May be a group as well as one general, unlike in `ActorAppear`, which takes a single one.
    int16_t general = 0;
    int32_t x = 0, y = 0;
    void fields(auto& v) {
        v.word(general, {"general", As::Anyone, kRequired});
        v.slot(x, {"x", As::Number, kRequired});
        v.slot(y, {"y", As::Number, kRequired});
    }
};

struct TestActorArea {
    int16_t general = 0;
    // The corners are not required: each one left out is 0, so a forgotten `x2` gives a different
    // area and no error for a missing value.
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    void fields(auto& v) {
        v.word(general, {"general", As::Anyone, kRequired});
        v.slot(x1, {"x1"});
        v.slot(y1, {"y1"});
        v.slot(x2, {"x2"});
        v.slot(y2, {"y2"});
    }
};

struct TestActorBorder {
    int16_t first = 0, second = 0, borderMode = 0;
    void fields(auto& v) {
        v.word(first, {"first", As::Anyone, kRequired});
        v.word(second, {"second", As::Anyone, kRequired});
        v.word(borderMode, {"mode"});
    }
};

struct ActorAppear {
    int16_t general = 0;
    int32_t x = 0, y = 0;
    // Left out in scene text, the facing is 2, but a struct made in code starts with 0.
    int16_t facing = 0, pose = 0;
    void fields(auto& v) {
        v.word(general, {"general", As::General, kRequired});
        v.slot(x, {"x", As::Number, kRequired});
        v.slot(y, {"y", As::Number, kRequired});
        v.word(facing, {"facing", As::Facing, 2});
        v.word(pose, {"pose"});
    }
};

struct ActorDisappear {
    // `mode` chooses between the one general and the area with its side filter. Both sets of
    // values are stored either way, so the command takes 22 bytes in a record in both modes.
    int16_t mode = 0, general = 0;
    int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    int16_t sideFilter = 0;
    void fields(auto& v) {
        v.word(mode, {"area", As::Switch});
        v.word(general, {"general", As::General, -1});
        v.slot(x1, {"x1"});
        v.slot(y1, {"y1"});
        v.slot(x2, {"x2"});
        v.slot(y2, {"y2"});
        v.word(sideFilter, {"side", As::SideGroup, 6});
    }
};

struct ActorMove {
    // `mode` chooses whether the walker is given by `general` or by `listIndex`. The goal is
    // required in both cases.
    int16_t mode = 0, general = 0;
    int32_t listIndex = 0, x = 0, y = 0;
    // The fallback is -1 here and not 2 as for the other figures, and a fresh struct holds 0, so
    // code that makes a move has to set it.
    int16_t finalFacing = 0;
    void fields(auto& v) {
        v.word(mode, {"byPlace", As::Switch});
        v.word(general, {"general", As::General, -1});
        v.full(listIndex, {"place"});
        v.slot(x, {"x", As::Number, kRequired});
        v.slot(y, {"y", As::Number, kRequired});
        v.word(finalFacing, {"facing", As::Facing, -1});
    }
};

struct ActorTurn {
    // The pose comes before the facing, the other way round from `ActorAppear`.
    int16_t general = 0, pose = 0, facing = 0;
    void fields(auto& v) {
        v.word(general, {"general", As::General, kRequired});
        v.word(pose, {"pose"});
        v.word(facing, {"facing", As::Facing, 2});
    }
};

struct ActorAction {
    int16_t general = 0, action = 0;
    void fields(auto& v) {
        v.word(general, {"general", As::General, kRequired});
        v.word(action, {"action"});
    }
};

struct ActorChangeImage {
    int16_t general = 0, imageId = 0;
    void fields(auto& v) {
        v.word(general, {"general", As::General, kRequired});
        v.word(imageId, {"image"});
    }
};

struct MsgTransmit {
    int32_t msgType = 0;
    std::string msgText;
    void fields(auto& v) {
        v.full(msgType, {"number", As::Number, kRequired});
        v.text(msgText, {"text"});
    }
};

struct TestActorPosNew {
    // Each coordinate has a kind of its own, so x may be a plain number while y is not. The
    // coordinates fall back to 0, whereas `TestActorPos` requires them.
    int16_t general = 0, xKind = 0;
    int32_t x = 0;
    int16_t yKind = 0;
    int32_t y = 0;
    void fields(auto& v) {
        v.word(general, {"general", As::Anyone, kRequired});
        v.word(xKind, {"xKind", As::OperandKind});
        v.slot(x, {"x"});
        v.word(yKind, {"yKind", As::OperandKind});
        v.slot(y, {"y"});
    }
};

struct TestActorAreaNew {
    // The four kinds are independent and each stands right before its number. Grouping them
    // together would break the layout: a record holds 26 bytes in just this order.
    int16_t general = 0, x1Kind = 0;
    int32_t x1 = 0;
    int16_t y1Kind = 0;
    int32_t y1 = 0;
    int16_t x2Kind = 0;
    int32_t x2 = 0;
    int16_t y2Kind = 0;
    int32_t y2 = 0;
    void fields(auto& v) {
        v.word(general, {"general", As::Anyone, kRequired});
        v.word(x1Kind, {"x1Kind", As::OperandKind});
        v.slot(x1, {"x1"});
        v.word(y1Kind, {"y1Kind", As::OperandKind});
        v.slot(y1, {"y1"});
        v.word(x2Kind, {"x2Kind", As::OperandKind});
        v.slot(x2, {"x2"});
        v.word(y2Kind, {"y2Kind", As::OperandKind});
        v.slot(y2, {"y2"});
    }
};

struct ActorAppearNew {
    // Apart from the two kinds this matches `ActorAppear`, including the fallback of 2 for the
    // facing, but a missing coordinate becomes 0 and is not refused.
    int16_t general = 0, xKind = 0;
    int32_t x = 0;
    int16_t yKind = 0;
    int32_t y = 0;
    int16_t facing = 0, pose = 0;
    void fields(auto& v) {
        v.word(general, {"general", As::General, kRequired});
        v.word(xKind, {"xKind", As::OperandKind});
        v.slot(x, {"x"});
        v.word(yKind, {"yKind", As::OperandKind});
        v.slot(y, {"y"});
        v.word(facing, {"facing", As::Facing, 2});
        v.word(pose, {"pose"});
    }
};

}  // namespace params
