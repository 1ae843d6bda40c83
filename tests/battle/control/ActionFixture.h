#pragma once

#include <memory>

#include "app/Chess.h"
#include "battle/BattleControler.h"
#include "battle/BattleReplay.h"
#include "support/BattleWorld.h"

/// An open field of 8 x 6 cells with a controller, but no screen: Aren on (2, 2) faces a raider on (3, 2).
class ActionFixture : public support::BattleWorld {
protected:
    ActionFixture() {
        field(8, 6);
        control = std::make_unique<BattleControler>();
        control->onInit();
        field(8, 6);
        hero = &place(support::sample::kAren, Side::Own, 2, 2);
        foe = &place(support::sample::kRaider, Side::Enemy, 3, 2);
    }
    ~ActionFixture() override {
        control->onDestroy();
        control.reset();
        Chess::destroyInstance();
    }

    void beginTurn(HistoryActor& general) {
        history->cur_actor = &general;
        control->ShowMoveRegion();
    }

    /// From where the general stands, as the player would.
    void attack(HistoryActor& general, const HistoryActor& target) {
        beginTurn(general);
        control->ai.GenerateAttackGainList(0);
        ASSERT_NE(control->getSingleGain(target.x, target.y, 1), nullptr);
        control->ActorDoAction();
    }

    static void toughen(HistoryActor& general) {
        general.SetBaseHp(10000);
        general.SetCurHp(general.getTotalHP());
    }

    std::unique_ptr<BattleControler> control;
    HistoryActor* hero = nullptr;
    HistoryActor* foe = nullptr;
};
