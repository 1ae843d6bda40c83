/*
 * Starts a new game for each test and offers shortcuts to put generals on the field and to lay a
 * plain map.
 */
#pragma once

#include <gmock/gmock.h>

#include "platform/engine/system/MainThread.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "support/SampleWorld.h"

/// A new game in the sample world, with an empty field.
class RunningGame : public support::SampleWorld {
protected:
    RunningGame() { history->InitHistory(); }
    // Pictures still being read in the background must be done before the world goes.
    ~RunningGame() override { engine::MainThread::waitForBackgroundWork(); }

    static HistoryActor* place(int id, Side side, int x, int y, int level = 1) {
        HistoryActor* general = history->actor(id);
        general->side = side;
        general->battleState = Presence::OnField;
        general->x = x;
        general->y = y;
        general->SetActorLv(level);
        history->game_state = GameState::Battle;
        history->sideList(side).add(general);
        return general;
    }

    static void makePlain(int width, int height) {
        // The grids and the stored sizes change together, as they must agree.
        history->map = history->fog_map = ByteGrid(width, height, support::sample::kPlain);
        history->map_width = width;
        history->map_height = height;
    }
};
