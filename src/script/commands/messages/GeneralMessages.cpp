// Messages that change generals and items.
#include <algorithm>
#include <cctype>

#include "core/CutText.h"
#include "data/ChessData.h"
#include "script/commands/messages/Messages.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace messages {
namespace {

// The minus sign is not among them, so code that searches by these digits reads -5 as 5.
constexpr std::string_view kDigits = "0123456789";
// In `changeSeids` a mode other than kRemove adds; kClear has a meaning of its own only in
// `ActorAcquisitionSeid`.
constexpr int kRemove = 0, kClear = 2;

/// Numbers with one byte of any kind after each.
std::vector<int16_t> numberList(std::string_view line) {
    std::vector<int16_t> numbers;
    for (std::size_t at = 0; at < line.size();) {
        const int number = StringToInt(line.substr(at));
        numbers.push_back(static_cast<int16_t>(number));
        // Steps over the digits of the number as printed, plus one separator: "12,305" gives 12,
        // moves to position 3 and gives 305. The numbers must therefore be written without leading
        // zeros, since 07 would be measured as one digit.
        at += std::to_string(number).size() + 1;
    }
    return numbers;
}

// Entries count generals from 1, hence the step down. Those that lead to nobody are left out, so
// callers can use the pointers without a test. `read` says how an entry becomes a number.
std::vector<HistoryActor*> listedGenerals(std::string_view line, int (*read)(std::string_view) = listedGeneral) {
    std::vector<HistoryActor*> generals;
    for (const std::string& entry : split(line, '|'))
        if (HistoryActor* actor = history->actor(read(entry) - 1)) generals.push_back(actor);
    return generals;
}

// These lists are used from the start and end at their first 0.

void removeEntry(std::span<int16_t> list, int16_t value) {
    // The search stops at the first 0, so a value of 0 or one behind the end is not found.
    const auto used = std::ranges::find(list, 0), found = std::find(list.begin(), used, value);
    if (found == used) return;
    // Closes the gap, as a 0 left in the middle would cut the list short: {4, 7, 9, 0} without 7
    // becomes {4, 9, 0, 0}.
    std::shift_left(found, list.end(), 1);
    list.back() = 0;
}

void changeSeids(std::span<int16_t> list, int mode, std::string_view numbers) {
    for (int16_t seid : numberList(numbers)) {
        // A 0 would act as the end of the list, so it is never stored.
        if (seid <= 0) continue;
        // Finds the entry itself or the first free place, whichever comes first. Adding 4 to {4,
        // 0, 0} therefore changes nothing and adding 7 gives {4, 7, 0}. In a full list a new
        // number finds no place and is dropped.
        const auto place = std::ranges::find_if(list, [&](int16_t entry) { return entry == seid || entry == 0; });
        if (mode == kRemove)
            removeEntry(list, seid);
        else if (place != list.end())
            *place = seid;
    }
}

void setOwnSeids(Call& call) {
    HistoryActor* actor = history->actor(static_cast<int16_t>(listedGeneral(call.lines[0])) - 1);
    // Stops for a general who is not in the battle, and for a null pointer, before it is used.
    if (std::ranges::count(history->battleActors(), actor) == 0) return;
    // Replaces the whole list; the effects and then the coat and weapon levels are worked out
    // after it, from the new one.
    actor->ownSeids = numberList(call.lines[1]);
    actor->UpdataGoodEffect(1);
    history->addActorCoatLevelOfSeid(actor);
    history->addActorWeaponLevelOfSeid(actor);
}

/// This one lists ids, not numbers from 1.
void limitMovement(Call& call) {
    const std::string_view line = call.lines[0];
    std::vector<int16_t> edges;
    // Collects each run of digits, whatever stands between them: "3,4-10,12" gives 3, 4, 10 and
    // 12. After the last run both searches give npos, which ends the loop.
    for (auto at = line.find_first_of(kDigits); at != line.npos;
         at = line.find_first_of(kDigits, line.find_first_not_of(kDigits, at)))
        edges.push_back(static_cast<int16_t>(StringToInt(line.substr(at))));
    // Fewer than four numbers make no area, and the limits stay as they were. Further numbers are
    // ignored.
    if (edges.size() < 4) return;

    // The corners may come in either order: 10, 12, 3, 4 gives the area from (3, 4) to (10, 12).
    // The scene is kept one higher than its number, so scene 0 is stored as 1.
    const MoveLimit limit{static_cast<int16_t>(history->game_scene + 1), std::min(edges[0], edges[2]),
                          std::min(edges[1], edges[3]), std::max(edges[0], edges[2]), std::max(edges[1], edges[3])};
    for (const std::string& entry : split(call.lines[1], ',')) {
        if (HistoryActor* actor = history->FindBattleActor(listedGeneral(entry))) actor->moveLimit = limit;
    }
}

void ActorAcquisitionSeid(HistoryActor& actor, int mode, std::string_view numbers) {
    constexpr int kSlots = 50;
    // `changeSeids` fills existing places and does not grow the list, so an empty one gets its
    // zeroed slots first.
    if (actor.learnedSeids.empty()) actor.learnedSeids.resize(kSlots);
    // Raised to 1 at least; a higher value is kept.
    actor.forceSave = std::max<int8_t>(actor.forceSave, 1);
    if (mode == kClear) {
        // Writes zeros instead of emptying the list, so the slots remain for later additions.
        std::ranges::fill(actor.learnedSeids, 0);
        return;
    }
    changeSeids(actor.learnedSeids, mode, numbers);
    actor.UpdataGoodEffect(1);
}

void changeLearnedSeids(Call& call) {
    for (HistoryActor* actor : listedGenerals(call.lines[2]))
        ActorAcquisitionSeid(*actor, call.number(1), call.lines[0]);
}

void GoodsAcquisitionSeid(Call& call) {
    // The row counts from 1 in the message, and one outside the table is ignored.
    const int row = call.number(2) - 1;
    if (row < 0 || row >= std::ssize(history->good_acquisition_seid)) return;
    changeSeids(history->good_acquisition_seid[row], call.number(1), call.lines[0]);
    // The table is changed in either case, but outside battle and story there are no generals
    // whose effects need to follow.
    if (!history->inBattle() && !history->inStory()) return;
    for (HistoryActor* actor : history->inBattle() ? history->battleActors() : history->armyActors())
        actor->UpdataGoodEffect(1);
}

void changeLearnedSpids(Call& call) {
    constexpr int kSlots = 100;
    const auto spid = static_cast<int16_t>(call.number(0));
    for (HistoryActor* actor : listedGenerals(call.lines[2], StringToInt)) {
        auto& list = actor->learnedSpids;
        if (list.empty()) list.resize(kSlots);
        const auto firstFree = std::ranges::find(list, 0);
        // Clears what may lie behind the end. Without this, adding 7 to {4, 0, 9} would give {4,
        // 7, 9} and bring the old 9 back into use; with it the result is {4, 7, 0}.
        std::fill(firstFree, list.end(), 0);
        if (call.number(1) == kRemove)
            removeEntry(list, spid);
        else if (firstFree != list.end())
            *firstFree = spid;
    }
    // Runs once after the loop, for all the changed generals together.
    history->updateGoodEffect();
}

// The member pointers say which pair of texts is written, so that names and jobs share one
// procedure.
void rename(Call& call, std::string HistoryActor::*name, std::string HistoryActor::*info) {
    constexpr int kMaxInfoBytes = 1999;
    const std::string& given = call.lines[1];
    for (HistoryActor* actor : listedGenerals(call.lines[0])) {
        // The name ends before its first digit, so "Abc12" gives "Abc", and is then cut to the
        // byte limit. Without a digit the whole line is taken. The info text below keeps its
        // digits.
        actor->*name = cutText(given.substr(0, given.find_first_of(kDigits)), ActorAttr::kMaxNameBytes);
        actor->*info = cutText(call.lines[2], kMaxInfoBytes);
    }
}

void ActorNameChange(Call& call) {
    rename(call, &HistoryActor::customName, &HistoryActor::customInfo);
}

void ActorJobChange(Call& call) {
    rename(call, &HistoryActor::customJobName, &HistoryActor::customJobInfo);
}

void reportSeids(Call&) {
    // The flag is up only while the own generals' effects are worked out, so code run by that
    // update can tell this pass from an ordinary one. It must come down afterwards.
    history->msg_value_d = 1;
    for (HistoryActor* actor : history->battle_own) actor->UpdataGoodEffect(1);
    history->msg_value_d = 0;
}

void setBossHp(Call& call) {
    enum Mode { kGiven = 1, kGivenByVariable, kFromService, kFromServiceByVariable };
    constexpr int64_t kEndless = 1'000'000'000'000'000'000;
    const int mode = call.number(1);
    const bool byVariable = mode == kGivenByVariable || mode == kFromServiceByVariable;
    // By variable, the first line is the number of the variable that holds the general's number.
    const int number = byVariable ? history->var(call.number(0)) : call.number(0);
    HistoryActor* boss = history->actor(number - 1);
    if (!boss) return;

    const int64_t given = StringToLongLong(call.lines[2]);
    // Modes other than the two given ones take the service's hp and ignore the third line's value.
    // Of the given values, -1 stands for the endless amount, which still fits in 64 bits.
    const int64_t hp = mode != kGiven && mode != kGivenByVariable ? history->world_boss_hp
                       : given == -1                              ? kEndless
                                                                  : given;
    boss->SetBaseHp(hp);
    boss->SetCurHp(hp);
    // Keyed by the number that counts from 1, not by the index used above. The fourth line is
    // optional, so its presence is tested and 0 stands in for it.
    history->world_boss_map[number] = call.lines.size() > 3 ? StringToLongLong(call.lines[3]) : 0;
}

// The middle number is the count of lines that the handler reads without checking. `setBossHp`
// needs three and looks for the fourth itself.
constexpr Handler kHandlers[] = {
    {5, 2, setOwnSeids},           {6, 2, limitMovement},       {9, 3, changeLearnedSeids},
    {10, 3, GoodsAcquisitionSeid}, {18, 3, changeLearnedSpids}, {33, 3, ActorNameChange},
    {34, 3, ActorJobChange},       {36, 0, reportSeids},        {38, 3, setBossHp},
};

}  // namespace

std::span<const Handler> generalMessages() {
    return kHandlers;
}

}  // namespace messages
