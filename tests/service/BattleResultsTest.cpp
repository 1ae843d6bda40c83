#include <fmt/format.h>
#include <gmock/gmock.h>

#include "ServiceFixture.h"
#include "service/Digests.h"
#include "service/GameSecrets.h"
#include "service/Ledger.h"

namespace {

using service::Json;

// The sample's stage 1 pays two of goods 22 and one of 21; stage 7, whose rewarded starts are limited, pays two seals.
constexpr int kSeal = 100001;

class BattleResults : public support::ServiceFixture {
protected:
    /// The victory's report as the game sends it; a member of null is left out.
    Answer report(const Json& gkid, const std::string& sign = "") {
        Json body{{"cycle", 1}, {"difficulty", 1}, {"sign", sign}, {"rewardFlag", ""}};
        if (!gkid.is_null()) body["gkid"] = gkid;
        return postSigned("/updateusergkreward", body);
    }
    static bool paid(const Answer& answer) { return answer.body["message"].value("status", 0) == 1; }
    /// A form of the purchase ledger's, signed as the game signs it.
    Json buyerForm(const std::string& path, const std::string& fields) {
        const std::string text = "qvid=1&gameToken=" + std::string(kToken) + fields;
        return post(path, "playerToken=verify&" + text +
                              "&validateCode=" + service::md5(service::gameSecrets().md5Salt + text))
            .body;
    }

    std::string start(int gkid) {
        const Answer started = postSigned("/userstartgkinfo", {{"gkid", gkid}, {"cycle", 1}, {"difficulty", 1}});
        EXPECT_EQ(started.body.value("status", 0), 1) << started.text;
        return started.body["message"].value("sign", "");
    }

    int64_t communityPoints() {
        const Answer list = postCodedForm("/getuserkqshequactivitylist", {});
        for (const Json& activity : list.body["message"]["actList"])
            if (activity.value("kqShequActivityID", 0) == 7) return activity.value("pgNum", int64_t{0});
        ADD_FAILURE() << list.text;
        return -1;
    }
};

// A start that names its try, sent again after its answer was lost, is the same start: granted with its sign, neither
// paid nor counted again, until its battle's report spends it; a try sent again after that is a new start.
TEST_F(BattleResults, AStartSentAgainByItsTryIsTheSameStartUntilItIsFought) {
    const auto startTry = [&](const std::string& id) {
        return postSigned("/userstartgkinfo", {{"gkid", 7}, {"cycle", 1}, {"difficulty", 1}, {"startTry", id}}).body;
    };
    const auto gold = [&] { return service::goldOf(account()); };
    const auto count = [&] { return account()["stageStarts"]["7"].value("count", 0); };
    ASSERT_EQ(startTry("free").value("status", 0), 1);
    const int64_t before = gold();
    const Json paidStart = startTry("paid");
    ASSERT_EQ(paidStart.value("status", 0), 1) << paidStart;
    EXPECT_EQ(gold(), before - 40);
    const Json again = startTry("paid");
    ASSERT_EQ(again.value("status", 0), 1) << again;
    EXPECT_EQ(again["message"]["sign"], paidStart["message"]["sign"]);
    EXPECT_EQ(gold(), before - 40) << "paid once";
    EXPECT_EQ(count(), 2) << "counted once";

    ASSERT_TRUE(paid(report(7, paidStart["message"].value("sign", ""))));
    EXPECT_EQ(startTry("paid").value("status", 0), -12) << "a fought start is spent, and the day has none left";
    EXPECT_EQ(gold(), before - 40);
}

// A paid start whose try the device lost is the account's all the same: the read that names another try, or none,
// offers it free and sells no start in its place, and the first start under another try is granted it, neither paid
// nor counted again, and holds it by that try until its victory spends it; a device that names the try as one whose
// grant it heard marched on it, and is sold no start in its place. A free start is held by its try alone.
TEST_F(BattleResults, APaidStartIsTheAccountsUntilItsVictoryWhateverTryNamesIt) {
    const auto send = [&](const char* path, const std::string& id, const std::string& heard = "") {
        Json body{{"gkid", 7}, {"cycle", 1}, {"difficulty", 1}};
        if (!id.empty()) body["startTry"] = id;
        if (!heard.empty()) body["heardTry"] = heard;
        return postSigned(path, body).body;
    };
    const auto gold = [&] { return service::goldOf(account()); };
    const Json free = send("/userstartgkinfo", "free");
    ASSERT_EQ(free.value("status", 0), 1) << free;
    EXPECT_EQ(send("/getuserstartgkinfo", "")["message"].value("freeNum", -1), 0) << "a free start, held by its try";
    const int64_t before = gold();
    ASSERT_TRUE(paid(report(7, free["message"].value("sign", ""))));
    const Json paidStart = send("/userstartgkinfo", "paid");
    ASSERT_EQ(paidStart.value("status", 0), 1) << paidStart;
    ASSERT_EQ(gold(), before - 40);

    // A device that heard the grant marched on it: it is offered no more, and the day has no start left to sell.
    EXPECT_EQ(send("/getuserstartgkinfo", "", "paid")["message"].value("freeNum", -1), 0);
    EXPECT_EQ(send("/userstartgkinfo", "next", "paid").value("status", 0), -12);
    EXPECT_EQ(gold(), before - 40);

    for (const char* named : {"", "another"}) {
        const Json read = send("/getuserstartgkinfo", named);
        EXPECT_EQ(read.value("status", 0), 1) << named << ": " << read;
        EXPECT_EQ(read["message"].value("freeNum", -1), 1) << named << ": the paid start, offered";
        EXPECT_EQ(read["message"].value("sumNum", -1), 1) << named;
        EXPECT_EQ(read["message"].value("maxNum", 0) - read["message"].value("cfgFreeNum", 0) -
                      read["message"].value("userPayPlayNum", 0),
                  0)
            << named << ": nothing for sale in its place";
    }
    const Json again = send("/userstartgkinfo", "another");
    ASSERT_EQ(again.value("status", 0), 1) << again;
    EXPECT_EQ(again["message"]["sign"], paidStart["message"]["sign"]);
    EXPECT_EQ(send("/userstartgkinfo", "another")["message"]["sign"], paidStart["message"]["sign"]) << "sent again";
    EXPECT_EQ(send("/getuserstartgkinfo", "")["message"].value("freeNum", -1), 0) << "no longer every try's";
    EXPECT_EQ(send("/userstartgkinfo", "").value("status", 0), -12) << "a start under none is a new one";
    EXPECT_EQ(gold(), before - 40) << "paid once";
    EXPECT_EQ(account()["stageStarts"]["7"].value("count", 0), 2) << "counted once";

    ASSERT_TRUE(paid(report(7, paidStart["message"].value("sign", ""))));
    EXPECT_EQ(send("/getuserstartgkinfo", "another").value("status", 0), -12) << "spent, and the day has none left";
    EXPECT_EQ(send("/userstartgkinfo", "another").value("status", 0), -12);
    EXPECT_EQ(gold(), before - 40);
}

// The first win of a stage in the playthrough, which no start signs, is owed as a start's is: a report whose answer
// never reached the game loses none of it.
TEST_F(BattleResults, AStageWonWithoutASignPaysOnceAndOnlyAStageThatExists) {
    const int64_t pointsAtFirst = communityPoints();
    const Answer first = report(2);
    ASSERT_TRUE(paid(first)) << first.text;
    EXPECT_EQ(first.body["message"]["rewardList"].size(), 2u);
    EXPECT_TRUE(first.body["message"].value("owed", false));
    EXPECT_EQ(account()["owedGoods"], (Json{{"23", 1}, {"27", 1}})) << "the mall's goods of stage 2, owed";
    EXPECT_EQ(communityPoints(), pointsAtFirst + 10);
    const Json afterFirst = account();

    const Answer again = report(2);
    EXPECT_FALSE(paid(again)) << again.text;
    EXPECT_EQ(again.body["message"].value("err_msg", ""),
              "This stage's first-win rewards were received before in this game.");

    // Sent again, or with no stage, or with one that the game has not: nothing, and no points.
    for (const Json& gkid : {Json(2), Json(), Json(0), Json(99), Json(-3)}) {
        const Answer again = report(gkid);
        EXPECT_EQ(again.status, 200) << gkid;
        EXPECT_FALSE(paid(again)) << gkid << ": " << again.text;
        EXPECT_FALSE(again.body["message"].value("err_msg", "").empty()) << gkid;
    }
    EXPECT_EQ(account(), afterFirst);
    EXPECT_EQ(communityPoints(), pointsAtFirst + 10);
}

TEST_F(BattleResults, ANewPlaythroughPaysEachStageAsTheFirstDid) {
    // The first playthrough, with a game loaded from before the second stage on the way: the stages pay once.
    for (const int gkid : {1, 2, 3}) ASSERT_TRUE(paid(report(gkid))) << gkid;
    EXPECT_FALSE(paid(report(2)));
    EXPECT_FALSE(paid(report(3)));

    // A new game wins the first stage again, and each stage pays as before.
    ASSERT_TRUE(paid(report(1)));
    ASSERT_TRUE(paid(report(2)));
    EXPECT_FALSE(paid(report(2)));

    // A new game begun after the first stage alone is paid alike: each win of it begins a playthrough.
    ASSERT_TRUE(paid(report(1)));
    ASSERT_TRUE(paid(report(1)));
    EXPECT_EQ(account()["stageWins"].value("1", 0), 4);
    EXPECT_EQ(account()["stageWins"].value("2", 0), 2);
    EXPECT_EQ(account()["stageWins"].value("3", 0), 1);
}

// A stage's first win is owed to the playthrough that its report names: a list or a receipt of another playthrough
// fetches none of it. A game of that playthrough that holds the goods is paid nothing more, in words that say so; one
// that lacks them, loaded from a save before they came, is owed them anew, once, and the receipt that fetched them
// for the game that it left, which no save had, is answered no more. The win is counted once for the account.
TEST_F(BattleResults, AFirstWinIsOwedToItsPlaythroughAndComesOnceToEachOfItsGamesThatLacksIt) {
    const auto report = [&](const char* game, int heldWin) {
        return postSigned("/updateusergkreward", {{"gkid", 2},
                                                  {"cycle", 1},
                                                  {"difficulty", 1},
                                                  {"sign", ""},
                                                  {"rewardFlag", ""},
                                                  {"game", game},
                                                  {"heldWin", heldWin}});
    };
    const auto receipt = [&](const char* id, const char* game) {
        return buyerForm("/checkItem", fmt::format("&itemID=23&getNum=0&surplusNum=1&owed=1&receiptID={}&game={}"
                                                   "&stage=2",
                                                   id, game));
    };
    const auto listed = [&](const char* game, const char* list) {
        std::vector<std::string> entries;
        for (const Json& entry : buyerForm("/owedGoods", fmt::format("&game={}", game)).value(list, Json::array()))
            entries.push_back(entry.dump());
        return entries;
    };
    const int64_t pointsAtFirst = communityPoints();

    ASSERT_TRUE(paid(report("a", 0)));
    EXPECT_EQ(account()["gameOwed"], (Json{{"a", {{"2", {{"23", 1}, {"27", 1}}}}}}));
    EXPECT_TRUE(service::owedGoodsOf(account()).empty()) << "nothing of it is the account's";
    EXPECT_THAT(listed("b", "owedList"), testing::IsEmpty()) << "another playthrough is listed none of it";
    EXPECT_THAT(listed("a", "owedList"),
                testing::ElementsAre(R"({"itemID":23,"num":1,"stage":2})", R"({"itemID":27,"num":1,"stage":2})"));
    EXPECT_EQ(receipt("b-receipt", "b").value("code", 0), -1) << "nor does its receipt fetch it";
    EXPECT_EQ(receipt("a-receipt", "a").value("code", 0), 1);
    EXPECT_EQ(receipt("a-receipt", "a").value("code", 0), 1) << "sent again, answered as before";
    EXPECT_THAT(listed("b", "heldList"), testing::IsEmpty());
    EXPECT_EQ(listed("a", "heldList").size(), 1u);

    const Answer held = report("a", 1);
    EXPECT_FALSE(paid(held)) << held.text;
    EXPECT_EQ(held.body["message"].value("err_msg", ""),
              "This stage's first-win rewards were received before in this game.");

    const Answer lacking = report("a", 0);
    ASSERT_TRUE(paid(lacking)) << lacking.text;
    EXPECT_EQ(lacking.body["message"]["rewardList"].size(), 2u);
    EXPECT_EQ(account()["gameOwed"], (Json{{"a", {{"2", {{"23", 1}, {"27", 1}}}}}})) << "owed anew, once";
    const Json replaced = receipt("a-receipt", "a");
    EXPECT_EQ(replaced.value("code", 0), -1) << "the goods come by the win: " << replaced;
    EXPECT_TRUE(replaced.value("final", false));
    EXPECT_THAT(listed("a", "heldList"), testing::IsEmpty());
    EXPECT_EQ(account()["stageWins"].value("2", 0), 1) << "the win is the account's once";
    EXPECT_EQ(communityPoints(), pointsAtFirst + 10);
}

// A report that names its battle owes the win's goods to that battle of its playthrough, a signed start's as a first
// win's: listed with the battle to that playthrough alone, fetched only by a receipt that names it. The stage won again
// from a save before that battle, in a battle of its own, is owed anew for that battle, and what the first battle owes
// stays its own.
TEST_F(BattleResults, AWinsGoodsAreOwedToItsBattleInItsPlaythrough) {
    const auto report = [&](const char* battle, const std::string& sign = "") {
        return postSigned("/updateusergkreward", {{"gkid", 2},
                                                  {"cycle", 1},
                                                  {"difficulty", 1},
                                                  {"sign", sign},
                                                  {"rewardFlag", ""},
                                                  {"game", "a"},
                                                  {"win", battle},
                                                  {"heldWin", 0}});
    };
    const auto receipt = [&](const char* id, const char* battle) {
        return buyerForm("/checkItem", fmt::format("&itemID=23&getNum=0&surplusNum=1&owed=1&receiptID={}&game=a"
                                                   "&stage=2&win={}",
                                                   id, battle))
            .value("code", 0);
    };
    ASSERT_TRUE(paid(report("first")));
    ASSERT_TRUE(paid(report("again")));
    EXPECT_EQ(account()["gameOwed"],
              (Json{{"a", {{"2/again", {{"23", 1}, {"27", 1}}}, {"2/first", {{"23", 1}, {"27", 1}}}}}}))
        << "each battle's own";
    std::vector<std::string> listed;
    for (const Json& entry : buyerForm("/owedGoods", "&game=a").value("owedList", Json::array()))
        listed.push_back(entry.dump());
    EXPECT_THAT(listed, testing::UnorderedElementsAre(R"({"itemID":23,"num":1,"stage":2,"win":"again"})",
                                                      R"({"itemID":27,"num":1,"stage":2,"win":"again"})",
                                                      R"({"itemID":23,"num":1,"stage":2,"win":"first"})",
                                                      R"({"itemID":27,"num":1,"stage":2,"win":"first"})"));
    EXPECT_EQ(receipt("r1", "first"), 1);
    EXPECT_EQ(receipt("r2", "first"), -1) << "the first battle's goods are fetched once";
    EXPECT_EQ(receipt("r3", "again"), 1) << "the other battle's are its own";
    EXPECT_TRUE(service::owedGoodsOf(account()).empty()) << "nothing of either is the account's";

    const std::string sign = start(2);
    ASSERT_FALSE(sign.empty());
    ASSERT_TRUE(paid(report("signed", sign)));
    EXPECT_EQ(account()["gameOwed"]["a"]["2/signed"], (Json{{"23", 1}, {"27", 1}})) << "a signed start's, its battle's";
    EXPECT_TRUE(service::owedGoodsOf(account()).empty());
}

// However many playthroughs an account begins, none of their wins is forgotten nor their goods moved: one past the
// most that the account keeps is refused, paying nothing, as is a win past the most that a playthrough is owed for.
TEST_F(BattleResults, TheWinsAndGoodsKeptAreBoundWithoutForgettingAny) {
    const auto report = [&](const std::string& game, int gkid, const std::string& battle) {
        return postSigned("/updateusergkreward", {{"gkid", gkid},
                                                  {"cycle", 1},
                                                  {"difficulty", 1},
                                                  {"sign", ""},
                                                  {"rewardFlag", ""},
                                                  {"game", game},
                                                  {"win", battle},
                                                  {"heldWin", 0}});
    };
    changeAccount([](Json& account) {
        Json games = Json::array();
        for (int kept = 0; kept < 1024; ++kept)
            games.push_back({{"game", fmt::format("kept-{}", kept)}, {"wins", Json::array({1})}});
        account["gameWins"] = games;
        for (size_t owing = 0; owing < service::kWinsOwingKept; ++owing)
            account["gameOwed"]["kept-0"][fmt::format("1/battle-{}", owing)] = {{"23", 1}};
    });

    const Answer oneMore = report("one-more", 1, "x");
    EXPECT_FALSE(paid(oneMore)) << oneMore.text;
    EXPECT_FALSE(account()["gameOwed"].contains("one-more"));
    const Answer again = report("kept-5", 1, "y");
    EXPECT_TRUE(paid(again)) << "a kept playthrough's save from before its win, paid anew: " << again.text;
    EXPECT_EQ(account()["gameWins"].size(), 1024u) << "none forgotten";
    const Answer owingOneMore = report("kept-0", 1, "z");
    EXPECT_FALSE(paid(owingOneMore)) << owingOneMore.text;
    EXPECT_EQ(account()["gameOwed"]["kept-0"].size(), size_t{service::kWinsOwingKept}) << "none let go";
    EXPECT_TRUE(service::owedGoodsOf(account()).empty()) << "nothing moved to the account";
}

TEST_F(BattleResults, AStageOfLimitedStartsPaysOnceForEachStartsSign) {
    EXPECT_FALSE(paid(report(7))) << "a limited stage is paid only for a start";
    EXPECT_FALSE(paid(report(7, "a-sign-nobody-gave")));
    EXPECT_FALSE(account().contains("stageWins"));

    const std::string sign = start(7);
    ASSERT_FALSE(sign.empty());
    EXPECT_FALSE(paid(report(1, sign))) << "the sign is the start's of its own stage";
    ASSERT_TRUE(paid(report(7, sign)));
    EXPECT_EQ(account()["specialGoods"].value(std::to_string(kSeal), 0), 2);
    EXPECT_FALSE(paid(report(7, sign))) << "the same report again";
    EXPECT_FALSE(paid(report(7)));
    EXPECT_EQ(account()["specialGoods"].value(std::to_string(kSeal), 0), 2);

    // The next start of the day is another battle, paid again.
    ASSERT_TRUE(paid(report(7, start(7))));
    EXPECT_EQ(account()["specialGoods"].value(std::to_string(kSeal), 0), 4);
    EXPECT_EQ(account()["stageWins"].value("7", 0), 2);

    // A stage that the game has not is not started, and nothing is kept of it; the read of such a scene, as of a
    // passage, which has no battle, says that it earns no rewards, so that its march goes on with no start to register.
    EXPECT_EQ(postSigned("/userstartgkinfo", {{"gkid", 99}}).body.value("status", 0), -11);
    EXPECT_EQ(postSigned("/getuserstartgkinfo", {{"gkid", 99}}).body.value("status", 0), -13);
    EXPECT_FALSE(account()["stageStarts"].contains("99"));
}

TEST_F(BattleResults, AWorldBossFightIsPaidOnlyForTheFightThatWasBegun) {
    const auto end = [&] {
        return postCodedForm("/setMwWorldBossWarEnd", {{"id", "1"}, {"hid", "1"}, {"hurt", "50"}});
    };
    const Answer unbegun = end();
    EXPECT_EQ(unbegun.status, 200);
    EXPECT_NE(unbegun.body.value("status", 0), 1) << unbegun.text;
    EXPECT_FALSE(account().contains("specialGoods"));
    EXPECT_FALSE(account().contains("worldBossDamage"));

    ASSERT_EQ(postCodedForm("/setMwWorldBossWarStart", {{"bossID", "1"}, {"gkid", "7"}, {"difficulty", "1"}})
                  .body.value("status", 0),
              1);
    const Answer begun = end();
    EXPECT_EQ(begun.body.value("status", 0), 1) << begun.text;
    EXPECT_FALSE(begun.body["message"]["worldboss"]["goods"].empty());
    EXPECT_NE(end().body.value("status", 0), 1) << "a fight is paid once";
}

TEST_F(BattleResults, AWorldBossFightBeginsOnlyAgainstABossOfTheTableThatIsOnNow) {
    const auto begin = [&](const std::string& bossId) {
        return postCodedForm("/setMwWorldBossWarStart", {{"bossID", bossId}, {"gkid", "7"}, {"difficulty", "1"}});
    };
    for (const char* unknown : {"99", "0", "-1"}) {
        const Answer refused = begin(unknown);
        EXPECT_EQ(refused.status, 200) << unknown;
        EXPECT_NE(refused.body.value("status", 0), 1) << unknown << ": " << refused.text;
    }
    EXPECT_FALSE(account().contains("bossFight"));

    // The sample's boss 1 is on for some weeks from the fixture's clock, and not after.
    ASSERT_EQ(begin("1").body.value("status", 0), 1);
    const Json begun = account()["bossFight"];
    now += 60 * 86400;
    EXPECT_NE(begin("1").body.value("status", 0), 1);
    EXPECT_EQ(account()["bossFight"], begun) << "a refusal leaves the fight begun before";
}

}  // namespace

namespace {

TEST_F(BattleResults, TheOlderBossListAnswersAfterTheNewerScreenHasShownTheBoss) {
    EXPECT_EQ(postCodedForm("/getMwWorldBoss", {}).status, 200);
    const Answer listed = postPlayerForm("/worldboss/list", {});
    EXPECT_EQ(listed.status, 200) << listed.text;
    EXPECT_FALSE(listed.body["list"].empty()) << listed.text;
}

}  // namespace
