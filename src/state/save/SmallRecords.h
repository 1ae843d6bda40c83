/*
 * Declares the small records of a save, in two styles. Some list their own members, because these
 * differ in name or form from the game's; the others inherit the game's struct beside the save
 * interface and so need only a layout. In that second style a member added to the game's struct
 * joins the copies at once, but reaches the save only when the layout names it.
 */
#pragma once

#include <cstdint>
#include <vector>

#include "state/HistoryRecords.h"
#include "state/save/SaveRecord.h"

class MapElem;

struct DSaveMapElem : SaveRecord<DSaveMapElem> {
    int32_t x = 0, y = 0;
    int32_t kind = 26;
    int32_t param1 = 26;  ///< the land
    int32_t param2 = -1;  ///< rounds left
    int32_t param3 = -1;  ///< the land to put back
    int32_t param4 = -1;  ///< the kind to put back

    DSaveMapElem() = default;
    explicit DSaveMapElem(const MapElem& elem);

    template <class Archive>
    void fields(Archive& ar);
    // Needed in each record with members of its own: without it, the comparison inherited from the
    // empty base would call any two records equal.
    bool operator==(const DSaveMapElem&) const = default;
};

struct DSaveFogElem : SaveRecord<DSaveFogElem> {
    int16_t x = 0, y = 0, kind = 0;

    DSaveFogElem() = default;
    explicit DSaveFogElem(const FogElem& elem) : x(elem.x), y(elem.y), kind(elem.state) {}

    template <class Archive>
    void fields(Archive& ar);
    bool operator==(const DSaveFogElem&) const = default;
};

/// The records below have the members of their counterparts in the game, and are made from them.
template <class Record, class State>
struct SavedState : SaveRecord<Record>, State {
    SavedState() = default;
    explicit SavedState(const State& state) : State(state) {}

    // Assigns only the inherited game part, which holds all the data.
    void copyFrom(const State& state) { static_cast<State&>(*this) = state; }
    // The record converts to its game base here, so just that part is copied out.
    void copyTo(State* state) const { *state = *this; }
    bool operator==(const SavedState&) const = default;
};

struct DSaveSkinChangeGood : SavedState<DSaveSkinChangeGood, SkinChangeGood> {
    using SavedState::SavedState;
    template <class Archive>
    void fields(Archive& ar);
};

struct DSaveActorChangeSkinInfo : SavedState<DSaveActorChangeSkinInfo, ActorChangeSkinInfo> {
    using SavedState::SavedState;
    template <class Archive>
    void fields(Archive& ar);
};

struct DSaveActorSkillUsedList : SavedState<DSaveActorSkillUsedList, ActorSkillUsedList> {
    using SavedState::SavedState;
    template <class Archive>
    void fields(Archive& ar);
};

struct DSaveGkState : SavedState<DSaveGkState, GkState> {
    using SavedState::SavedState;
    template <class Archive>
    void fields(Archive& ar);
};

struct DSaveActorIDValueMap : SavedState<DSaveActorIDValueMap, ActorIDValueMap> {
    using SavedState::SavedState;
    template <class Archive>
    void fields(Archive& ar);
};

// Not a SavedState, because the text is kept here as counted characters and has to be converted
// both ways.
struct DSaveHistoricalInfo : SaveRecord<DSaveHistoricalInfo> {
    int32_t infoId = 0;
    std::vector<char> flags;  ///< the note's text with its terminator

    void copyFrom(const HistoricalInfo& info);
    void copyTo(HistoricalInfo* info) const;

    template <class Archive>
    void fields(Archive& ar);
    bool operator==(const DSaveHistoricalInfo&) const = default;
};
