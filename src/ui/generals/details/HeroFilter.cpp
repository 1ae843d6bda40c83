/*
 * Builds the list of generals for a filter: sortCharactor picks those whose nation passes, then
 * Merge sorts them with goesFirst as its one rule of order. The results are pointers to the
 * generals given, not copies.
 */
#include "ui/generals/details/HeroFilter.h"

#include "data/ChessData.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace {

// kLevel has no case of its own; it and any unknown key fall to the default and sort by level.
int keyValue(HistoryActor& general, int key) {
    switch (key) {
        case HeroFilter::kAttack: return general.getAttackValue();
        case HeroFilter::kIntelligence: return general.getIntellegenceValue();
        case HeroFilter::kDefence: return general.getDefenceValue();
        case HeroFilter::kAgility: return general.getAgileValue();
        case HeroFilter::kLuck: return general.getLuckyValue();
        default: return general.GetActorLv();
    }
}

int sumOfFive(HistoryActor& general) {
    return general.getAttackValue() + general.getIntellegenceValue() + general.getDefenceValue() +
           general.getAgileValue() + general.getLuckyValue();
}

/// The values are read afresh at each comparison: they depend on buffs and items, never on the order.
bool goesFirst(HistoryActor& a, HistoryActor& b, const HeroFilter& filter) {
    // Ties normally run against the key's direction: sorting attack from high to low, two generals
    // with 90 and levels 15 and 12 come out with level 12 first. With tiesFollowKey, level 15
    // leads.
    const bool highToLow = filter.direction == HeroFilter::kHighToLow;
    const bool tiesHighToLow = filter.tiesFollowKey ? highToLow : !highToLow;
    if (const int x = keyValue(a, filter.key), y = keyValue(b, filter.key); x != y) return highToLow ? x > y : x < y;
    if (const int x = a.GetActorLv(), y = b.GetActorLv(); x != y) return tiesHighToLow ? x > y : x < y;
    if (const int x = sumOfFive(a), y = sumOfFive(b); x != y) return tiesHighToLow ? x > y : x < y;
    return a.actorId < b.actorId;
}

}  // namespace

std::vector<HistoryActor*> sortCharactor(const HeroFilter& filter) {
    return sortCharactor(filter, history->armyActors());
}

// Nation 0 lets every row pass. A general with two matching rows is listed twice, since the inner
// loop does not stop at the first.
std::vector<HistoryActor*> sortCharactor(const HeroFilter& filter, const std::vector<HistoryActor*>& source) {
    std::vector<HistoryActor*> listed;
    for (HistoryActor* general : source)
        for (const HeroInfo& row : qvData->dicHeroInfo)
            if (row.hid == general->actorId && (filter.nation == 0 || filter.nation == row.nation))
                listed.push_back(general);
    if (!listed.empty()) {
        std::vector<HistoryActor*> scratch(listed.size());
        Merge(listed, 0, static_cast<int>(listed.size()) - 1, scratch, filter);
    }
    return listed;
}

// Both bounds are inclusive: 0 to 4 splits into 0 to 2 and 3 to 4, and a range of one entry is
// already sorted.
void Merge(std::vector<HistoryActor*>& list, int first, int last, std::vector<HistoryActor*>& scratch,
           const HeroFilter& filter) {
    if (first >= last) return;
    const int middle = (first + last) / 2;
    Merge(list, first, middle, scratch, filter);
    Merge(list, middle + 1, last, scratch, filter);

    // out starts at 0 rather than at first. One scratch serves all levels, because both halves
    // have been copied back before this merge begins.
    int left = first, right = middle + 1, out = 0;
    while (left <= middle && right <= last)
        scratch[out++] = goesFirst(*list[left], *list[right], filter) ? list[left++] : list[right++];
    while (left <= middle) scratch[out++] = list[left++];
    while (right <= last) scratch[out++] = list[right++];
    // Puts the merged run back where it came from, leaving the entries outside first to last
    // untouched.
    std::copy(scratch.begin(), scratch.begin() + out, list.begin() + first);
}
