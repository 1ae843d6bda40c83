/*
 * Checks lookups over the loaded sample tables: names put into texts, range patterns, the goods
 * and pictures behind gold ids, held counts, rewards and limit reports. The tests change the
 * sample in place, either in the loaded rows or in the table files. putFile only stores a file,
 * and the setTable or addRow that follows has the tables read again. Results are read through
 * qvData, and gold also through history.
 */
#include <gmock/gmock.h>

#include "core/JsonAccess.h"
#include "data/GoldMallRow.h"
#include "data/OnlineReplies.h"
#include "net/AnalyticsEvent.h"
#include "platform/engine/input/EventDispatcher.h"
#include "state/History.h"
#include "support/SampleWorld.h"

using namespace support::sample;

namespace {

using Lookups = support::SampleWorld;

TEST_F(Lookups, NameMarkers) {
    qvData->dicHero.find(kBrisa)->firstName = "Brisa";
    qvData->dicHero.find(kBrisa)->lastName = "Vane";
    // This name holds markers itself, and the last case expects them untouched, so a name that has
    // been put in is not searched again.
    qvData->dicHero.find(kSefa)->name = "*.7*.7";
    // The forms *.n, *+n and *,n give the name, first name and last name of row n. A number
    // outside the table gives nothing, even one too large for an int.
    const std::pair<std::string, std::string> cases[] = {
        {"*.11 meets *.2, *+1 and Lady *,1", "Grask meets Corwen, Brisa and Lady Vane"},
        {"Hail, *.!", "Hail, Aren Holt!"},
        {"[*.500][*.99999999999999]", "[][]"},
        {"*.7 and *.2", "*.7*.7 and Corwen"},
    };
    // The pair is copied because string_replace changes its argument in place and the cases are
    // const.
    for (auto [text, expected] : cases) {
        qvData->string_replace(text);
        EXPECT_EQ(text, expected);
    }
}

TEST_F(Lookups, RangePatterns) {
    constexpr int kShortBow = 2, kWholeMap = 7, kUnused = 50, kCross = 101, kLine = 103;
    EXPECT_TRUE(qvData->canRangeEffect(kShortBow, 5, 5, 6, 4));
    EXPECT_FALSE(qvData->canRangeEffect(kShortBow, 5, 5, 6, 5));
    EXPECT_TRUE(qvData->canRangeEffect(kCross, 5, 5, 5, 5));
    // A negative count is no number of cells, and its value matters: with -1 the pattern reaches
    // from 0,0 to 30,30, while the line with -4 does not reach 996,0.
    EXPECT_EQ(qvData->hitType(kWholeMap).count, -1);
    EXPECT_TRUE(qvData->canRangeEffect(kWholeMap, 0, 0, 30, 30));
    EXPECT_EQ(qvData->hitType(kLine).count, -4);
    EXPECT_FALSE(qvData->canRangeEffect(kLine, 0, 0, 996, 0));
    // The two points coincide, which the cross accepts, so a false here comes from the row and not
    // from the distance.
    for (const int row : {kUnused, -1, 200}) EXPECT_FALSE(qvData->canRangeEffect(row, 5, 5, 5, 5)) << row;
}

TEST_F(Lookups, TheShopsOverruleTheGoldMall) {
    putFile("json/dic_goldMall.json", R"([{"gold_id": 40, "good_id": 21}])");
    setTable("dic_goldMall_class", "");
    EXPECT_EQ(qvData->getGoodIDFromGoldID(40), kHerb);
    EXPECT_EQ(qvData->getGoldIDFromGoodID(21), 40);

    putFile("json/stall.json",
            R"([{"object_id": 1, "gold_id": 61, "good_id": 21}, {"object_id": 2, "gold_id": 60, "good_id": 21}])");
    // Once a shop has goods, the rows of the mall file no longer count and 40 is unknown. Two rows
    // sell good 21, and the answer is 60, the lower gold id.
    setTable("dic_goldMall_class", R"([{"shop_id": 1, "json_name": "stall"}])");
    EXPECT_EQ(qvData->getGoodIDFromGoldID(40), -1);
    EXPECT_EQ(qvData->getGoldIDFromGoodID(21), 60);
    EXPECT_EQ(qvData->getNameFromGoldID(61), "Healing Herb");
}

TEST_F(Lookups, TheRangeOfAGoldIdTellsItsKind) {
    js::parse(R"([{"avatar_id": 200001, "img_id": 4, "name": "Fox"}])", qvData->replies->gameHeadList);
    js::parse(R"([{}, {"board_man_id": 249999, "img_id": 2, "name": "Maeli"}])", qvData->replies->kanbanCharaList);
    const std::tuple<int, const char*, const char*> cases[] = {
        {21, "Items/21.png", "Healing Herb"},
        {100001, "SpecialItem/2.png", "Lantern Token"},
        {109999, "", ""},
        {200000, "", ""},
        {200001, "img/avatar/4.png", "Fox"},
        {220000, "img/avatar_frame/0.png", ""},
        {230000, "img/KanBanBg/0.png", ""},
        {249999, "img/KanBanFace/2.png", "Maeli"},
    };
    for (const auto& [goldId, picture, name] : cases) {
        EXPECT_EQ(qvData->getGoodImgPathByGoldID(goldId), picture) << goldId;
        EXPECT_EQ(qvData->getGoodNameByGoldID(goldId), name) << goldId;
    }
    // Looking up frame 220000 must leave the missing list null; indexing a Json::Value that is
    // null and not const would turn it into an array.
    EXPECT_TRUE(qvData->replies->gameHeadFrameList.isNull());
}

TEST_F(Lookups, HeldCounts) {
    // A count of -1 keeps the present count and adds the last argument. The -3 is stored but shown
    // as 0, which is why checking in 5 afterwards gives 2.
    qvData->setSpecialItemCount(100001, -1, -3);
    EXPECT_EQ(qvData->getGoodCountFromBagByGoldId(100001), 0);
    qvData->checkinGoodsToBag({{-1, 4}, {100001, 5}, {400000, 1}, {150000, 1}}, 1);
    EXPECT_THAT(qvData->specialItemCounts, testing::ElementsAre(testing::Pair(100001, 2), testing::Pair(400000, 1)));

    qvData->setSpecialItemCount(ChessData::kGoldCurrency, 70, 0);
    qvData->setSpecialItemCount(ChessData::kGoldCurrency, -1, 5);
    EXPECT_EQ(history->GetGold(), 75);
    EXPECT_EQ(qvData->getGoodCountFromBagByGoldId(ChessData::kGoldCurrency), 75);
}

TEST_F(Lookups, ARewardIsCountedAtOnceOrReceivedThroughItsMallRow) {
    // The receipt is handed a mall row, so gold needs one here. 100001 and 200001 go straight into
    // the held counts and do not reach it.
    addRow("dic_goldMall", R"({"object_id": 90, "gold_id": 100000, "good_id": 0, "name": "Gold"})");
    std::vector<std::pair<int, int>> received;
    const auto receipt = [&](const GoldMall& row, int count) { received.emplace_back(row.gold_id, count); };
    for (const auto& [goldId, count] : {std::pair{100001, 2}, {100000, 50}, {21, 3}, {200001, 1}, {99999, 4}})
        grantReward(goldId, count, receipt);
    EXPECT_THAT(received, testing::ElementsAre(testing::Pair(100000, 50), testing::Pair(21, 3)))
        << "gold too comes through the mall, and goods that no row sells are dropped";
    EXPECT_THAT(qvData->specialItemCounts, testing::ElementsAre(testing::Pair(100001, 2), testing::Pair(200001, 1)));
}

TEST_F(Lookups, ACountAboveItsLimitIsReported) {
    // The limit itself is still allowed, so 5 passes and 6 is reported, and -1 means no limit.
    setTable("dic_specialLimitCheck",
             R"([{"gold_id": 100001, "limit_max_num": 5}, {"gold_id": 100002, "limit_max_num": -1}])");
    std::vector<std::string> reports;
    auto* dispatcher = engine::EventDispatcher::getInstance();
    auto* listener = dispatcher->addCustomEventListener(analytics::kEventName, [&](engine::EventCustom* event) {
        const auto& report = *static_cast<analytics::Event*>(event->getUserData());
        reports.push_back(report.name + " " + report.properties.at("num").asText());
    });
    qvData->checkSpecialGoods(100001, 5);
    qvData->checkSpecialGoods(100001, 6);
    qvData->checkSpecialGoods(100002, 6);
    // The listener refers to the local reports while the dispatcher is shared, so it must be gone
    // before this test returns.
    dispatcher->removeEventListener(listener);
    EXPECT_THAT(reports, testing::ElementsAre("special_good_num_out_of_limit 6"));
}

}  // namespace
