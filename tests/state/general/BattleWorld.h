#pragma once

#include <gmock/gmock.h>

#include "data/codes/AbilityCode.h"
#include "data/codes/StateCode.h"
#include "state/general/GeneralWorld.h"

/// A battle on an empty plain.
class BattleWorld : public GeneralWorld {
protected:
    static constexpr int kAllRound = 2;  ///< the area of the eight surrounding cells, as effects name it

    BattleWorld() {
        history->game_state = GameState::Battle;
        history->map_width = history->map_height = 8;
        history->map = history->fog_map = ByteGrid(8, 8, support::sample::kPlain);
    }

    /// A plain general on the field, with 100 of every ability and 100 HP.
    static HistoryActor& deploy(int id, Side side, int x, int y) {
        HistoryActor& general = plain(id, side);
        general.x = x;
        general.y = y;
        for (auto set : {&HistoryActor::SetCurpower, &HistoryActor::SetCurIntellegence, &HistoryActor::SetCurDefence,
                         &HistoryActor::SetCurExplosion, &HistoryActor::SetCurFortune}) {
            (general.*set)(100, 0);
        }
        general.SetBaseHp(100);
        general.setHpMp();
        history->sideList(side).add(&general);
        return general;
    }

    static int power(HistoryActor& general) { return general.getRealAbility(AbilityIndex::Power, true, nullptr); }
    static int defence(HistoryActor& general) { return general.getRealAbility(AbilityIndex::Defence, true, nullptr); }
};
