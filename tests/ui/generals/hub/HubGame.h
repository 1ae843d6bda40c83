#pragma once

#include <cstdint>

#include "data/ChessData.h"
#include "endurance/DosedGame.h"
#include "net/HttpManager.h"
#include "service/Service.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "support/RowsForTests.h"
#include "support/RunningGame.h"
#include "support/SampleWorld.h"

namespace support {

/// A new game of the newest variant (or one that extends it) in which the sample's generals from Aren to Sefa have
/// joined at one level, signed in to the local service under a token of its own when it is given one.
class HubGame : public endurance::DosedGame {
protected:
    explicit HubGame(int level, const char* token = nullptr, const char* variant = "newest")
        : DosedGame(variant), level_(level), token_(token) {}

    void SetUp() override {
        DosedGame::SetUp();
        startNewGame();
        for (int id = sample::kAren; id <= sample::kSefa; ++id) history->DealActorJoin(id, level_, false);
        player().setPatience(300);
        if (!token_) return;
        logIn(token_);
    }

    static HistoryActor& general(int id) { return *history->actor(id); }

    /// The account's gold on the service: 500 until something charges it.
    int64_t serviceGold() {
        int64_t gold = 0;
        service().withStore([&](service::Store& store) {
            gold = service::RowsForTests(store).accounts()[token_].value("gold", int64_t{500});
        });
        return gold;
    }

private:
    int level_;
    const char* token_;
};

}  // namespace support
