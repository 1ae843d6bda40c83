#include <gmock/gmock.h>

#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

#include "service/ReaderPlaces.h"

namespace {

using service::ReaderPlaces;

/// Few enough places for a test to fill.
constexpr size_t kPlaces = 64;

/// Readers holding places, with the account and the address of each.
struct Holders {
    std::shared_ptr<ReaderPlaces> places = std::make_shared<ReaderPlaces>(service::ReaderTurns{.places = kPlaces});
    struct Held {
        std::string account, address;
        ReaderPlaces::Place place;
    };
    std::vector<Held> held;

    bool take(const std::string& account, const std::string& address, size_t count = 1,
              int64_t age = ReaderPlaces::kAgeUnknown) {
        for (size_t reader = 0; reader < count; ++reader) {
            ReaderPlaces::Place place = places->take(account, address, age);
            if (!place) return false;
            held.push_back({account, address, std::move(place)});
        }
        return true;
    }
    /// The accounts of the readers whose places were taken, which are let go as their replies end.
    std::vector<std::string> takenFrom() {
        std::vector<std::string> accounts;
        for (auto reader = held.begin(); reader != held.end();)
            if (reader->place->cut.load()) {
                accounts.push_back(reader->account);
                reader = held.erase(reader);
            } else {
                ++reader;
            }
        return accounts;
    }
};

// An account reads at most four files at once, while places are free too; a token that the service never gave counts
// as one account.
TEST(ReaderPlaces, AnAccountHoldsFourAtMost) {
    for (const std::string account : {"player", ""}) {
        Holders holders;
        EXPECT_TRUE(holders.take(account, "a", ReaderPlaces::kOfAnAccount));
        EXPECT_FALSE(holders.take(account, "b"));
        holders.held.pop_back();
        EXPECT_TRUE(holders.take(account, "b"));
    }
}

// Once every place is held, an account that holds none takes one from the address and the account that hold the
// most beyond one, however many accounts one client makes on one address or on four, and the latest of their
// downloads ends; a download of an account that holds one place alone is never taken, however many accounts share its
// address; a token that the service never gave, or an account that would share the places less evenly by taking one,
// is refused. None of the others then takes one back by asking again.
TEST(ReaderPlaces, OnceAllAreHeldAPlayerWhoHoldsNoneTakesOneFromWhoeverHoldsTheMost) {
    struct Holding {
        std::string address;
        size_t accounts, placesOfEach;
    };
    const struct {
        const char* what;
        std::vector<Holding> holding;
        std::string asking, from;
        /// The account that the asking one takes a place from; empty for none.
        std::string taken;
    } cases[] = {
        {"sixteen accounts of one client on four addresses",
         {{"b", 4, 4}, {"c", 4, 4}, {"d", 4, 4}, {"e", 4, 4}},
         "player",
         "a",
         "e3"},
        {"sixty-four accounts of one address, one place each", {{"b", 64, 1}}, "player", "a", ""},
        {"forty players on one address beside a hoarder's accounts on four",
         {{"a", 40, 1}, {"b", 2, 3}, {"c", 2, 3}, {"d", 2, 3}, {"e", 2, 3}},
         "hoarder",
         "e",
         "e1"},
        {"a forty-first player of that address",
         {{"a", 40, 1}, {"b", 2, 3}, {"c", 2, 3}, {"d", 2, 3}, {"e", 2, 3}},
         "player",
         "a",
         "e1"},
        {"a player at a crowded address, one account elsewhere holding four",
         {{"b", 1, 4}, {"a", 60, 1}},
         "player",
         "a",
         "b0"},
        {"a token that the service never gave", {{"b", 4, 4}, {"c", 4, 4}, {"d", 4, 4}, {"e", 4, 4}}, "", "a", ""},
        {"an account that holds one already, where every account holds one", {{"b", 64, 1}}, "b0", "b", ""},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        Holders holders;
        for (const Holding& holding : test.holding)
            for (size_t account = 0; account < holding.accounts; ++account)
                ASSERT_TRUE(
                    holders.take(holding.address + std::to_string(account), holding.address, holding.placesOfEach));
        ASSERT_EQ(holders.places->held(), kPlaces);
        EXPECT_EQ(holders.take(test.asking, test.from), !test.taken.empty());
        EXPECT_EQ(holders.takenFrom(),
                  test.taken.empty() ? std::vector<std::string>() : std::vector<std::string>{test.taken});
        const std::vector<Holders::Held> held = holders.held;
        for (const Holders::Held& reader : held)
            if (reader.account != test.asking) {
                EXPECT_FALSE(holders.take(reader.account, reader.address)) << reader.account;
            }
        EXPECT_THAT(holders.takenFrom(), testing::IsEmpty());
        EXPECT_EQ(holders.places->held(), kPlaces);
    }
}

// Forty players on one address read beside a hoarder on four addresses, who logs in a new free account after each of
// his downloads is cut: the fresh accounts take the hoarder's own places, never a player's one, and once each of the
// hoarder's accounts holds one, a fresh one is told that every place is held.
TEST(ReaderPlaces, FreshAccountsTakeNoPlaceFromAPlayerWhoHoldsOne) {
    Holders holders;
    for (int player = 0; player < 40; ++player) ASSERT_TRUE(holders.take("player" + std::to_string(player), "a"));
    for (int account = 0; account < 6; ++account)
        ASSERT_TRUE(holders.take("hoarder" + std::to_string(account),
                                 std::string(1, static_cast<char>('b' + account % 4)), ReaderPlaces::kOfAnAccount));
    ASSERT_EQ(holders.places->held(), kPlaces);
    std::vector<std::string> cut;
    int fresh = 6;
    for (; holders.take("hoarder" + std::to_string(fresh), std::string(1, static_cast<char>('b' + fresh % 4)));
         ++fresh) {
        for (const std::string& account : holders.takenFrom()) cut.push_back(account);
        ASSERT_LT(fresh, 100);
    }
    EXPECT_EQ(fresh, 6 + 6 * (ReaderPlaces::kOfAnAccount - 1)) << "a fresh account for each place that the hoarder's "
                                                                  "first accounts held beyond one";
    for (const std::string& account : cut) EXPECT_TRUE(account.starts_with("hoarder")) << account;
    EXPECT_EQ(holders.places->held(), kPlaces);
    for (int player = 0; player < 40; ++player)
        EXPECT_EQ(std::ranges::count(holders.held, "player" + std::to_string(player), &Holders::Held::account), 1);
}

// Where every place is held by an account's only download, a player who holds none takes the place of one whose turn
// is over: held for its turn, the long one of an older account while a fresh account's reader may lose its place
// first (within its turn, or past it and slower than the kept pace), else the short one however old the account and
// however many places the player's own address holds, read slower than the kept pace, and of an address that holds two
// more places than the player's. Of those, a fresh account's, the slowest, the address that holds the most, its newest
// account, and the reader that has held longest. A reader at the kept pace, one alone on its address, one of the
// asker's address and an asker who holds a place already take or lose none. A main before gave a hoard of older
// accounts the long turn against every player, who was kept out for half an hour; the last gave it against a player
// whose neighbours held a place, or beside a fresh account's reader that kept the pace, so that once one player of an
// address was in, the next waited for him to finish.
// Where no address holds two more than his, a player who has waited in line takes the place of his own address's
// reader that has held its short turn longest, once fewer of his address began to wait before him than there are such
// readers; before that, or where his address reads at the kept pace, he takes none. The last main left a slow player
// of a crowded address with a 503 for as long as every place was held.
TEST(ReaderPlaces, APlayerWhoHoldsNoneTakesThePlaceOfASlowReaderWhoseTurnIsOver) {
    constexpr int64_t kFresh = 60, kOld = 90 * 86'400;
    const service::ReaderTurns turns{.places = kPlaces,
                                     .turn = std::chrono::seconds(10),
                                     .settledTurn = std::chrono::seconds(100),
                                     .settledAgeSeconds = 86'400,
                                     .keptPace = 1000,
                                     .rotationWait = std::chrono::seconds(5)};
    struct Holding {
        std::string address;
        size_t readers;
        int64_t age;
        /// Bytes a second that each has taken over its hold.
        uint64_t pace;
        /// Seconds after the first readers that these began.
        int later = 0;
    };
    const struct {
        const char* what;
        std::vector<Holding> holding;
        /// Seconds since they began.
        int held;
        std::string asking, from;
        std::string taken;
        /// Seconds that the asker waits between his first ask and the one that counts, and how many of his address
        /// began to wait before him.
        int waited = 0, ahead = 0;
    } cases[] = {
        {"a hoard of fresh accounts on one address", {{"b", 64, kFresh, 10}}, 11, "player", "a", "b0"},
        {"the hoard before its turn is over", {{"b", 64, kFresh, 10}}, 9, "player", "a", ""},
        {"the hoard read at the kept pace", {{"b", 64, kFresh, 1000}}, 11, "player", "a", ""},
        {"its newest account, on the address that holds the most",
         {{"c", 8, kFresh, 10}, {"b", 48, kFresh - 30, 10}, {"b", 8, kFresh - 40, 10}},
         11,
         "player",
         "a",
         "b56"},
        {"older accounts, against an address that holds none", {{"b", 64, kOld, 10}}, 11, "player", "a", "b0"},
        {"older accounts, against one whose players hold some",
         {{"b", 62, kOld, 10}, {"a", 2, kFresh, 1000}},
         11,
         "player",
         "a",
         "b0"},
        {"older accounts, beside a fresh account's reader that keeps the pace",
         {{"b", 60, kOld, 10}, {"c", 4, kFresh, 1000}},
         11,
         "player",
         "e",
         "b0"},
        {"older accounts, while a fresh account's reader within its turn may lose its place first",
         {{"b", 60, kOld, 10}, {"c", 4, kFresh, 10, 5}},
         11,
         "player",
         "e",
         ""},
        {"the slowest reader", {{"b", 32, kFresh, 10}, {"b", 32, kFresh, 5}}, 11, "player", "a", "b32"},
        {"a hoard of older accounts beside faster players of one older address",
         {{"a", 40, kOld, 200}, {"b", 24, kOld, 10}},
         11,
         "player",
         "e",
         "b40"},
        {"a player of the hoard's address", {{"b", 64, kFresh, 10}}, 11, "player", "b", ""},
        {"an account that holds a place already", {{"b", 64, kFresh, 10}}, 11, "b3", "b", ""},
        {"an asker whose address holds two fewer than forty older players of one address",
         {{"a", 40, kOld, 10}, {"b", 8, kFresh, 10}, {"c", 8, kFresh, 10}, {"d", 8, kFresh, 10}},
         11,
         "hoarder",
         "b",
         "a0"},
        {"an asker whose address holds one fewer",
         {{"a", 32, kOld, 10}, {"b", 31, kFresh, 10}, {"c", 1, kOld, 10}},
         11,
         "player",
         "b",
         ""},
        {"a player beside them",
         {{"a", 40, kOld, 10}, {"b", 8, kFresh, 10}, {"c", 8, kFresh, 10}, {"d", 8, kFresh, 10}},
         11,
         "player",
         "e",
         "b40"},
        {"sixty-four addresses of one reader each", {{"", 64, kFresh, 10}}, 11, "player", "a", ""},
        {"a slow player of a crowded address, once he has waited in line",
         {{"a", 40, kOld, 10}, {"b", 24, kOld, 10}},
         11,
         "player",
         "a",
         "a0",
         6},
        {"the same, before he has waited", {{"a", 40, kOld, 10}, {"b", 24, kOld, 10}}, 11, "player", "a", "", 3},
        {"a crowded address whose players read at the kept pace",
         {{"a", 40, kOld, 2000}, {"b", 24, kOld, 10}},
         11,
         "player",
         "a",
         "",
         6},
        {"behind one who began to wait before him, where one turn is over",
         {{"a", 1, kOld, 10}, {"a", 39, kOld, 2000}, {"b", 24, kOld, 10}},
         11,
         "player",
         "a",
         "",
         6,
         1},
        {"where two are over",
         {{"a", 2, kOld, 10}, {"a", 38, kOld, 2000}, {"b", 24, kOld, 10}},
         11,
         "player",
         "a",
         "a0",
         6,
         1},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.what);
        ReaderPlaces::Clock::time_point now{};
        Holders holders;
        holders.places = std::make_shared<ReaderPlaces>(turns, [&now] { return now; });
        int account = 0;
        for (const Holding& holding : test.holding) {
            now = ReaderPlaces::Clock::time_point{} + std::chrono::seconds(holding.later);
            for (size_t reader = 0; reader < holding.readers; ++reader, ++account) {
                const std::string address = holding.address.empty() ? fmt::format("x{}", reader) : holding.address;
                ReaderPlaces::Place place = holders.places->take(
                    holding.address.empty() ? "x" + std::to_string(account) : holding.address + std::to_string(account),
                    address, holding.age);
                ASSERT_TRUE(place);
                place->taken = holding.pace * static_cast<uint64_t>(test.held - holding.later);
                holders.held.push_back({holding.address + std::to_string(account), address, std::move(place)});
            }
        }
        ASSERT_EQ(holders.places->held(), kPlaces);
        now = ReaderPlaces::Clock::time_point{} + std::chrono::seconds(test.held);
        for (int waiter = 0; waiter < test.ahead; ++waiter)
            EXPECT_FALSE(holders.take(fmt::format("waiting{}", waiter), test.from, 1, kFresh));
        if (test.waited > 0) {
            EXPECT_FALSE(holders.take(test.asking, test.from, 1, kFresh));
            now += std::chrono::seconds(test.waited);
        }
        EXPECT_EQ(holders.take(test.asking, test.from, 1, kFresh), !test.taken.empty());
        std::vector<std::string> cut;
        for (const Holders::Held& reader : holders.held)
            if (reader.place->cut.load()) cut.push_back(reader.account);
        EXPECT_EQ(cut, test.taken.empty() ? std::vector<std::string>() : std::vector<std::string>{test.taken});
    }
}

}  // namespace
