/*
 * Works out how many seats a challenge stage offers and which generals may fill them. The
 * constructor does the work in one pass: it adds up the extra seats, gathers the allowed army
 * generals, orders them for the list and hands them to the roster with the limits. Later questions
 * about the party are answered from that roster. The conditions are read from the global history
 * at construction, so a change in gold, items or flags needs a new Deployment.
 */
#include "ui/challenge/Deployment.h"

#include <algorithm>

#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace challenge {
namespace {

/// How a seat's conditions add seats.
enum SeatType { kEachCondition = 1, kWholeMultiples = 2, kAllFlags = 3 };
/// What a seat condition counts.
enum SeatCount { kGold = 1, kSpecialItem = 2, kItem = 3 };

// Stage records number generals from 1 while actorId starts at 0, so the listed id 1 matches
// actorId 0.
bool listsHid(const Json::Value& hids, const HistoryActor& general) {
    for (int i = 0; i < js::size(hids); ++i)
        if (js::asInt(js::at(hids, i)) == general.actorId + 1) return true;
    return false;
}

int64_t held(const Json::Value& condition) {
    const int what = js::getInt(condition, "require");
    switch (js::getInt(condition, "type")) {
        case kGold: return history->GetGold();
        case kSpecialItem: {
            // The special item's number is used as the row itself, whereas kItem below subtracts
            // 1. A missing row counts as none held.
            const int* count = qvData->specialItemCounts.row(what);
            return count ? *count : 0;
        }
        case kItem: return history->getgoodnum(what - 1);
        default: return 0;
    }
}

bool flagIs(int number, int wanted) {
    // A flag that was never set counts as 0, so a condition wanting 0 is met by it.
    const auto found = history->bool_variables.find(number);
    return (found != history->bool_variables.end() && found->second ? 1 : 0) == wanted;
}

int seatsOf(const Json::Value& seat) {
    const Json::Value& conditions = js::getArray(seat, "condList");
    const int count = js::size(conditions);
    int seats = 0;
    switch (js::getInt(seat, "type")) {
        case kEachCondition:
            for (int i = 0; i < count; ++i) {
                const Json::Value& condition = js::at(conditions, i);
                // Conditions count independently: with 500 gold, one asking 300 for 1 seat and one
                // asking 1000 for 2 seats give 1 seat.
                if (held(condition) >= js::getInt(condition, "require_num"))
                    seats += js::getInt(condition, "extra_seat_num");
            }
            return seats;
        case kWholeMultiples:
            for (int i = 0; i < count; ++i) {
                const Json::Value& condition = js::at(conditions, i);
                const int64_t step = js::getInt(condition, "require_num");
                // The integer division drops the remainder: 3500 held at a step of 1000 with 2
                // seats each gives 3 * 2 = 6. A step of 0 would divide by zero, so it adds
                // nothing.
                if (step != 0)
                    seats += static_cast<int>(held(condition) / step) * js::getInt(condition, "extra_seat_num");
            }
            return seats;
        case kAllFlags: {
            if (count == 0) return 0;
            for (int i = 0; i < count; ++i) {
                const Json::Value& condition = js::at(conditions, i);
                if (!flagIs(js::getInt(condition, "require"), js::getInt(condition, "require_num"))) return 0;
            }
            // The seats come from the last condition alone; the numbers on the earlier ones are
            // not read. The empty list has already returned, so count - 1 is a valid place.
            return js::getInt(js::at(conditions, count - 1), "extra_seat_num");
        }
        default: return 0;
    }
}

}  // namespace

Deployment::Deployment(const Json::Value& stage, int stageIndex, const HeroFilter& filter, const Generals& earlier)
    : Deployment() {
    stageIndex_ = stageIndex;
    extraSeats_ = updateSeatList(js::getArray(stage, "seatList"));
    const Json::Value& avoided = js::getArray(stage, "avoid_hid");
    for (HistoryActor* general : history->armyActors()) {
        if (listsHid(avoided, *general)) continue;
        general->UpdateSkills();
        available_.push_back(general);
    }
    // The filter decides the order and available_ decides membership, so an avoided general cannot
    // return through the sorted list.
    for (HistoryActor* general : sortCharactor(filter))
        if (std::ranges::find(available_, general) != available_.end()) listed_.push_back(general);

    Generals fixed;
    const Json::Value& fixedHids = js::getArray(stage, "fix_hid");
    // The outer loop runs over the record, so the fixed generals keep the record's order. One who
    // is avoided or not in the army is dropped.
    for (int i = 0; i < js::size(fixedHids); ++i)
        for (HistoryActor* general : available_)
            if (general->actorId + 1 == js::asInt(js::at(fixedHids, i))) fixed.push_back(general);

    const int limit =
        std::min({js::getInt(stage, "fight_limit") + extraSeats_, kMostSeats, static_cast<int>(available_.size())});
    // With fight_limit 6, 2 extra seats and 5 available generals the limit is 5 and the minimum 2.
    // The inner min matters for a negative limit, whose half would lie above it.
    roster_ = SortieRoster(available_, fixed, limit, std::min(limit / 2, limit));
    roster_.keepChosen(earlier);
}

int Deployment::updateSeatList(const Json::Value& seatList) {
    int seats = 0;
    for (int i = 0; i < js::size(seatList); ++i) seats += seatsOf(js::at(seatList, i));
    return seats;
}

Deployment::Generals Deployment::selectedHeroes() const {
    Generals chosen;
    for (HistoryActor* general : roster_.party())
        if (!isFixed(general)) chosen.push_back(general);
    return chosen;
}

int Deployment::needBattleValue() const {
    return qvData->dicGk[stageIndex_].battle_value;
}

}  // namespace challenge
