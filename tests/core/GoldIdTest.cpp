#include <gmock/gmock.h>

#include <fmt/format.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "CodeText.h"
#include "data/codes/GoldId.h"

namespace {

/// Every bound of a range of gold ids, and the first id that the services deal of each kind of appearance.
std::set<long long> bounds() {
    std::set<long long> all;
    for (const GoldId::Range range : {GoldId::kSpecialItems, GoldId::kBlindBoxes, GoldId::kSelectBoxes})
        all.insert({range.first, range.last});
    for (const GoldId::Range range : {GoldId::kAvatars, GoldId::kFrames, GoldId::kScenes, GoldId::kCharacters})
        all.insert({range.first, range.last, GoldId::dealt(range).first});
    all.insert(GoldId::kPlatformCoins);
    return all;
}

// The ranges of gold ids are written once, in the game's header, for the baker and the service too: a bound written
// again in either, which may come to differ from the game's, as the frames began at 220001 in the service and at 220000
// in the game, turns this red.
TEST(GoldId, TheRangesAreWrittenOnceForTheGameTheBakerAndTheService) {
    const std::set<long long> kBounds = bounds();
    const std::regex number(R"(\b\d[\d']*\b)");
    std::vector<std::string> found;
    size_t read = 0;
    for (const char* folder : {"tools"})
        for (const auto& [relative, text] : code_text::sourcesIn(folder)) {
            if (relative == "data/codes/GoldId.h") continue;
            ++read;
            const std::string code = code_text::codeOf(text);
            for (std::sregex_iterator literal(code.begin(), code.end(), number), end; literal != end; ++literal) {
                std::string digits = literal->str();
                std::erase(digits, '\'');
                if (digits.size() <= 18 && kBounds.contains(std::stoll(digits)))
                    found.push_back(fmt::format("{}/{}:{}: {}", folder, relative,
                                                code_text::lineOf(code, literal->position()), literal->str()));
            }
        }
    EXPECT_THAT(found, testing::IsEmpty()) << "use the ranges of src/data/codes/GoldId.h";
    EXPECT_GT(read, 100u);
}

}  // namespace
