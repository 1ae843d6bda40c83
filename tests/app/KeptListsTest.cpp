#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "app/Localization.h"
#include "core/CheckedFormat.h"
#include "net/GiftCompletions.h"
#include "net/KeptList.h"
#include "net/OwedReceipts.h"
#include "net/PaymentReports.h"
#include "platform/engine/system/FileUtils.h"
#include "support/RunningGame.h"
#include "ui/activities/MoneyPurchase.h"

namespace {

// A kept list's entries leave only by `letGo`, which the check of lettings go reads: the list has no other door out,
// and no list of none is made to be stored over the file.
struct Probe {
    static constexpr KeptListId kList = KeptListId::Payments;
    int n = 0;
    void fields(auto& f) { f("n", n); }
};
template <class List>
concept OtherDoorsOut = requires(List& list) {
    list.clear();
}
|| requires(List& list) {
    list.pop_back();
}
|| requires(List& list) {
    list.erase(list.begin());
}
|| requires(List& list) {
    list.resize(0);
}
|| std::is_default_constructible_v<List> || std::is_constructible_v<List, std::vector<Probe>>;
static_assert(!OtherDoorsOut<kept_list::Entries<Probe>>, "an entry leaves a kept list by letGo alone");

// Nor does one leave by another way to the file: a list of entries made otherwise, shorter by one, written as the
// list's own writer writes it; a copy of the entries popped and written so; `std::remove_if` over the list's own
// entries, which writes the later ones over those that it drops; or the last entry written over the first. An entry's
// fields change in place.
namespace written_otherwise {
using namespace kept_list;
template <class Shorter>
concept ShorterListWritten = requires(const Shorter& shorter) {
    writeList(nameOf(Probe::kList), toList(shorter));
};
template <class List, class Copy>
concept CopyPoppedAndWritten = requires(const List& list, Copy copy) {
    copy = list.all();
    copy.pop_back();
    writeList(nameOf(Probe::kList), toList(copy));
};
template <class List>
concept RemovedIfOverItsEntries = requires(List& list) {
    *list.begin() = std::move(*list.begin());
};
template <class List>
concept OneWrittenOverAnother = requires(List& list) {
    list[0] = list[list.size() - 1];
};
template <class List>
concept FieldsChange = requires(List& list) {
    list[0].n = 1;
    (*list.begin()).n = 1;
};
}  // namespace written_otherwise
static_assert(!written_otherwise::ShorterListWritten<std::vector<Probe>>,
              "a kept list's file is written by store alone, from the list that load made");
static_assert(!written_otherwise::CopyPoppedAndWritten<kept_list::Entries<Probe>, std::vector<Probe>>,
              "a copy of a kept list's entries, popped, is never written as the list");
static_assert(!written_otherwise::RemovedIfOverItsEntries<kept_list::Entries<Probe>>,
              "no entry of a kept list is removed by std::remove_if over its entries");
static_assert(!written_otherwise::OneWrittenOverAnother<kept_list::Entries<Probe>>,
              "no entry of a kept list is written over another");
static_assert(written_otherwise::FieldsChange<kept_list::Entries<Probe>>, "a kept entry's fields change in place");

/// Of every kept list: two entries as an older game wrote them, without their checks and of no account that logs in
/// here, so that none is sent; the key of the first entry whose value has a byte changed; what marks the second,
/// sound one in the file; and the list's own read, which the game makes as it next needs the list.
struct Sample {
    const char* file;
    const char* olderEntries;
    const char* changedKey;
    const char* soundMark;
    void (*read)();
};

constexpr Sample kSamples[] = {
    {"payments_to_confirm.json",
     R"([{"goldId":1001,"owner":"aaaa","payid":"P1"},{"goldId":1003,"owner":"bbbb","payid":"P2"}])", "goldId",
     R"("P2")", [] { (void)payment_reports::waiting(); }},
    {"owed_receipts.json",
     R"([{"id":"r1","owner":"aaaa","goldId":21,"getNum":0,"units":1},)"
     R"({"id":"r2","owner":"bbbb","goldId":21,"getNum":0,"units":2}])",
     "units", R"("r2")", [] { (void)owed_receipts::waiting(); }},
    {"gift_completions.json", R"([{"giftId":1,"owner":"aaaa"},{"giftId":2,"owner":"bbbb"}])", "giftId", R"("bbbb")",
     [] { (void)gift_completions::waits(1); }},
    {"activity_orders.json", R"([{"buyer":0,"goldId":1001,"orderNo":"A1"},{"buyer":1,"goldId":1003,"orderNo":"A2"}])",
     "goldId", R"("A2")", [] { money_purchase::checkKept(); }},
};

class KeptLists : public support::RunningGame, public testing::WithParamInterface<KeptListName> {
protected:
    KeptLists() : RunningGame(Setup{.variant = "modern", .noService = true, .launch = false}) {}

    static std::string read(const std::string& path) {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), {}};
    }
};

// Every kept list takes an older game's entries, which carry no check, and writes them again with theirs; a byte
// changed later in an entry's value, which leaves the document whole, is then found: the file is named at once with
// the list's words and set aside with its bytes as they were, and the sound entry stays kept.
TEST_P(KeptLists, AByteChangedInAnyEntryIsNamedAndTheSoundEntriesStay) {
    const KeptListName& list = GetParam();
    const auto sample =
        std::ranges::find_if(kSamples, [&](const Sample& s) { return s.file == std::string(list.file); });
    ASSERT_NE(sample, std::end(kSamples)) << "a kept list without its sample here: " << list.file;
    data.write(list.file, sample->olderEntries);
    launch();
    sample->read();
    const std::string path = (data.path() / list.file).string();
    std::string text = read(path);
    EXPECT_NE(text.find("\"check\""), std::string::npos) << "the older entries gained their checks: " << text;
    EXPECT_NE(text.find(sample->soundMark), std::string::npos) << text;

    const size_t value = text.find(fmt::format("\"{}\":", sample->changedKey));
    ASSERT_NE(value, std::string::npos) << text;
    const size_t digit = text.find_first_of("0123456789", value + std::string_view(sample->changedKey).size() + 3);
    text[digit] = text[digit] == '9' ? '8' : static_cast<char>(text[digit] + 1);
    data.write(list.file, text);
    sample->read();
    const std::string told = checkedFormat(LL("device_file_damaged"), list.file, LL(list.damagedWords));
    play("wait-for text \"" + told + "\"\nwait 10");
    shot(std::string("entry-changed-") + list.file);
    EXPECT_EQ(read(path + ".damaged"), text) << "what support can read";
    const std::string left = read(path);
    EXPECT_NE(left.find(sample->soundMark), std::string::npos) << "the sound entry stays kept: " << left;
    EXPECT_EQ(left.find("\"check\""), left.rfind("\"check\"")) << "one entry is left: " << left;
}

INSTANTIATE_TEST_SUITE_P(Every, KeptLists, testing::ValuesIn(kKeptLists), [](const auto& info) {
    std::string name = info.param.file;
    for (char& c : name)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
});

}  // namespace
