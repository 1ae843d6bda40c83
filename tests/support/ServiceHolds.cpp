/*
 * Adds up what the service's store holds for an account: its gold, and the goods it is still owed.
 * Debts lie in two shapes, flat counts by goods id under the names in `kOwed`, and counts nested
 * by playthrough and stage, which `owedToItsGames` sums. Each public function does its reading
 * inside `withStore` and carries the total out through a captured variable.
 */
#include "support/ServiceHolds.h"

#include <string>

#include "data/ChessData.h"
#include "service/Ledger.h"
#include "service/Service.h"
#include "service/Store.h"
#include "support/RowsForTests.h"

namespace support {

namespace {

constexpr const char* kOwed[] = {"owedGoods", "owedPieces"};

/// What the stages' first wins left owing to the account's playthroughs, of the goods `goldId`, or of every goods.
int64_t owedToItsGames(const service::Json& account, int goldId = 0) {
    // The rows nest as game, stage, goods id, units. With {"a": {"1": {"7": 2}, "2": {"7": 1, "9":
    // 4}}}, goods 7 gives 3, and 0, which stands for every goods, gives 7.
    int64_t owed = 0;
    // Kept in a variable because `items()` refers to the object it walks, and a temporary could be
    // gone before the loop begins.
    const service::Json games = account.value(service::kGameOwed.member, service::Json::object());
    for (const auto& [game, stages] : games.items())
        for (const auto& [stage, goods] : stages.items())
            for (const auto& [id, units] : goods.items())
                if (goldId == 0 || id == std::to_string(goldId)) owed += units.get<int64_t>();
    return owed;
}

}  // namespace

int64_t serviceGold(service::Service& service) {
    int64_t gold = 0;
    service.withStore([&gold](service::Store& store) {
        gold = service::goldOf(service::RowsForTests(store).accounts()[qvData->playerToken]);
    });
    return gold;
}

// Goods ids are text keys in the rows, and a missing one counts as 0. With 2 units, 3 pieces and 1
// owed to a playthrough, the result is 6.
int64_t owedOf(service::Service& service, int goldId) {
    int64_t owed = 0;
    service.withStore([&owed, goldId](service::Store& store) {
        const service::Json& account = service::RowsForTests(store).accounts()[qvData->playerToken];
        for (const char* kind : kOwed)
            owed += account.value(kind, service::Json::object()).value(std::to_string(goldId), 0);
        owed += owedToItsGames(account, goldId);
    });
    return owed;
}

// The same sum as in `owedOf`, but over every goods id that the rows name.
int64_t stillOwed(service::Service& service) {
    int64_t owed = 0;
    const auto add = [&owed](const service::Json& account) {
        for (const char* kind : kOwed) {
            const service::Json counts = account.value(kind, service::Json::object());
            for (const auto& [goldId, units] : counts.items()) owed += units.get<int64_t>();
        }
        owed += owedToItsGames(account);
    };
    service.withStore([&](service::Store& store) {
        // The return leaves the callback after the one account. Without game data or with an empty
        // token, the loop below goes through all accounts instead.
        if (qvData && !qvData->playerToken.empty())
            return add(service::RowsForTests(store).accounts()[qvData->playerToken]);
        for (const auto& [token, account] : service::RowsForTests(store).allAccounts().items()) add(account);
    });
    return owed;
}

}  // namespace support
