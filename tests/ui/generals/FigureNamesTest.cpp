#include <gmock/gmock.h>

#include <set>
#include <string>
#include <vector>

#include "app/Localization.h"
#include "data/ChessData.h"
#include "support/SampleWorld.h"

namespace {

/// Every key that names one figure of a general, on whichever screen: the five abilities of the general table and
/// the five figures that they grow into, which the battle uses.
struct Figure {
    const char* name;
    std::vector<const char*> keys;
};

const Figure kFigures[] = {
    {"Power", {"wuli", "hub_power", "武力", "wj_base_power"}},
    {"Wits", {"zhili", "hub_intelligence", "智力", "wj_base_wits"}},
    {"Command", {"tongshuai", "hub_command", "统帅", "wj_base_command"}},
    {"Agility", {"minjie", "hub_dexterity", "灵巧", "wj_base_agility"}},
    {"Luck", {"yunqi", "hub_morale", "士气", "wj_base_luck"}},
    {"Attack",
     {"gongjili", "gongji", "攻击", "wj_attack", "wj_key_attack", "challenge_attack", "sortie_attack", "duel_attack"}},
    {"Spirit",
     {"jingshenli", "jingshen", "精神", "wj_intelligence", "wj_key_intelligence", "challenge_spirit", "sortie_spirit",
      "duel_intelligence"}},
    {"Defence",
     {"fangyuli", "fangyu", "防御", "wj_defence", "wj_key_defence", "challenge_defence", "sortie_defence",
      "duel_defence"}},
    {"Burst",
     {"baofali", "baofa", "敏捷", "wj_agility", "wj_key_agility", "challenge_agility", "sortie_agility",
      "duel_agility"}},
    {"Morale", {"shiqi", "暴击", "wj_luck", "wj_key_luck", "challenge_luck", "sortie_morale", "duel_luck"}},
};

class FigureNames : public support::SampleWorld {};

TEST_F(FigureNames, EachFigureHasOneNameOnEveryScreenAndNoTwoShareOne) {
    std::set<std::string> names;
    for (const Figure& figure : kFigures) {
        for (const char* key : figure.keys) EXPECT_EQ(LL(key), figure.name) << key;
        names.insert(figure.name);
    }
    EXPECT_EQ(names.size(), std::size(kFigures));
}

// What a battle or a story says of a figure that rises names it as the screens do.
TEST_F(FigureNames, TheWordsOfAFigureThatRisesNameIt) {
    const std::pair<const char*, const char*> raised[] = {
        {"wulitisheng2", "Power"},          {"zhilitisheng2", "Wits"},     {"tongshuaitisheng2", "Command"},
        {"minjietisheng2", "Agility"},      {"shiqitisheng2", "Luck"},     {"tongshuaishangsheng", "Command"},
        {"swulishangshengd", "Power"},      {"szhilishangshengd", "Wits"}, {"stongshuaishangshengd", "Command"},
        {"sminjieshangshengd", "Agility"},  {"syunqishangshengd", "Luck"}, {"sbaofalishangshengd", "Burst"},
        {"sshiqizhishangshengd", "Morale"}, {"baofashangsheng", "Burst"},  {"yunqishangsheng", "Morale"},
        {"yunqixiajiang", "Morale"},        {"shiqizhitisheng", "Morale"}, {"popup_battle_value", "Might"},
    };
    for (const auto& [key, name] : raised) EXPECT_THAT(LL(key), testing::HasSubstr(name)) << key;
    // The sample's buffs act on the figures of the battle.
    const std::pair<int, const char*> buffs[] = {{0, "Attack"}, {1, "Defence"}, {2, "Spirit"}, {3, "Burst"},
                                                 {4, "Morale"}, {9, "Burst"},   {10, "Morale"}};
    for (const auto& [buff, name] : buffs) EXPECT_THAT(qvData->dicBuff[buff].name, testing::HasSubstr(name)) << buff;
}

}  // namespace
