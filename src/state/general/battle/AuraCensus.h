#pragma once

#include <array>
#include <vector>

#include "state/History.h"

/// Every real ability asks all generals for their auras, and most have none. While the computer weighs thousands of
/// actions on an unchanging field, a census narrows the asking to those who have, and the abilities worked out are
/// remembered for as long.
class AuraCensus {
public:
    static void take();
    /// Due before a general's auras or the side lists change.
    static void discard();

    /// In list order; the whole side when there is no census.
    static const std::vector<HistoryActor*>& casters(Side side) {
        return taken ? bySide[static_cast<int>(side)] : history->sideList(side).items();
    }

private:
    static inline bool taken = false;
    static inline std::array<std::vector<HistoryActor*>, 3> bySide;
};
