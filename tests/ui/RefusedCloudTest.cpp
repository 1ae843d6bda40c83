#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <utility>

#include "app/Localization.h"
#include "data/FunctionConst.h"
#include "state/History.h"
#include "support/Paths.h"
#include "support/RunningGame.h"

namespace {

constexpr const char* kNotKept = "This game keeps no cloud saves here.";
constexpr int kSavedMoney = 4321, kLaterMoney = 7;
const std::string kNewGame = "include " + (support::sourceDir() / "tests/play/steps/new-game.play").string();
const std::string kRead = "include " + (support::sourceDir() / "tests/play/steps/read.play").string();

/// How a variant's player opens the slots: from the title, once it shows, and from the camp to save and to load; the
/// slot that he taps, what he taps to agree, whether he hears of the cloud there, and the button of the cloud's own
/// copy, which asks the permission again.
struct Slots {
    const char* variant;
    const char* title;
    const char* titleLoad;
    const char* opened;
    const char* campSave;
    const char* campLoad;
    const char* slot;
    const char* agree;
    const char* close;
    bool told;
    const char* cloud;
};

void PrintTo(const Slots& slots, std::ostream* out) {
    *out << slots.variant;
}

constexpr Slots kVariants[] = {
    {"classic", "Button_dqjd", "tap Button_dqjd", "img_zb", "tap Button_bc", "tap Button_dq", "text No.2", "text OK",
     "key back", true, "btnCloudFile"},
    {"oldest", "screen LogoScreen", "tap-control 10", "img_zb", "tap Button_bc", "tap Button_dq", "text No.2",
     "text OK", "key back", true, "btnCloudFile"},
    {"modern", "btn_loadFile", "tap btn_loadFile", "list_items", "tap btn_baoCun", "tap btn_duQu",
     "list_items text NO.2", "view_erJi/btn_queDing", "tap btn_close", false, "btn_cloud"},
};

class RefusedCloud : public support::RunningGame,
                     public testing::WithParamInterface<std::tuple<Slots, std::pair<int, int>>> {
protected:
    RefusedCloud()
        : RunningGame(Setup{.variant = slots().variant,
                            .width = std::get<1>(GetParam()).first,
                            .height = std::get<1>(GetParam()).second,
                            .launch = false}) {}
    static const Slots& slots() { return std::get<0>(GetParam()); }

    /// Opens the slots by the button, and the player hears that the cloud keeps no copies of them, where the variant
    /// asks the cloud.
    void open(const char* tap) {
        play(std::string(tap) + "\nwait-for " + slots().opened + "\nwait 20");
        if (slots().told) play(std::string("expect text \"") + kNotKept + "\"");
        play("expect not text \"" + LL("meiyouwangluo") + "\"");
    }
    void choose() {
        play(std::string("tap ") + slots().slot + "\nwait 40\nif \"" + slots().agree + "\" tap " + slots().agree +
             "\nwait-for not " + slots().opened + "\nwait 30");
    }
};

// A service that keeps no saves of the game, as of one whose package name it does not serve, refuses the cloud's
// permission: by the title's Load and the camp's Save and Load the player still has the slots of this device, which
// save and load as without a network, and where the variant asks for the permission he hears in the service's words
// that the cloud keeps no copies.
TEST_P(RefusedCloud, TheSlotsOfThisDeviceSaveAndLoadAndThePlayerHearsWhy) {
    start();
    // The service keeps the saves of the baked game and of the modules of its hall, and of no game of another name.
    ASSERT_NE(funConst, nullptr);
    funConst->PackageName += ".elsewhere";
    launch();
    play(std::string("wait-for ") + slots().title + "\nif \"login_notice\" tap n18\nwait 60");
    open(slots().titleLoad);
    shot(std::string("refused-title-") + slots().variant + "-" + std::to_string(setup.width));
    // The cloud's own copy says the same, once, and the slots stay.
    play(std::string("wait 150\ntap ") + slots().cloud + "\nwait 20\nexpect text \"" + kNotKept +
         "\"\nexpect not text \"" + LL("该功能暂时无法使用") + "\"\nexpect " + slots().opened + "\nwait 150");
    play(std::string(slots().close) + "\nwait-for not " + slots().opened + "\nwait 30");

    const bool classic = std::string(slots().variant) != "modern";
    play(kNewGame + "\nuntil \"awaits choice\" " + kRead + "\nchoose 1\nuntil \"" +
         (classic ? "awaits menu" : "btn_baoCun") + "\" " + kRead + "\nwait 30");
    history->SetMoney(kSavedMoney);
    open(slots().campSave);
    shot(std::string("refused-save-") + slots().variant + "-" + std::to_string(setup.width));
    choose();
    history->SetMoney(kLaterMoney);
    open(slots().campLoad);
    choose();
    play("wait-for screen RedeScreen\nwait 30");
    EXPECT_EQ(history->GetMoney(), kSavedMoney);
}

INSTANTIATE_TEST_SUITE_P(Variants, RefusedCloud,
                         testing::Combine(testing::ValuesIn(kVariants),
                                          testing::Values(std::pair(1350, 600), std::pair(1024, 768))),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).variant) + "_" +
                                    std::to_string(std::get<1>(info.param).first);
                         });

}  // namespace
