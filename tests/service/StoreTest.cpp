/*
 * Checks how the store keeps accounts, orders, files and counts across commits, rollbacks and
 * reopenings, and how the service's calls use them. Most store tests change live JSON through
 * RowsForTests, commit or roll back, then open the folder again to see what reached the database.
 * Some open the database file directly to read its rows or to lay out a folder as an older service
 * left it. The last two tests go through HTTP with signed calls. A store or service has to be
 * released before another one opens its folder, which is why many are scoped in blocks or reset.
 */
#include <gmock/gmock.h>
#include <httplib.h>

#include <unistd.h>

#include <fstream>

#include "ServiceFixture.h"
#include "service/Database.h"
#include "service/Digests.h"
#include "service/GameSecrets.h"
#include "service/Ledger.h"
#include "service/Service.h"
#include "support/Paths.h"
#include "support/PatientClient.h"
#include "support/RowsForTests.h"
#include "support/Sanitizers.h"

namespace {

using service::Json;
namespace fs = std::filesystem;

// Three commits add, change and erase, and a rollback then undoes a fourth set of changes. The
// expected values are those of the third commit: one account with 7 gold and one visitor.
TEST(Store, EachChangeIsInTheDatabaseAtItsCommitAndAnotherStoreReadsIt) {
    const support::TempDir folder;
    auto store = std::make_unique<service::Store>(folder.path());
    service::RowsForTests(*store).addAccount("first", {{"gold", 5}});
    store->entry("visitors", "19900000001") = "first";
    store->section("nextPlayerID") = 3;
    ASSERT_TRUE(store->commit());
    (*service::RowsForTests(*store).account("first"))["gold"] = 7;
    store->entry("visitors", "19900000002") = "second";
    service::RowsForTests(*store).addAccount("second", Json::object());
    ASSERT_TRUE(store->commit());
    // Erasing goes through the plain JSON containers, so the store has to notice at the commit
    // that an account and an entry are gone and delete what it had written of them.
    service::RowsForTests(*store).accounts().erase("second");
    store->document()["visitors"].erase("19900000002");
    ASSERT_TRUE(store->commit());
    // What a refused call changed is put back, and never written.
    (*service::RowsForTests(*store).account("first"))["gold"] = 1000;
    service::RowsForTests(*store).addAccount("stray", Json::object());
    store->entry("visitors", "19900000003") = "stray";
    store->rollback();
    EXPECT_EQ(service::RowsForTests(*store).account("first")->value("gold", 0), 7);
    EXPECT_EQ(service::RowsForTests(*store).account("stray"), nullptr);
    EXPECT_EQ(store->peek("visitors"), (Json{{"19900000001", "first"}}));
    // Nothing is left to write here. Had any undone change stayed pending, this commit would write
    // it and the reader below would find it.
    ASSERT_TRUE(store->commit());

    // One store a folder: the next opens it once this one has let it go.
    store.reset();
    service::Store reader(folder.path());
    ASSERT_NE(service::RowsForTests(reader).account("first"), nullptr);
    EXPECT_EQ(service::RowsForTests(reader).account("first")->value("gold", 0), 7);
    EXPECT_EQ(service::RowsForTests(reader).account("second"), nullptr);
    // Of "first", "second" and "stray", one was erased and one undone, which leaves a count of 1.
    EXPECT_EQ(reader.accountCount(), 1u);
    EXPECT_EQ(reader.peek("visitors"), (Json{{"19900000001", "first"}}));
    EXPECT_EQ(reader.peek("nextPlayerID"), 3);
}

// An account's orders are rows of their own, beside the account's: a change of one writes that one alone, a refused
// call's change is put back, and the orders that the row of an older service held move out of it once.
TEST(Store, AnAccountsOrdersAreRowsOfTheirOwn) {
    const support::TempDir folder;
    // Each query opens the file anew and joins the first two columns with a space, so the SQL has
    // to select at least two. The token "buyer" and the id "T1n2" read as "buyer T1n2".
    const auto rows = [&](const std::string& sql) {
        std::vector<std::string> found;
        service::Database database(folder.path() / "service.db");
        database.run(sql, {}, [&](const service::Database::Row& row) { found.push_back(row[0] + " " + row[1]); });
        return found;
    };
    {
        service::Store store(folder.path());
        // The first order is handed over inside the account's JSON, while the later ones go
        // through order(). Both ways have to end as rows in the orders table.
        service::RowsForTests(store).addAccount(
            "buyer", {{"gold", 5}, {"orders", {{"T1n1", {{"paid", true}, {"price", 600}}}}}});
        ASSERT_TRUE(store.commit());
        store.order("buyer", "T1n2") = {{"paid", false}, {"price", 600}};
        ASSERT_TRUE(store.commit());
        // One order is added, one changed and one dropped before the rollback, so each kind of
        // undoing is tried. T1n3 has to vanish, T1n2 to be unpaid again and T1n1 to return.
        store.order("buyer", "T1n3") = {{"price", 1}};
        store.order("buyer", "T1n2")["paid"] = true;
        store.dropOrder("buyer", "T1n1");
        store.rollback();
        EXPECT_EQ(service::ordersOf(*service::RowsForTests(store).account("buyer")),
                  (Json{{"T1n1", {{"paid", true}, {"price", 600}}}, {"T1n2", {{"paid", false}, {"price", 600}}}}));
        store.dropOrder("buyer", "T1n1");
        (*service::RowsForTests(store).account("buyer"))["gold"] = 6;
        ASSERT_TRUE(store.commit());
    }
    // The account's row carries the mark "orderRows" in place of its orders, and the gold of the
    // last commit.
    EXPECT_THAT(rows("SELECT token, data FROM accounts"), testing::ElementsAre(R"(buyer {"gold":6,"orderRows":1})"));
    EXPECT_THAT(rows("SELECT token, id FROM orders"), testing::ElementsAre("buyer T1n2"));

    {
        // This row has its orders inside and no "orderRows" mark, as an older service wrote it. It
        // is inserted while no store has the folder open, so the next one meets it on opening.
        service::Database database(folder.path() / "service.db");
        ASSERT_TRUE(database.run("INSERT INTO accounts VALUES ('older', ?)",
                                 {R"({"gold":1,"orders":{"T9n1":{"paid":true,"price":600}}})"}));
    }
    service::Store again(folder.path());
    EXPECT_EQ(service::ordersOf(*service::RowsForTests(again).account("older")),
              (Json{{"T9n1", {{"paid", true}, {"price", 600}}}}));
    EXPECT_EQ(service::ordersOf(*service::RowsForTests(again).account("buyer")),
              (Json{{"T1n2", {{"paid", false}, {"price", 600}}}}));
    // No commit was asked of the new store, so the row without orders and the new row for T9n1
    // were written by the opening itself.
    EXPECT_THAT(rows("SELECT token, data FROM accounts WHERE token = 'older'"),
                testing::ElementsAre(R"(older {"gold":1,"orderRows":1})"));
    EXPECT_THAT(rows("SELECT token, id FROM orders"), testing::ElementsAre("buyer T1n2", "older T9n1"));
}

// A file written for the next commit is there with the rows that name it, and the one that it replaces goes with them.
/// The resident memory of this process.
size_t residentBytes() {
    // Both figures are counted in pages. The first is the whole size of the program and is read
    // just to get to the second, the resident part.
    size_t pages = 0, resident = 0;
    std::ifstream statm("/proc/self/statm");
    // If the file cannot be read, as on a system without /proc, the answer is 0 both times, and
    // the bound on growth then holds without a measurement.
    if (!(statm >> pages >> resident)) resident = 0;
    return resident * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// Accounts that nobody uses leave memory as others are used, and come back from their rows as they were, with their
// open orders; a walk of every account reads them all, until its commit.
TEST(Store, IdleAccountsLeaveMemoryAndComeBackAsTheyWere) {
    // The notes alone come to 20,000 times 2,048 bytes, about 39 MiB, written in 40 commits of 500
    // accounts.
    constexpr int kAccounts = 20'000, kEachCommit = 500;
    const std::string notes(2048, 'n');
    const auto tokenOf = [](int account) { return "visitor" + std::to_string(account); };
    const support::TempDir folder;
    // With settleOrder given, a commit takes an order that is finished out of its account's open
    // ones. The paid order further down relies on it.
    auto store = std::make_unique<service::Store>(folder.path(), service::settleOrder);
    service::RowsForTests(*store).addAccount("buyer", {{"gold", 5}});
    store->order("buyer", "T1n1") = {{"price", 600}, {"paid", false}};
    ASSERT_TRUE(store->commit());
    const size_t before = residentBytes();
    for (int account = 0; account < kAccounts; ++account) {
        service::RowsForTests(*store).addAccount(tokenOf(account), {{"createTime", account}, {"notes", notes}});
        if ((account + 1) % kEachCommit == 0) {
            ASSERT_TRUE(store->commit());
        }
    }
    const size_t after = residentBytes();
    // Where the build keeps freed memory back, the resident size does not show what the store let
    // go, so the check is left out there.
    if (!support::kFreedMemoryIsHeldBack) {
        // Growth has to stay under half of the notes, 20,480,000 bytes. Holding every account
        // would take at least twice that.
        EXPECT_LT(after, before + kAccounts * notes.size() / 2)
            << "resident " << (before >> 20) << " MiB before the accounts, " << (after >> 20) << " MiB after";
    }
    EXPECT_LE(store->heldAccountCount(), service::Store::kAccountsHeld);
    // The count covers accounts in memory and out of it: the 20,000 visitors and the buyer.
    EXPECT_EQ(store->accountCount(), size_t{kAccounts + 1});

    // The first visitor was added 40 commits ago and not used since, so it has to be read back
    // from its row, the long notes included.
    ASSERT_NE(service::RowsForTests(*store).account(tokenOf(0)), nullptr);
    EXPECT_EQ(*service::RowsForTests(*store).account(tokenOf(0)), (Json{{"createTime", 0}, {"notes", notes}}));
    (*service::RowsForTests(*store).account(tokenOf(0)))["gold"] = 9;
    // The buyer's open order comes back as well, although its account has been idle since the
    // first commit.
    EXPECT_EQ(store->findOrder("buyer", "T1n1"), (Json{{"price", 600}, {"paid", false}}));
    store->order("buyer", "T1n1")["paid"] = true;
    ASSERT_TRUE(store->commit());
    // Once paid, the order is no longer among the account's open orders, yet findOrder still gets
    // it from its row.
    EXPECT_EQ(service::ordersOf(*service::RowsForTests(*store).account("buyer")), Json::object()) << "settled";
    EXPECT_EQ(store->findOrder("buyer", "T1n1").value_or(Json()).value("paid", false), true);

    // The accounts with a member are found by the rows beside theirs, whether in memory or not.
    (*service::RowsForTests(*store).account(tokenOf(3)))["worldBossDamage"] = {{"1", 30}};
    (*service::RowsForTests(*store).account(tokenOf(kAccounts - 1)))["worldBossDamage"] = {{"1", 40}};
    ASSERT_TRUE(store->commit());
    // As many other accounts as the store holds are used, from visitor 10000 upwards, which leaves
    // no room for visitors 3 and 19999. The lookup that follows then cannot lean on their being in
    // memory.
    for (int account = kAccounts / 2; account < kAccounts / 2 + int{service::Store::kAccountsHeld}; ++account)
        ASSERT_NE(service::RowsForTests(*store).account(tokenOf(account)), nullptr);
    ASSERT_TRUE(store->commit());
    EXPECT_EQ(store->index().tokensWith("worldBossDamage"),
              (std::set<std::string>{tokenOf(3), tokenOf(kAccounts - 1)}));
    EXPECT_LE(store->heldAccountCount(), service::Store::kAccountsHeld);

    // The walk has to show all 20,001 accounts, those out of memory too. The one from the middle
    // proves that their contents come along and not just their tokens.
    EXPECT_EQ(service::RowsForTests(*store).allAccounts().size(), size_t{kAccounts + 1});
    EXPECT_EQ(service::RowsForTests(*store).allAccounts().at(tokenOf(kAccounts / 2)).value("createTime", 0),
              kAccounts / 2);
    // The erasure is made while the walk has every account loaded. The commit then has to delete
    // the row and also bring the number held back under its limit.
    service::RowsForTests(*store).accounts().erase(tokenOf(1));
    ASSERT_TRUE(store->commit());
    EXPECT_LE(store->heldAccountCount(), service::Store::kAccountsHeld);
    EXPECT_EQ(service::RowsForTests(*store).account(tokenOf(1)), nullptr);
    // Visitor 2 already has a row. The new account replaces it whole and is not merged with it, so
    // the reader below finds createTime -2 and no notes.
    service::RowsForTests(*store).addAccount(tokenOf(2), {{"createTime", -2}});
    ASSERT_TRUE(store->commit());

    store.reset();
    service::Store reader(folder.path(), service::settleOrder);
    EXPECT_EQ(service::RowsForTests(reader).account(tokenOf(0))->value("gold", 0), 9);
    EXPECT_EQ(service::RowsForTests(reader).account(tokenOf(1)), nullptr);
    EXPECT_EQ(*service::RowsForTests(reader).account(tokenOf(2)), (Json{{"createTime", -2}}));
    // Of 20,001 accounts one was erased. Adding visitor 2 again replaced an account, so it does
    // not change the count.
    EXPECT_EQ(reader.accountCount(), size_t{kAccounts});
    // Opening may load more accounts than the limit allows. A commit without any change still has
    // to let the surplus go.
    ASSERT_TRUE(reader.commit());
    EXPECT_LE(reader.heldAccountCount(), service::Store::kAccountsHeld) << "from the first commit on";
}

// The same file is offered three times: undone by a rollback, committed with no row changed, and
// committed with the row that names it. It takes the old one's place the third time.
TEST(Store, AFileForTheNextCommitTakesTheOldOnesPlaceOnlyWithIt) {
    const support::TempDir folder;
    service::Store store(folder.path());
    service::RowsForTests(store).addAccount("first", {{"file", "old"}});
    ASSERT_TRUE(store.putBlobAtCommit("old", "1", "") && store.commit());

    ASSERT_TRUE(store.putBlobAtCommit("new", "2", "old"));
    // The rollback drops the waiting file along with the changes to rows, so it has to be offered
    // again.
    store.rollback();
    EXPECT_EQ(store.blob("new"), std::nullopt);
    ASSERT_TRUE(store.putBlobAtCommit("new", "2", "old"));
    // With no changed row nothing could name the new file. The commit succeeds but drops it, and
    // the file it would have replaced stays, since the account still names it.
    ASSERT_TRUE(store.commit()) << "with no row changed";
    EXPECT_EQ(store.blob("new"), std::nullopt);
    EXPECT_EQ(store.blob("old"), "1");

    // The earlier offer ended with its commit, so the file is put once more, this time together
    // with the change of the account that points to it.
    ASSERT_TRUE(store.putBlobAtCommit("new", "2", "old"));
    (*service::RowsForTests(store).account("first"))["file"] = "new";
    ASSERT_TRUE(store.commit());
    EXPECT_EQ(store.blob("old"), std::nullopt);
    EXPECT_EQ(store.blob("new"), "2");
}

/// A folder of an older service holds one JSON document. It is read once; the database then holds it.
TEST(Store, TheOlderServicesStateFileIsTakenOnceAndWhatItBoughtCountsAsReceived) {
    const support::TempDir folder;
    // The stream is a temporary and closes at the end of the statement, so the whole document is
    // on disk before a store opens the folder.
    const auto writeState = [&](const Json& state) { std::ofstream(folder.path() / "state.json") << state.dump(); };
    // An account beyond the share of one is taken whole, and may change but not grow after.
    const std::string beyondShare(service::kMostBytesOfAnAccount, 'x');
    // The account "old" has "purchases" but no "receivedGoods", and "large" has a note that by
    // itself fills the share of one account.
    writeState({{"accounts",
                 {{"old", {{"gold", 40}, {"purchases", {{"1001", 2}}}, {"owedGoods", {{"22", 1}}}}},
                  {"large", {{"gold", 40}, {"note", beyondShare}}}}},
                {"visitors", {{"19912345678", "old"}}},
                {"nextPlayerID", 9}});
    {
        service::Store store(folder.path());
        ASSERT_NE(service::RowsForTests(store).account("large"), nullptr);
        EXPECT_EQ(service::RowsForTests(store).account("large")->value("note", ""), beyondShare);
        (*service::RowsForTests(store).account("large"))["gold"] = 41;
        // Going from 40 to 41 keeps the written length the same, so an account that is already too
        // large may still commit this change.
        EXPECT_TRUE(store.commit());
        (*service::RowsForTests(store).account("large"))["more"] = 1;
        // One more member makes the large account longer, so the commit is refused. The store also
        // takes the member back by itself, as no rollback is called before the check that it is
        // gone.
        EXPECT_FALSE(store.commit());
        EXPECT_THAT(store.beyondShare(), testing::HasSubstr("16 MiB"));
        EXPECT_FALSE(service::RowsForTests(store).account("large")->contains("more"));
        ASSERT_NE(service::RowsForTests(store).account("old"), nullptr);
        const Json& account = *service::RowsForTests(store).account("old");
        EXPECT_EQ(account.value("gold", 0), 40);
        // The two purchases of 1001 now stand under "receivedGoods", while what was still owed is
        // carried over as it was.
        EXPECT_EQ(account["receivedGoods"], (Json{{"1001", 2}}));
        EXPECT_EQ(account["owedGoods"], (Json{{"22", 1}}));
        EXPECT_EQ(store.peek("visitors"), (Json{{"19912345678", "old"}}));
        EXPECT_EQ(store.peek("nextPlayerID"), 9);
    }
    // The document is renamed and not deleted, so its contents remain while the name that the
    // store looks for is free.
    EXPECT_FALSE(fs::exists(folder.path() / "state.json"));
    EXPECT_TRUE(fs::exists(folder.path() / "state.json.imported"));

    // A state file that appears once the database exists is not taken: "stray" stays unknown, and
    // "old" keeps its 40 gold.
    writeState({{"accounts", {{"stray", Json::object()}}}});
    service::Store again(folder.path());
    EXPECT_EQ(service::RowsForTests(again).account("stray"), nullptr);
    ASSERT_NE(service::RowsForTests(again).account("old"), nullptr);
    EXPECT_EQ(service::RowsForTests(again).account("old")->value("gold", 0), 40);
}

// What the store counts of the accounts and the rows by which it finds them follow each commit and none that was
// undone, come back the same as the folder opens again, and are made for a folder of a service that kept no such rows.
TEST(Store, WhatItCountsAndFindsAccountsByFollowsEachCommit) {
    const support::TempDir folder;
    // These are the counts at the end: "a" holds achievement 1, "b" holds 1 and 3. So 1 is held by
    // two accounts and 3 by one, whatever values are stored beside the ids.
    const std::map<std::string, size_t> counted{{"1", 2}, {"3", 1}};
    {
        service::Store store(folder.path());
        service::RowsForTests(store).addAccount("a", {{"playerID", 7}, {"achievements", {{"1", 1}, {"2", 2}}}});
        service::RowsForTests(store).addAccount("b", {{"playerID", 9}, {"achievements", {{"1", 3}}}});
        service::RowsForTests(store).addAccount("c", {{"achievements", {{"2", 1}}}});
        ASSERT_TRUE(store.commit());
        (*service::RowsForTests(store).account("c"))["achievements"]["4"] = 5;
        // Without this undoing, achievement 4 of "c" would be counted once.
        store.rollback();
        (*service::RowsForTests(store).account("a"))["achievements"].erase("2");
        (*service::RowsForTests(store).account("a"))["playerID"] = 8;
        (*service::RowsForTests(store).account("b"))["achievements"]["3"] = 4;
        service::RowsForTests(store).accounts().erase("c");
        service::RowsForTests(store).addAccount("d", {{"achievements", {{"1", 6}}}});
        ASSERT_TRUE(store.commit());
        // Here "a", "b" and "d" hold achievement 1, and "b" alone holds 3. Achievement 2 went with
        // the change to "a" and the erasure of "c", and an id that nobody holds is left out and
        // not listed with 0.
        EXPECT_EQ(store.keyCounts("achievements"), (std::map<std::string, size_t>{{"1", 3}, {"3", 1}}));
        service::RowsForTests(store).accounts().erase("d");
        ASSERT_TRUE(store.commit());
        EXPECT_EQ(store.keyCounts("achievements"), counted);
        EXPECT_EQ(store.accountCount(), 2u);
    }
    // The first pass reopens the folder as it was left. The second drops the table of members
    // first, so the store has to build it again from the accounts' own rows and come to the same
    // answers.
    for (const bool older : {false, true}) {
        if (older) {
            service::Database database(folder.path() / "service.db");
            ASSERT_TRUE(database.run("DROP TABLE accountMembers")) << database.error();
        }
        service::Store store(folder.path());
        EXPECT_EQ(store.keyCounts("achievements"), counted) << older;
        // The playerID of "a" went from 7 to 8, so the row for the old value has to be gone as
        // well as the new one present.
        EXPECT_EQ(service::RowsForTests(store).accountWhere("playerID", 7), nullptr) << older;
        ASSERT_NE(service::RowsForTests(store).accountWhere("playerID", 8), nullptr) << older;
        EXPECT_EQ(service::RowsForTests(store).accountWhere("playerID", 8)->value("achievements", Json()),
                  (Json{{"1", 1}}))
            << older;
        ASSERT_NE(service::RowsForTests(store).accountWhere("playerID", 9), nullptr) << older;
        EXPECT_EQ(service::RowsForTests(store).accountWhere("playerID", 9)->value("achievements", Json()),
                  (Json{{"1", 3}, {"3", 4}}));
    }
}

using Achievements = support::ServiceFixture;

// Among more players than the store keeps in memory, the achievements' counts, their ranking and a profile found by
// its id read the rows of the few who hold what they count and of no one else, and the counts follow what the players
// earn and lose.
TEST_F(Achievements, TheCountsTheRankingAndAProfileByIdReadOnlyTheAccountsThatHoldWhatTheyCount) {
    // Returns the number of players and, for each achievement id, how many have unlocked it, as
    // the service's own reply tells them.
    const auto counts = [&] {
        const Json data = postSigned("/gameglobalachievement", {{"gamePackage", kPackage}}).body["data"];
        std::map<int, int> unlocks;
        for (const Json& result : data["results0"])
            unlocks[result.value("achievementID", 0)] = result.value("unlocks", 0);
        return std::pair(data.value("gamePlayers", 0), unlocks);
    };
    // The fixture's account is already among the players, so the figures are taken beforehand and
    // later compared as differences.
    const auto [playersBefore, unlocksBefore] = counts();
    constexpr int kOthers = 2'000;
    const std::string notes(1024, 'n');
    service.withStore([&](service::Store& store) {
        service::RowsForTests(store).addAccount(
            "first", {{"name", "First"}, {"playerID", 900'001}, {"achievements", {{"1", 10}, {"2", 20}}}});
        service::RowsForTests(store).addAccount("second", {{"name", "Second"}, {"achievements", {{"1", 30}}}});
        for (int other = 0; other < kOthers; ++other)
            service::RowsForTests(store).addAccount("other" + std::to_string(other), {{"notes", notes}});
    });
    // The caller earns achievements 1 and 3 through the service, and "second" then loses its only
    // one. Holders are now "first" with 1 and 2, and the caller with 1 and 3.
    ASSERT_EQ(post("/uploadachievement", playerForm({{"achievements", R"({"1":5,"3":6})"}})).status, 200);
    changeAccount([](Json& account) { account.erase("achievements"); }, "second");

    size_t rowsBefore = 0, rowsAfter = 0;
    // The reading counter is taken just before and just after the three calls, so rows read while
    // setting up do not count.
    service.withStore([&](service::Store& store) { rowsBefore = store.accountRowsRead(); });
    const auto [players, unlocks] = counts();
    const Json ranking =
        postSigned("/rankinglist", {{"gamePackage", kPackage}, {"mode", 0}, {"platform", "android"}, {"version", "1"}})
            .body["data"];
    const Json profile = postSigned("/getprofile", {{"gamePlayerID", 900'001}}).body;
    service.withStore([&](service::Store& store) { rowsAfter = store.accountRowsRead(); });
    // Those of the two ranked accounts and of the one found, whichever of them the store had let go.
    EXPECT_LE(rowsAfter - rowsBefore, 3u);

    // The 2,000 others, "first" and "second" are added. "second" still counts as a player although
    // it holds no achievement.
    EXPECT_EQ(players, playersBefore + kOthers + 2);
    std::map<int, int> earned = unlocks;
    // An id that was counted before but is missing now would come out negative, so a lost count
    // shows up as well as a surplus one. Ids without a change are then removed.
    for (const auto& [id, count] : unlocksBefore) earned[id] -= count;
    std::erase_if(earned, [](const auto& entry) { return entry.second == 0; });
    EXPECT_EQ(earned, (std::map<int, int>{{1, 2}, {2, 1}, {3, 1}}));

    std::vector<std::string> ranked;
    for (const Json& entry : ranking)
        if (entry.value("gamePlayerName", "") == "First" || entry.value("my", false))
            ranked.push_back(entry.value("gamePlayerName", "") + " " + std::to_string(entry.value("totalScore", 0)));
    // Both hold two achievements and both score 20, although the numbers stored with them differ:
    // 10 and 20 for one, 5 and 6 for the other. The two are tied, so their order is left open.
    EXPECT_THAT(ranked, testing::UnorderedElementsAre("First 20", "Visitor 20"));
    for (const Json& entry : ranking) EXPECT_NE(entry.value("gamePlayerName", ""), "Second");
    EXPECT_EQ(profile["data"], (Json{{"gamePlayerName", "First"}, {"gamePlayerID", 900'001}, {"vipLevel", 0}}));
}

/// The version check goes out before the token header is known, signed with the token of a game that plays. It is
/// matched among the accounts in use lately, however many there are, and after a restart too.
TEST(Store, ASignedCallWithoutATokenHeaderIsMatchedAmongTheAccountsInUse) {
    const support::TempDir folder;
    // The same secrets go to the service and into the digests made here, since the two sides have
    // to agree on them.
    const service::Secrets secrets = service::gameSecrets();
    auto service =
        std::make_unique<service::Service>(service::Config{folder.path(), support::contentDir("classic"), secrets});
    service->withStore([](service::Store& store) {
        for (int account = 0; account < 3000; ++account)
            service::RowsForTests(store).addAccount(fmt::format("t{}", account), {});
    });
    ASSERT_TRUE(service->start());
    auto client = std::make_unique<httplib::Client>(service->address());
    support::waitForEveryAnswer(*client);
    const std::string form = "qvid=1&visitorphone=";
    const httplib::Result login =
        client->Post("/vlogin2017", form + "&validateCode=" + service::md5(secrets.md5Salt + form),
                     "application/x-www-form-urlencoded");
    ASSERT_TRUE(login);
    const std::string token = Json::parse(login->body).value("token", "");

    const std::string path = "/checkversioninfo";
    // Signs the call with the given token. Without the header the token is sent nowhere, and the
    // service has just the signature to find it by; with the header it also enters the coded text.
    const auto check = [&](const std::string& signedWith, size_t padding = 0, bool withHeader = false) {
        const std::string coded = withHeader ? "gamePackage=g&gameToken=" + signedWith + "&platform=android"
                                             : "gamePackage=g&platform=android";
        // The padding is split over two lists of 1,000-byte strings. A padding of 18,000 gives 10
        // strings in each, 20,000 bytes together, so the body comes out longer than was asked for.
        const std::string body = Json{{"version", "1.0"},
                                      {"validateCode", service::md5(secrets.kqMd5Salt + coded)},
                                      {"note", std::vector<std::string>(padding / 1800, std::string(1000, 'x'))},
                                      {"more", std::vector<std::string>(padding / 1800, std::string(1000, 'x'))}}
                                     .dump();
        // The signature covers the full address, host and port included, and not the path alone.
        const std::string address = service->address() + path;
        httplib::Headers headers{{"gamepackage", "g"},
                                 {"platform", "android"},
                                 {"signature", service::sha256(address + signedWith + body + secrets.signing)}};
        if (withHeader) headers.emplace("token", signedWith);
        const httplib::Result result = client->Post(path, headers, body, "application/json");
        // A call without a reply gives 0, which matches none of the expected statuses.
        return result ? result->status : 0;
    };
    EXPECT_EQ(check(""), 200) << "before login";
    EXPECT_EQ(check(token), 200) << "after login";
    EXPECT_EQ(check("a-token-never-given"), 403);
    // Each account in use would cost a digest of a long body, which no game sends without its token header.
    EXPECT_EQ(check(token, service::kLongestList), 403);
    // The same long body passes once the header names the token, as there is then one account to
    // check the signature against.
    EXPECT_EQ(check(token, service::kLongestList, true), 200);

    // A game that starts with the account it had may send the check first.
    client.reset();
    // The old service has to let the folder go before the next one opens it, so the pointer is
    // emptied first and not just assigned over.
    service.reset();
    service =
        std::make_unique<service::Service>(service::Config{folder.path(), support::contentDir("classic"), secrets});
    ASSERT_TRUE(service->start());
    client = std::make_unique<httplib::Client>(service->address());
    support::waitForEveryAnswer(*client);
    // The token was given by the service before it, so the new one has to find it among the
    // accounts it reads back from the folder.
    EXPECT_EQ(check(token), 200) << "after a restart";
}

}  // namespace
