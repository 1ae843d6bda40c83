#pragma once

#include <cstdint>
#include <vector>

#include "battle/ai/MovePath.h"

class HistoryActor;

/// The unit view: draws one general on the battle map and animates what happens to it.
class BattleActor {
public:
    /// The icon shown over a general who gets or uses an item.
    static void SetGoodImage(int itemId);
    /// Starts an animation and gives its length in ticks.
    int setState(int state);
    static void clearMoveList() {
        if (moveList.empty()) return;
        moveList.clear();
        move_index = 0;
    }

    HistoryActor* actor = nullptr;

    // ---- What the action being chosen is expected to do to the general
    int64_t previewHp = 0;
    int32_t previewMp = 0;
    int32_t hitPercent = -1;                  ///< -1 for none
    int32_t comboMark = 0, criticalMark = 0;  ///< 0 none, 1 or 2

    // ---- The move in hand, shared by all views
    static inline std::vector<MovePath> moveList;  ///< the reachable cells, the general's own first; empty for none
    static inline int move_index = 0;              ///< the chosen entry
    static inline int is_default_move = 0;         ///< the list holds a script's path and goes when the move ends
};
