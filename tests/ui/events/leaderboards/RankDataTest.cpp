/*
 * Drives RankData's leaderboard requests, and one upload through RankController, against the
 * service that OnlineWorld provides. Answers come back through callbacks, so a request is followed
 * by settle() before its captured result is read. Uploads within a test build on one another, so
 * their order decides the places that the later checks expect.
 */
#include <gmock/gmock.h>

#include <optional>

#include "core/JsonAccess.h"
#include "core/Settings.h"
#include "data/FunctionConst.h"
#include "net/HttpManager.h"
#include "support/OnlineWorld.h"
#include "ui/events/leaderboards/RankController.h"
#include "ui/events/leaderboards/RankData.h"

namespace {

// The sample's boards: 1 a score board whose best sample player has 980 points, 2 recharge, 3 spending, 9 closed.
constexpr int kTrials = 1, kPatrons = 2, kSpending = 3, kWorldBoss = 4, kClosed = 9, kNoSuchBoard = 77;

class RankDataTest : public support::OnlineWorld {
protected:
    // Gives the "message" part of a board's reply by value, since the reply it is picked from ends
    // with this call. The callback writes to a local by reference, so settle() has to come before
    // the return.
    Json::Value detail(int lbNum) {
        Json::Value reply;
        RankData::getLbData(lbNum, [&](Json::Value& got) { reply = got; });
        settle();
        return js::member(reply, "message");
    }
    // The optional keeps "no answer" apart from "refused": if the callback never ran, the result
    // is empty and equals neither true nor false, so both kinds of expectation fail.
    std::optional<bool> upload(int lbNum, int score) {
        std::optional<bool> taken;
        RankData::uploadScore(lbNum, score, [&](bool ok) { taken = ok; });
        settle();
        return taken;
    }
};

std::vector<int> boardNumbers(const Json::Value& list) {
    std::vector<int> numbers;
    for (const Json::Value& board : list) numbers.push_back(js::getInt(board, "lbNum"));
    return numbers;
}

}  // namespace

TEST_F(RankDataTest, ListsTheRunningBoardsByKind) {
    Json::Value reply;
    RankData::getRankList([&](Json::Value& got) { reply = got; });
    settle();
    const Json::Value& boards = js::member(reply, "message");
    // ElementsAre checks order and completeness, so the closed board 9 turning up in either list
    // would fail here.
    EXPECT_THAT(boardNumbers(js::member(boards, "integralLbList")), testing::ElementsAre(kTrials, kWorldBoss));
    EXPECT_THAT(boardNumbers(js::member(boards, "expenseLbList")), testing::ElementsAre(kPatrons, kSpending));
}

TEST_F(RankDataTest, AnUploadedScoreTakesItsPlaceAndOnlyABetterOneReplacesIt) {
    EXPECT_EQ(js::getBool(js::member(detail(kTrials), "userRank"), "isRanking"), false);
    EXPECT_EQ(upload(kTrials, 700), true);
    // The lower score is accepted as well, yet it must not replace the 700 that is checked below.
    EXPECT_EQ(upload(kTrials, 100), true);
    const Json::Value board = detail(kTrials);
    const Json::Value& own = js::member(board, "userRank");
    EXPECT_TRUE(js::getBool(own, "isRanking"));
    EXPECT_EQ(js::getInt(own, "rankNum"), 3);
    // Place 3 is index 2 of the list. The six rows are the sample's five players and the uploaded
    // one.
    EXPECT_EQ(js::getInt(js::at(js::member(board, "userlbList"), 2), "sumNum"), 700);
    EXPECT_EQ(js::size(js::member(board, "userlbList")), 6);
    EXPECT_EQ(js::getInt(js::at(js::member(board, "lbRewardList"), 2), "rankRewardsStart"), 4);

    // Scores go to open score boards only; a refusal reaches the caller as false.
    for (int refused : {kPatrons, kClosed, kNoSuchBoard}) EXPECT_EQ(upload(refused, 50), false) << refused;
}

TEST_F(RankDataTest, TheScriptsUploadThroughTheControllerWhetherOrNotTheScreenShows) {
    // No screen is opened first. 1200 beats the sample's best of 980, so the player must come out
    // at place 1.
    RankController::getInstance()->uploadScore(kTrials, 1200);
    settle();
    EXPECT_EQ(js::getInt(js::member(detail(kTrials), "userRank"), "rankNum"), 1);
}

TEST_F(RankDataTest, ARefusedDetailCallsNothingBack) {
    bool called = false;
    RankData::getLbData(kNoSuchBoard, [&](Json::Value&) { called = true; });
    settle();
    EXPECT_FALSE(called);
    // Board 9 refuses uploads but still answers a read, unlike board 77, whose callback never
    // runs.
    EXPECT_EQ(js::getInt(detail(kClosed), "lbType"), 1) << "a closed board can still be read";
}

TEST_F(RankDataTest, NamesAreCheckedByTheService) {
    // The limit counts characters, not bytes: the Chinese name has six characters in eighteen
    // UTF-8 bytes and passes, while "Eighteen" with eight of each is refused and "Lantern" with
    // seven passes.
    const std::pair<const char*, int> cases[] = {{"", RankData::kRefused},
                                                 {"   ", RankData::kRefused},
                                                 {"Eighteen", RankData::kRefused},
                                                 {"七个字的名字", 0},
                                                 {"Lantern", 0}};
    for (const auto& [name, code] : cases) {
        std::optional<int> answer;
        std::string why;
        RankData::setLbUserName(name, [&](const ServiceReply& reply) {
            answer = reply.code();
            why = js::getString(reply.body(), "message");
        });
        settle();
        EXPECT_EQ(answer, code) << name;
        // A refusal brings a message that says why; an accepted name brings none.
        EXPECT_EQ(why.empty(), code == 0) << name;
    }
    EXPECT_EQ(js::getString(js::at(js::member(detail(kTrials), "userlbList"), 0), "nickName"), "Ashen Hawk");
}

TEST_F(RankDataTest, TheTestServerDropsThePrefix) {
    EXPECT_EQ(RankData::addressOf("lbList").path, "/ranksys/lbList");
    EXPECT_EQ(RankData::addressOf("lbList").host, settings::get(settings::kRankingHost));
    // The flag is global and addressOf() reads it anew at the call, so it must be put back at the
    // end or later tests would use the test address. The checks between are EXPECTs, which do not
    // leave the body early, so a failed one still reaches the reset.
    funConst->TestServer = true;
    EXPECT_EQ(RankData::addressOf("lbList").path, "/lbList");
    EXPECT_EQ(RankData::addressOf("lbList").host, settings::get(settings::kRankingTestHost));
    // The local service answers at both.
    EXPECT_EQ(upload(kTrials, 10), true);
    funConst->TestServer = false;
}
