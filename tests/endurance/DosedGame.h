#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include <nlohmann/json.hpp>

#include "app/Chess.h"
#include "data/ChessData.h"
#include "net/StatConfig.h"
#include "pay/QvAccountBuy.h"
#include "play/Step.h"
#include "service/Ledger.h"
#include "service/Service.h"
#include "service/Store.h"
#include "support/RunningGame.h"

namespace endurance {

/// A running game that takes a dose of random inputs against damaged data. A damaged reply may end the game on
/// purpose: a ban's dialog or the exit dialog quits it, and account data that cannot be read halts play behind a
/// dialog without buttons. An ended game ends the dose.
class DosedGame : public support::RunningGame {
protected:
    using RunningGame::RunningGame;

    bool gameEnded() { return runtime().hasQuit() || !chess().isDataValid || !chess().isPlayAllowed; }

    /// Plays one stretch of the dose; nothing once the game has ended. A step that fails is the test's failure,
    /// unless the game ended on the way. True while the game goes on.
    bool dose(std::string_view steps) {
        if (gameEnded()) return false;
        try {
            play(steps);
        } catch (const play::StepFailure& failure) {
            if (!gameEnded()) throw;
            RecordProperty("ended", failure.what());
        }
        return !gameEnded();
    }

    /// The ledger as the game last heard it against the service's, once the game has asked for it again: the gold
    /// and what was bought of each goods. An ended game has nobody left to ask.
    void expectLedgersAgree() {
        service().setReplyFilter({});
        if (gameEnded() || qvData->playerToken.empty()) return;
        StatConfig::getInstance()->downloadPayRecoder(qvData->playerToken);
        play("wait 120");
        service().withStore([](service::Store& store) {
            const auto found = store.accounts().find(qvData->playerToken);
            ASSERT_NE(found, store.accounts().end());
            const nlohmann::json& account = *found;
            const QvAccountBuy& ledger = *qvData->accountBuy;
            EXPECT_EQ(ledger.GetGoldNum(), service::goldOf(account));
            if (!account.contains("purchases")) return;
            for (const auto& [id, times] : account.at("purchases").items())
                EXPECT_EQ(ledger.GetPayTimes(std::stoi(id)), times.get<int>()) << "goods " << id;
        });
    }
};

}  // namespace endurance
