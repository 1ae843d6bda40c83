#include <gmock/gmock.h>

#include <fmt/format.h>

#include <memory>
#include <string>
#include <vector>

#include "service/ReaderPlaces.h"

namespace {

using service::ReaderPlaces;

/// Readers holding places, with the account and the address of each.
struct Holders {
    std::shared_ptr<ReaderPlaces> places = std::make_shared<ReaderPlaces>();
    struct Held {
        std::string account, address;
        ReaderPlaces::Place place;
    };
    std::vector<Held> held;

    bool take(const std::string& account, const std::string& address, size_t count = 1) {
        for (size_t reader = 0; reader < count; ++reader) {
            ReaderPlaces::Place place = places->take(account, address);
            if (!place) return false;
            held.push_back({account, address, std::move(place)});
        }
        return true;
    }
    /// The accounts of the readers whose places were taken, which are let go as their replies end.
    std::vector<std::string> takenFrom() {
        std::vector<std::string> accounts;
        for (auto reader = held.begin(); reader != held.end();)
            if (reader->place->load()) {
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
// most, however many accounts one client makes on one address or on four, and the latest of their downloads ends; a
// token that the service never gave, or an account that would share the places less evenly by taking one, is
// refused. None of the others then takes one back by asking again.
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
        {"sixty-four accounts of one client on one address", {{"b", 64, 1}}, "player", "a", "b63"},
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
        ASSERT_EQ(holders.places->held(), ReaderPlaces::kPlaces);
        EXPECT_EQ(holders.take(test.asking, test.from), !test.taken.empty());
        EXPECT_EQ(holders.takenFrom(),
                  test.taken.empty() ? std::vector<std::string>() : std::vector<std::string>{test.taken});
        const std::vector<Holders::Held> held = holders.held;
        for (const Holders::Held& reader : held)
            if (reader.account != test.asking) {
                EXPECT_FALSE(holders.take(reader.account, reader.address)) << reader.account;
            }
        EXPECT_THAT(holders.takenFrom(), testing::IsEmpty());
        EXPECT_EQ(holders.places->held(), ReaderPlaces::kPlaces);
    }
}

}  // namespace
