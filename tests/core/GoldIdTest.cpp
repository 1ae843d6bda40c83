#include <gmock/gmock.h>

#include <fmt/format.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <string_view>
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
    // With the round id before the avatars, where many rules end the goods that the mall describes, and the ends that
    // older rules take past the special items and the showcase.
    all.insert({GoldId::kPlatformCoins, GoldId::kAvatars.first - 1, 199'999, 299'999});
    return all;
}

/// The bounds' numbers that count something else, and the ends that a screen's rule takes past a kind's on purpose,
/// each by the name on its line.
struct Excused {
    std::string_view file, name;
};
constexpr Excused kExcused[] = {
    // Bytes of a reply, commands of a script, a score's divisor, a count shown in tens of thousands.
    {"src/core/TextUtils.cpp", "kBodyLimit"},
    {"src/ui/shop/recharge/ShenMiKouDai.cpp", "kLongestReply"},
    {"src/ui/shop/mall_view/SecretShop.cpp", "kLongestGiftList"},
    {"src/script/ScriptHandler.h", "kMostCommandsInATick"},
    {"src/ui/challenge/DajuezhanView.cpp", "score"},
    {"src/ui/activities/screen/CreditsPopups.cpp", "kFirstShortenedCount"},
    {"src/ui/shop/mall/CreditsPopup.cpp", "kFirstShortenedCount"},
    {"src/ui/shop/mall_view/ExchangePage.cpp", "kFirstShortenedCount"},
    // The pictures' lookups, older than the kinds, take the showcase up to 299999 and the special items up to 199999;
    // the bag and the sweep leave out what lies up to 299999, the mall's list holds what lies up to 199999 to the
    // special items.
    {"src/core/ImagePaths.cpp", "kKanbanIds"},
    {"src/core/ImagePaths.cpp", "kSpecialIds"},
    {"src/ui/items/backpack/BackpackStock.cpp", "kNoCurios"},
    {"src/ui/challenge/Sweep.cpp", "kUncounted"},
    {"src/ui/shop/mall/GoldMallShop.cpp", "kLastListedSpecial"},
};

/// The excuse of a number on a line, if any.
const Excused* excuse(std::string_view file, std::string_view line) {
    const auto found = std::ranges::find_if(kExcused, [&](const Excused& excused) {
        return excused.file == file && code_text::holdsWord(line, excused.name);
    });
    return found == std::end(kExcused) ? nullptr : found;
}

// The ranges of gold ids are written once, in the game's header, for the game's screens, the baker and the service: a
// bound written again anywhere else, which may come to differ from the header's, as the frames began at 220001 in the
// service and at 220000 in the game, turns this red. A screen whose rule takes a bound of its own writes it by the
// header's and says why.
TEST(GoldId, TheRangesAreWrittenOnceForTheGameTheBakerAndTheService) {
    const std::set<long long> kBounds = bounds();
    const code_text::Regex number(R"(\b\d[\d']*\b)");
    std::vector<std::string> found;
    std::set<const Excused*> used;
    size_t read = 0;
    for (const char* folder : {"src", "tools"})
        for (const auto& [relative, text] : code_text::sourcesIn(folder)) {
            const std::string file = std::string(folder) + "/" + relative;
            if (file == "src/data/codes/GoldId.h") continue;
            ++read;
            const std::string code = code_text::codeOf(text);
            for (code_text::RegexIterator literal(code.begin(), code.end(), number), end; literal != end; ++literal) {
                std::string digits = literal->str();
                std::erase(digits, '\'');
                if (digits.size() > 18 || !kBounds.contains(std::stoll(digits))) continue;
                const size_t at = literal->position(), start = code.rfind('\n', at) + 1;
                if (const Excused* excused =
                        excuse(file, std::string_view(code).substr(start, code.find('\n', at) - start))) {
                    used.insert(excused);
                    continue;
                }
                found.push_back(fmt::format("{}:{}: {}", file, code_text::lineOf(code, at), literal->str()));
            }
        }
    EXPECT_THAT(found, testing::IsEmpty()) << "use the ranges of src/data/codes/GoldId.h";
    for (const Excused& excused : kExcused)
        EXPECT_TRUE(used.contains(&excused))
            << excused.file << " no longer writes " << excused.name << ": drop its excuse";
    EXPECT_GT(read, 1000u);
}

}  // namespace
