#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "Mutator.h"
#include "app/Chess.h"
#include "data/ChessData.h"
#include "data/records/ShopRecords.h"
#include "net/StatConfig.h"
#include "pay/QvAccountBuy.h"
#include "play/Step.h"
#include "service/Ledger.h"
#include "service/Service.h"
#include "service/Store.h"
#include "support/RowsForTests.h"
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

    /// From now on the service damages one reply in `oneIn`, repeatably by `seed`: bytes that are no JSON are
    /// garbled, JSON keeps its form and changes its values. Only the paths that `damaged` takes, when it is given.
    void damageReplies(uint32_t seed, int oneIn, std::function<bool(const std::string& path)> damaged = {}) {
        auto mutate = std::make_shared<Mutator>(seed);
        service().setReplyFilter([mutate, oneIn, damaged](const std::string& path, std::string& body) {
            if ((damaged && !damaged(path)) || mutate->below(oneIn) != 0) return;
            const auto json = nlohmann::json::parse(body, nullptr, false);
            body = json.is_discarded() ? mutate->bytes(body) : mutate->json(json).dump();
        });
    }
    /// The packages that the game downloads are checked by their own tests.
    static bool notADownload(const std::string& path) { return path.find("Download") == std::string::npos; }

    /// The ledger and the special goods as the game last heard them against the service's, once the game has asked
    /// for them again: the gold, what was bought of each goods, and the count of each special goods. An ended game
    /// has nobody left to ask; a game that goes on has a player.
    void expectLedgersAgree() {
        service().setReplyFilter({});
        if (gameEnded()) return;
        ASSERT_FALSE(qvData->playerToken.empty()) << "a player whose ledger can be asked for";
        StatConfig::getInstance()->downloadPayRecoder(qvData->playerToken);
        qvData->getPlayerCreditsItemList();
        play("wait 120");
        ASSERT_TRUE(qvData->creditsItemsReceived) << "the special goods, asked for again";
        service().withStore([](service::Store& store) {
            const auto found = service::RowsForTests(store).accounts().find(qvData->playerToken);
            ASSERT_NE(found, service::RowsForTests(store).accounts().end());
            const nlohmann::json& account = *found;
            const QvAccountBuy& ledger = *qvData->accountBuy;
            EXPECT_EQ(ledger.GetGoldNum(), service::goldOf(account));
            const nlohmann::json none = nlohmann::json::object();
            const nlohmann::json& purchases = account.contains("purchases") ? account.at("purchases") : none;
            const nlohmann::json& special = account.contains("specialGoods") ? account.at("specialGoods") : none;
            for (const auto& [id, times] : purchases.items())
                EXPECT_EQ(ledger.GetPayTimes(std::stoi(id)), times.get<int>()) << "goods " << id;
            // And nothing bought that the service did not sell.
            for (const GoldMall& goods : qvData->dicGoldMall)
                EXPECT_EQ(ledger.GetPayTimes(goods.gold_id), service::purchasesOf(account, goods.gold_id))
                    << "goods " << goods.gold_id;
            for (const auto& [id, count] : special.items()) {
                const int* held = qvData->specialItemCounts.row(std::stoi(id));
                EXPECT_EQ(held ? *held : 0, count.get<int64_t>()) << "special goods " << id;
            }
            for (const auto& [id, count] : qvData->specialItemCounts)
                EXPECT_EQ(service::specialGoodsOf(account, id), count) << "special goods " << id;
        });
    }
};

}  // namespace endurance
