#include <gtest/gtest.h>

#include <fmt/format.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/widgets/Text.h"
#include "play/Nodes.h"
#include "support/RunningGame.h"

namespace {

/// Files that the game reads as it starts, each of which the one notice names when it is damaged.
const std::vector<std::string> kReadAtStart = {
    "setting_flag.dat",         "custom_name.dat", "banner.dat",       "game_config.dat",
    "exchange_gift.dat",        "account_id.dat",  "pay_record.dat",   "failrecord.info",
    "payments_to_confirm.json", "bbs.json",        "dic_ownhero.json", "fake_phone_num",
};

/// How many of them a case damages, and the size of the screen.
struct Case {
    size_t damaged;
    int width, height;
};

constexpr Case kCases[] = {{2, 1350, 600}, {12, 1350, 600}, {2, 1024, 768}, {12, 1024, 768}};

std::string nameOf(const Case& c) {
    return fmt::format("{}_{}x{}", c.damaged, c.width, c.height);
}

/// The test log names the case as its test's name does, not by its bytes.
void PrintTo(const Case& c, std::ostream* out) {
    *out << nameOf(c);
}

class DamagedFilesNotice : public support::RunningGame, public testing::WithParamInterface<Case> {
protected:
    DamagedFilesNotice()
        : RunningGame(Setup{.width = GetParam().width, .height = GetParam().height, .launch = false}) {}
};

// However many kept files are damaged at once, the notice names each and its box holds every line of it: where the
// dialog's one box shrank its letters to the smallest and still cut off all but the first few files.
TEST_P(DamagedFilesNotice, NamesEveryFileWithinItsBox) {
    const std::vector<std::string> files(kReadAtStart.begin(), kReadAtStart.begin() + GetParam().damaged);
    // The first byte opens the document: none of them is read as a missing file.
    for (const std::string& file : files) data.write(file, "\x01{\"x\":1");
    launch();
    play("wait-for text \"is damaged\"\nwait 30");
    shot(fmt::format("notice-{}-{}x{}", GetParam().damaged, GetParam().width, GetParam().height));

    const auto* notice = dynamic_cast<const widgets::Text*>(play::findNode("view_erJi/view_xinXi/text_xinXi"));
    ASSERT_NE(notice, nullptr);
    for (const std::string& file : files)
        EXPECT_NE(notice->getText().find("The file " + file + " "), std::string::npos) << file;
    EXPECT_LE(notice->getTextSize().height, notice->getHeight()) << "the last lines are cut off";
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedFilesNotice, testing::ValuesIn(kCases),
                         [](const auto& info) { return nameOf(info.param); });

}  // namespace
