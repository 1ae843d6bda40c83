/*
 * Checks how team-buy packages are read from JSON, looked up and written back. The helpers build
 * the texts from one sound item, which the tests then repeat or spoil in a single place, so that a
 * failure points to that one value.
 */
#include <gtest/gtest.h>

#include <json/value.h>

#include "core/JsonAccess.h"
#include "pay/TeamBuyPayInfo.h"

namespace {

// The EXPECT reports a text that does not parse but lets the test go on with whatever value is
// there.
Json::Value parsed(std::string_view text) {
    Json::Value value;
    EXPECT_TRUE(js::parse(text, value));
    return value;
}

constexpr const char* kItem =
    R"({"goldID": 7, "goldNum": 60, "itemID_1": 3, "itemNum_1": 1, "itemID_2": 4, "itemNum_2": 2})";

// Puts the items in as they are, so a caller joins several with commas itself.
std::string package(int id, const std::string& items) {
    return R"({"gamePackage": "sample", "groupBuyID": )" + std::to_string(id) + R"(, "data": [)" + items + "]}";
}

TEST(TeamBuyPayInfo, KeepsTheLastPackageAndNoneWhenTheLastOneFails) {
    TeamBuyPayInfo info;
    EXPECT_FALSE(info.loadJsonValue(parsed(R"({"groupBuyID": 4})")));
    ASSERT_NE(info.getTbPackageId(), nullptr);
    EXPECT_EQ(info.getTbPackageId()->groupBuyID, 0) << "the empty package stays";
    EXPECT_TRUE(info.loadJsonValue(parsed("[]")));
    EXPECT_EQ(info.getTbPackageId()->groupBuyID, 0);

    EXPECT_TRUE(info.loadJsonValue(parsed("[" + package(1, kItem) + "," + package(2, kItem) + "]")));
    ASSERT_NE(info.getTbPackageId(), nullptr);
    EXPECT_EQ(info.getTbPackageId()->groupBuyID, 2);
    EXPECT_EQ(info.getTbPackageId()->gamePackage, "sample");
    ASSERT_EQ(info.getTbPackageId()->getTbItemSize(), 1);
    EXPECT_EQ(info.getTbPackageId()->getDataItem(0).itemNum_2, 2);

    // The load succeeds although its last package fails for want of five numbers; the sound one
    // before it is not kept in its place.
    EXPECT_TRUE(
        info.loadJsonValue(parsed("[" + package(1, kItem) + R"(, {"groupBuyID": 3, "data": [{"goldID": 1}]}])")));
    EXPECT_EQ(info.getTbPackageId(), nullptr);
}

TEST(TeamBuyPayInfo, AnItemNeedsAllSixWholeNumbers) {
    // Even 60.0 is refused: the number has to be written as a whole one. One bad item fails its
    // whole package.
    for (const char* goldNum : {R"("60")", "60.5", "60.0", "null"}) {
        std::string item = kItem;
        item.replace(item.find("60"), 2, goldNum);
        EXPECT_EQ(TbItemInfo::parseJsonValue(parsed(item)), nullptr) << goldNum;
        EXPECT_EQ(TbPackageId::parseJsonValue(parsed(package(1, item))), nullptr) << goldNum;
    }
    EXPECT_NE(TbItemInfo::parseJsonValue(parsed(kItem)), nullptr);
}

TEST(TeamBuyPayInfo, WritesWhatItReadsAndFindsTheFirstOfAGoldId) {
    const auto empty = TbPackageId::parseJsonValue(parsed(R"({"groupBuyID": 5})"));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getTbItemSize(), 0);
    EXPECT_TRUE(empty->toJsonValue()["data"].isNull());
    EXPECT_EQ(empty->toJsonValue()["gamePackage"].asString(), "");

    std::string second = kItem;
    // Both items share goldID 7 and differ in goldNum, 60 and 90, so that finding 60 proves the
    // first is taken.
    second.replace(second.find("60"), 2, "90");
    const auto full = TbPackageId::parseJsonValue(parsed(package(5, std::string(kItem) + "," + second)));
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->findTbItemByGoldId(7)->goldNum, 60);
    EXPECT_EQ(full->findTbItemByGoldId(8), nullptr);
    const Json::Value written = full->toJsonValue();
    EXPECT_EQ(written, parsed(package(5, std::string(kItem) + "," + second)));
}

}  // namespace
