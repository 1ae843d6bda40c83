#include <fmt/format.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <ostream>
#include <regex>
#include <string>

#include "service/Service.h"
#include "support/GameProcess.h"
#include "support/Paths.h"
#include "support/Roads.h"
#include "support/RunningGame.h"
#include "support/SavedGrants.h"
#include "support/ServiceHolds.h"
#include "support/VirtualDisplay.h"
#include "support/WaitUntil.h"

// A real mouse's double click on a Buy of the mall, in a real window, two clicks 40 ms apart while the purchase's
// answer is still on its way, is one intent: the service makes one purchase, and the purse and the bag that the game
// then saves hold that one purchase, as the service's own records count it.

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kWidth = 1350, kHeight = 600;

/// A Buy of the package mall and what one purchase of it takes and gives.
struct Door {
    const char* name;
    const char* variant;
    const char* path;
    /// From the opened mall to the goods' pane, whose Buy is clicked.
    const char* reach;
    int goldId;
    int price;
    int pieces;
};

const Door kDoors[] = {
    {"ModernMall", "modern", "/buyCurrencyShop", "tap text \"Healing Herb\"", 21, 10, 5},
    {"ModernBargain", "modern", "/buydiscountitem", "tap btn_teHuiShangCheng\nwait 30\ntap text \"Elixir\"", 22, 12, 1},
    {"NewestMall", "newest", "/buyCurrencyShop", "tap text \"Healing Herb\"", 21, 10, 5},
    {"NewestBargain", "newest", "/buydiscountitem", "tap btn_teHuiShangCheng\nwait 30\ntap text \"Elixir\"", 22, 12, 1},
};

void PrintTo(const Door& door, std::ostream* out) {
    *out << door.name;
}

class DoubleClickInAWindow : public support::RunningGame, public testing::WithParamInterface<Door> {
protected:
    DoubleClickInAWindow() : RunningGame(Setup{.variant = GetParam().variant}) {}

    /// Waits until `done` holds or the game has ended, however long the windowed game takes on a loaded machine;
    /// whether it holds. A step that never comes while the game runs on is ended by the test's time-out.
    template <class Done>
    static bool awaited(support::StartedGame& game, Done done) {
        support::waitUntil([&] { return done() || !game.running(); }, 20ms);
        return done();
    }
};

TEST_P(DoubleClickInAWindow, BuysOnce) {
    const Door& door = GetParam();
    reachTheStoryMenu();
    play("wait-for btn_baoCun\nwait 30\n" + support::steps("save-slot-one.play") + "\nwait 30");
    const int pieces = support::piecesHeld();
    const int64_t gold = support::serviceGold(service());
    ASSERT_GE(gold, 2 * door.price) << "gold for two purchases";
    const support::TempDir next;
    fs::copy(data.path(), next.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);

    // The answer waits until the game has dealt with the second click, which it then either sent, or kept back as the
    // purchase that is still out, and the test lets it go: on a busy machine as on a quiet one, the second click comes
    // while the first is out. The wait is past any run, so that only the test ends it.
    service().setSlowAnswersWait(24h);
    service().setFault(door.path, service::Service::Fault::Slow);
    const size_t sentBefore = service().received(door.path).size();

    const support::VirtualDisplay display(kWidth, kHeight);
    ASSERT_FALSE(display.name().empty()) << "the virtual display started";
    support::StartedGame game(door.variant, next.path(),
                              fmt::format(R"({}
                                  wait 60
                                  tap btn_shangCheng
                                  wait-for view_shangChengUI
                                  wait 30
                                  {}
                                  wait 20
                                  where btn_gouMai
                                  wait-for text "Bought."
                                  wait 60
                                  tap btn_fanHui
                                  wait-for not view_shangChengUI
                                  wait 30
                                  expect gold {}
                                  {}
                                  wait 30)",
                                          support::steps("load-slot-one.play"), door.reach, gold - door.price,
                                          support::steps("save-slot-one.play")),
                              service().address(), {.display = display.name(), .width = kWidth, .height = kHeight});
    const std::regex where(R"(btn_gouMai at (\d+) (\d+))");
    std::smatch place;
    std::string output;
    ASSERT_TRUE(awaited(game,
                        [&] {
                            output = game.output();
                            return std::regex_search(output, place, where);
                        }))
        << "the mall showed its Buy\n"
        << game.output();
    ASSERT_TRUE(display.click(std::stoi(place[1]), std::stoi(place[2]), 2, 40)) << "a double click on the window";
    const bool dealtWith = awaited(game, [&] {
        return service().received(door.path).size() >= sentBefore + 2 ||
               game.output().find("the same purchase is still out") != std::string::npos;
    });
    service().sendSlowAnswersNow();
    service().setFault(door.path, service::Service::Fault::None);
    EXPECT_TRUE(dealtWith) << "the game dealt with the second click";
    // The game that it shows holds the purse that the service holds.
    const support::GameRun run = game.wait();
    EXPECT_TRUE(run.passed) << run.output;

    EXPECT_EQ(service().received(door.path).size(), sentBefore + 1) << "purchases sent";
    const int64_t spent = gold - support::serviceGold(service());
    EXPECT_EQ(spent, door.price) << "the service charged one purchase";
    EXPECT_EQ(support::piecesInSlotOne(next.path(), data.path()), pieces + door.pieces) << "the bag, saved";
}

INSTANTIATE_TEST_SUITE_P(Doors, DoubleClickInAWindow, testing::ValuesIn(kDoors),
                         [](const testing::TestParamInfo<Door>& info) { return std::string(info.param.name); });

}  // namespace
