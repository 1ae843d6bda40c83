/*
 * Lists for each side the generals who have at least one aura, so that later asking can skip the
 * rest. take rebuilds the lists and opens the ability memo; discard ends both together, because a
 * remembered ability holds good only while the auras behind it stay the same. The lists hold
 * pointers to the generals, not copies.
 */
#include "state/general/battle/AuraCensus.h"

#include <algorithm>

#include "state/HistoryActor.h"
#include "state/general/battle/AbilityMemo.h"

namespace {

bool holdsAny(const RangeEffectLists::SixLists& lists) {
    return std::ranges::any_of(lists, [](const auto& list) { return !list.empty(); });
}

template <class Entry>
bool holdsAny(const std::vector<Entry>& list) {
    return !list.empty();
}

void emptyAll(RangeEffectLists::SixLists& lists) {
    for (auto& list : lists) list.clear();
}

template <class Entry>
void emptyAll(std::vector<Entry>& list) {
    list.clear();
}

bool hasAura(const HistoryActor* general) {
    // A binding of every member, so that a new kind of aura cannot be forgotten here.
    const auto& [a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t, u, v, w] = general->auras;
    const auto any = [](const auto&... lists) { return (holdsAny(lists) || ...); };
    return any(a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t, u, v, w);
}

}  // namespace

void RangeEffectLists::clear() {
    auto& [a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t, u, v, w] = *this;
    const auto empty = [](auto&... lists) { (emptyAll(lists), ...); };
    empty(a, b, c, d, e, f, g, h, i, j, k, l, m, n, o, p, q, r, s, t, u, v, w);
}

void AuraCensus::take() {
    for (const Side side : {Side::Own, Side::Friend, Side::Enemy}) {
        auto& holders = bySide[static_cast<int>(side)];
        // Emptied first, since a census may be taken again without a discard, and discard itself
        // leaves the lists filled.
        holders.clear();
        std::ranges::copy_if(history->sideList(side), std::back_inserter(holders), hasAura);
    }
    taken = true;
    AbilityMemo::open();
}

void AuraCensus::discard() {
    taken = false;
    AbilityMemo::close();
}
