#include <gmock/gmock.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <string_view>

#include "CodeText.h"
#include "net/KeptList.h"
#include "state/GrantRecords.h"
#include "state/HeldGrants.h"

// The device keeps records of the grants that it has applied, and loses them apart from the saves: a save names the
// grants that it holds, by their kinds, so that a loaded save is never granted what it holds again. This check walks
// src/ for the device's records of applied grants, its kept lists and the settings that name grants had, and holds each
// to a row of `kGrantRecords`: a kind of grant that the saves name, or why they need none. A kind that the saves name
// is noted in the playthrough where its grants are applied.

namespace {

const GrantRecord* rowOf(std::string_view record) {
    const auto row =
        std::ranges::find(kGrantRecords, record, [](const GrantRecord& row) { return std::string_view(row.record); });
    return row == std::end(kGrantRecords) ? nullptr : &*row;
}

/// What a record without its row is told to write.
std::string noRow(std::string_view record) {
    return std::string(record) +
           " has no row: give it one in kGrantRecords of src/state/GrantRecords.h, with the kind of grant under which "
           "a "
           "save names what it holds, or, where it holds no grant, why no save needs to name it";
}

/// The kinds of grant by their names, as `GrantKind` declares them, so that a new kind is known here as it is added.
std::map<std::string, GrantKind, std::less<>> grantKindsDeclared() {
    std::map<std::string, GrantKind, std::less<>> kinds;
    for (const auto& [relative, text] : code_text::sourcesIn("src")) {
        const std::string code = code_text::codeOf(text);
        const size_t declared = code.find("enum class GrantKind");
        if (declared == std::string::npos) continue;
        const size_t open = code.find('{', declared);
        const std::string body = code.substr(open, code_text::closing(code, open) - open);
        const std::regex kind(R"((\w+)\s*=\s*(\d+))");
        for (auto match = std::sregex_iterator(body.begin(), body.end(), kind); match != std::sregex_iterator();
             ++match)
            kinds.emplace((*match)[1].str(), static_cast<GrantKind>(std::stoi((*match)[2].str())));
    }
    return kinds;
}

TEST(HeldGrants, EveryRecordOfAppliedGrantsHasItsKindInTheSaveOrItsReason) {
    for (const KeptListName& list : kKeptLists) EXPECT_TRUE(rowOf(list.file)) << noRow(list.file);

    // A setting's key that names grants had or applied, as "washesHad".
    const std::regex key(
        R"re(constexpr\s+const\s+char\s*\*\s*k\w+\s*=\s*"(\w*(?:[Hh]ad|[Aa]pplied|[Gg]ranted)\w*)")re");
    std::set<std::string> keys;
    for (const auto& [relative, text] : code_text::sourcesIn("src"))
        for (auto match = std::sregex_iterator(text.begin(), text.end(), key); match != std::sregex_iterator(); ++match)
            keys.insert((*match)[1]);
    EXPECT_THAT(keys, testing::Contains("washesHad")) << "the walk finds the settings' records";
    for (const std::string& found : keys) EXPECT_TRUE(rowOf(found)) << noRow(found);

    for (const GrantRecord& row : kGrantRecords)
        EXPECT_NE(row.kind.has_value(), row.whyNotInTheSave != nullptr)
            << row.record << ": a kind that the saves name, or why they need none";
}

TEST(HeldGrants, EveryKindThatTheSavesNameIsNotedWhereItsGrantsAreApplied) {
    std::set<int> noted;
    const std::regex note(R"(held_grants\.add\(\s*GrantKind::(\w+))");
    const auto kinds = grantKindsDeclared();
    ASSERT_TRUE(kinds.contains("Receipt") && kinds.contains("Wash"))
        << "the walk finds the kinds that GrantKind declares";
    for (const auto& [relative, text] : code_text::sourcesIn("src")) {
        const std::string code = code_text::codeOf(text);
        for (auto match = std::sregex_iterator(code.begin(), code.end(), note); match != std::sregex_iterator();
             ++match)
            if (const auto kind = kinds.find((*match)[1].str()); kind != kinds.end())
                noted.insert(static_cast<int>(kind->second));
    }
    for (const GrantRecord& row : kGrantRecords) {
        if (!row.kind) continue;
        EXPECT_TRUE(noted.contains(static_cast<int>(*row.kind)))
            << row.record
            << " is never noted: write held_grants.add(GrantKind::<its kind>, id) where the game applies its grants";
        // Its word that a grant is had goes only for what a save holds, which it hears of as each save is written.
        EXPECT_TRUE(written_grants::heard(*row.kind)) << row.record << " hears of no save";
    }
}

TEST(HeldGrants, APlaythroughHoldsEachGrantOnceAndTheLatestAtMost) {
    HeldGrants held;
    held.add(GrantKind::Receipt, "a");
    held.add(GrantKind::Receipt, "a");
    held.add(GrantKind::Wash, "a");
    held.add(GrantKind::Receipt, "");
    held.add(GrantKind::Receipt, std::string(HeldGrant::kIdBytes + 1, 'x'));
    EXPECT_EQ(held.all().size(), 2u) << "once by kind and id; no empty id, none wider than a save keeps";
    EXPECT_TRUE(held.holds(GrantKind::Wash, "a"));
    EXPECT_FALSE(held.holds(GrantKind::Wash, "b"));

    for (size_t n = 0; n < HeldGrants::kMostKept; ++n) held.add(GrantKind::Receipt, std::to_string(n));
    EXPECT_EQ(held.all().size(), HeldGrants::kMostKept);
    EXPECT_FALSE(held.holds(GrantKind::Receipt, "a")) << "the oldest leaves first";
    EXPECT_TRUE(held.holds(GrantKind::Receipt, std::to_string(HeldGrants::kMostKept - 1)));
}

}  // namespace
