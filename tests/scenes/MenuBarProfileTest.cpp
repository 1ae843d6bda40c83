#include <ostream>
#include <string>

#include "StoryGame.h"
#include "data/ChessData.h"
#include "screens/classic/menu/MenuBarController_yv.h"
#include "service/Service.h"
#include "service/Store.h"
#include "support/RowsForTests.h"
#include "support/StandInAnswers.h"

namespace {

using support::Answer;
using State = RedeScreen::State;

/// The player's account in the local service goes by this name, which the bar's profile brings.
constexpr const char* kName = "Ada";

/// A variant of the menus, and what comes back to the profile that the story's bar asks for as it is first made.
struct ProfileCase {
    const char* variant;
    Answer answer;
};

std::string nameOf(const ProfileCase& c) {
    return std::string(c.variant) + "_" + support::nameOf(c.answer);
}

/// The test log names the case as its test's name does, not by its bytes.
void PrintTo(const ProfileCase& c, std::ostream* out) {
    *out << nameOf(c);
}

class BarWhileTheProfileIsOut : public StoryGame, public testing::WithParamInterface<ProfileCase> {
protected:
    BarWhileTheProfileIsOut() : StoryGame(GetParam().variant) {}

    /// The button of the bar that opens the choice of the party, in the older menus and in the newer.
    static std::string partyButton() { return modConst->OLD_UI ? "Button_cb" : "btn_zhuXianJuQing"; }

    /// A free walk begun with the camp's first list, which offers the menu: its bar shows at once, and is made then.
    RedeScreen& walkWhileTheProfileIsOut() {
        service().withStore([](service::Store& store) {
            service::RowsForTests(store).accounts()[qvData->playerToken]["name"] = kName;
        });
        support::answerWith(service(), "/getprofile", GetParam().answer);
        RedeScreen& hub = openStory(kCampWalk);
        EXPECT_TRUE(stepUntil([&] {
            return hub.state == State::Free && hub.countdown != 0 &&
                   MenuBarController_yv::getInstance()->viewIsVisible();
        }));
        return hub;
    }

    void TearDown() override {
        support::answerNormally(service(), "/getprofile");
        StoryGame::TearDown();
    }
};

using FirstTapWhileTheProfileIsOut = BarWhileTheProfileIsOut;

// The profile that the bar asks for as it is first made is no action of the player's: it holds none of his taps, so
// his first tap on the ground walks at once, and the bar's button opens the party.
TEST_P(FirstTapWhileTheProfileIsOut, Walks) {
    RedeScreen& hub = walkWhileTheProfileIsOut();
    const DPoint goal = RedeScreen::cellAt(560, 240);
    tapAt(560, 240);
    ASSERT_TRUE(stepUntil([&] { return hub.freeMovingActors.empty(); }));
    const HistoryActor& aren = general(support::sample::kAren);
    EXPECT_EQ(DPoint(aren.x, aren.y), goal) << "the first tap on the ground walks";
    play("tap " + partyButton() + "\nwait-for Button_chuzhan");
}

// Whether the service answers the profile late or never, the bar opens the party once the answer is in or given up; a
// late answer fills the plate's name, and none leaves it as it was.
TEST_P(BarWhileTheProfileIsOut, FillsTheNameWhenTheAnswerComes) {
    walkWhileTheProfileIsOut();
    play("wait 60");
    play("tap " + partyButton() + "\nwait-for Button_chuzhan");
    EXPECT_EQ(gamePlayerName, GetParam().answer == Answer::Late ? kName : "") << "the name that the profile brought";
    shot("party-after-the-profile");
}

constexpr ProfileCase kEveryVariant[] = {
    {"classic", Answer::TimeOut}, {"oldest", Answer::TimeOut}, {"modern", Answer::TimeOut}, {"newest", Answer::TimeOut},
    {"classic", Answer::Late},    {"oldest", Answer::Late},    {"modern", Answer::Late},    {"newest", Answer::Late},
};

INSTANTIATE_TEST_SUITE_P(Table, BarWhileTheProfileIsOut, testing::ValuesIn(kEveryVariant),
                         [](const auto& info) { return nameOf(info.param); });

INSTANTIATE_TEST_SUITE_P(Table, FirstTapWhileTheProfileIsOut, testing::ValuesIn(kEveryVariant),
                         [](const auto& info) { return nameOf(info.param); });

}  // namespace
