#pragma once

#include <vector>

class HistoryActor;

/// Which of the army's generals the hero screens list, and in what order. The details screen and the hub share it, and
/// so do the select page and the strip of faces.
struct HeroFilter {
    enum Key { kLevel, kAttack, kIntelligence, kDefence, kAgility, kLuck };
    static constexpr int kKeys = kLuck + 1;
    enum Direction { kHighToLow, kLowToHigh };

    /// 0 every nation, else a row of the nation table.
    int nation = 0;
    int key = kLevel;
    int direction = kHighToLow;
    /// The older training screen breaks ties by the level and the sum in the key's own direction.
    bool tiesFollowKey = false;
};

/// The army in army order, one entry for each of a general's rows in the general-info table that passes the filter,
/// then sorted. A general without such a row is left out.
std::vector<HistoryActor*> sortCharactor(const HeroFilter& filter);
/// The same over other generals than the army, in their order.
std::vector<HistoryActor*> sortCharactor(const HeroFilter& filter, const std::vector<HistoryActor*>& source);

/// Sorts positions `first` to `last` of `list` in place, top-down: by the key in the filter's direction; on a tie by
/// the level and then by the sum of the five values, both the other way round unless `tiesFollowKey`; last by the
/// smaller id. `scratch` is as
/// long as `list`.
void Merge(std::vector<HistoryActor*>& list, int first, int last, std::vector<HistoryActor*>& scratch,
           const HeroFilter& filter);
