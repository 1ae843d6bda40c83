#include <gtest/gtest.h>

#include <string>

#include "service/Service.h"
#include "support/RunningGame.h"
#include "support/SmallModule.h"
#include "support/StandInAnswers.h"

namespace {

/// A panel of the hall opened by its own button, and Back pressed over it.
struct BackCase {
    const char* name;
    /// A request that finds no service, or null.
    const char* unanswered;
    const char* steps;
};

void PrintTo(const BackCase& c, std::ostream* out) {
    *out << c.name;
}

class HallPanelsBack : public support::RunningGame, public testing::WithParamInterface<BackCase> {
protected:
    /// The module's size is none of what Back does: its package is the small module's.
    HallPanelsBack()
        : RunningGame(
              Setup{.variant = "hall", .launch = false, .resources = support::smallModuleContent("hall").string()}) {}
};

// Back closes the hall's panel on top as its own close or Cancel does, and only that one: the panel beneath, the
// agreement too, stays. The agreement has no close, and Back leaves it for the player's accept.
TEST_P(HallPanelsBack, ClosesThePanelOnTopAsItsClose) {
    start();
    // The module's package made before the panel checks for it, which a busy machine packed past the check's
    // hold of the screen.
    makeModulePackages();
    if (GetParam().unanswered) support::answerWith(service(), GetParam().unanswered, support::Answer::None);
    launch();
    play("wait 10");
    play(GetParam().steps);
    shot("after-back");
    if (GetParam().unanswered) support::answerNormally(service(), GetParam().unanswered);
}

INSTANTIATE_TEST_SUITE_P(
    , HallPanelsBack,
    testing::Values(
        BackCase{"Notice", nullptr,
                 "tap Button_dl\ntap Button_1\nwait 5\nexpect node Text_2 text \"Welcome to the Lantern Hall\"\n"
                 "key back\nwait 10\nexpect not Text_2\ntap Button_1\nwait 5\nexpect Text_2"},
        BackCase{"Detail", nullptr,
                 "tap Button_dl\ntap com.example.lanternmarch/Image\nwait 10\nexpect text \"The Lantern March\"\n"
                 "key back\nwait 10\nexpect not Text_3\ntap Button_1\nwait 5\nexpect Text_2"},
        BackCase{"UpdateTipOverTheDetail", nullptr,
                 "tap Button_dl\ntap com.example.lanternmarch/Image\nwait 10\ntap Button_1\nwait-for text Download\n"
                 "expect text \"The update is\"\nkey back\nwait 5\nexpect not text \"The update is\"\nexpect Text_3\n"
                 "key back\nwait 10\nexpect not Text_3"},
        BackCase{"RealName", nullptr,
                 "tap Button_dl\ntap Button_smrz\nwait 3\nexpect Button_qd\nkey back\nwait 3\nexpect not Button_qd"},
        BackCase{"RetryPanelOverTheAgreement", "/getgamelist",
                 "expect Text_reason\nexpect FileNode_xieyi\nkey back\nwait 10\nexpect not Text_reason\n"
                 "expect FileNode_xieyi\nkey back\nwait 5\nexpect FileNode_xieyi\ntap Button_dl\nwait 5\n"
                 "expect not FileNode_xieyi"}),
    [](const testing::TestParamInfo<BackCase>& info) { return std::string(info.param.name); });

}  // namespace
