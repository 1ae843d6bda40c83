/*
 * Checks the parsers that turn separated texts into lists and maps, with their empty pieces, lone
 * zeros and numbers of unexpected width.
 */
#include <gtest/gtest.h>

#include "data/ChessData.h"

namespace {

// The parser steps on by the width of the number as printed. In "3,015,40" the 015 prints as 15,
// so the next read starts at the comma and gives 0, and the one after starts at the last 0.
// GetSeidData keeps 16 bits: 70000 - 65536 = 4464.
TEST(NumberLists, StepOverThePrintedWidth) {
    const struct {
        NumberList (*parse)(const std::string&);
        const char* text;
        std::vector<int> values;
    } cases[] = {
        {ChessData::getjson_stringeffect, "", {}},
        {ChessData::getjson_stringeffect, "12,-3&7000000,", {12, -3, 7000000}},
        {ChessData::getjson_stringeffect, "3,015,40", {3, 15, 0, 0}},
        {ChessData::GetSeidData, "12345,70000,7", {12345, 4464, 7}},
        {ChessData::getCommonMap, "1234,7", {1234, 7}},
        {ChessData::getCommonMap, "12345,7", {12345, 0}},
    };
    for (const auto& c : cases) EXPECT_EQ(c.parse(c.text).rows(), c.values) << c.text;
}

TEST(NumberLists, ALoneZeroCanMeanNoList) {
    EXPECT_TRUE(ChessData::getValueData("0,", true).empty());
    EXPECT_EQ(ChessData::getValueData("0,", false).size(), 1);
    EXPECT_EQ(ChessData::getValueData("0,0,", true).size(), 2);
}

TEST(NumberLists, PiecesAndPairs) {
    EXPECT_EQ(ChessData::getMapData3("a&&b").rows(), (std::vector<std::string>{"a", "", "b"}));
    // A later pair replaces an earlier one with the same key, and pieces that are not exactly two
    // numbers are skipped.
    EXPECT_EQ(ChessData::getGoodsMapData("1,5|2,20|3|4,5,6|1,30"), (std::map<int, int>{{1, 30}, {2, 20}}));
}

}  // namespace
