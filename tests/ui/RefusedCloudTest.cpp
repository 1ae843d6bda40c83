#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app/Localization.h"
#include "service/Service.h"
#include "state/History.h"
#include "support/Paths.h"
#include "support/RunningGame.h"

namespace {

constexpr const char* kNotKept = "This game keeps no cloud saves here.";
constexpr int kSavedMoney = 4321, kLaterMoney = 7;
const std::string kNewGame = "include " + (support::sourceDir() / "tests/play/steps/new-game.play").string();
const std::string kRead = "include " + (support::sourceDir() / "tests/play/steps/read.play").string();

/// How a variant's player opens the slots: from the title, once it shows, and from the camp to save and to load; the
/// slot that he taps, what he taps to agree, and whether he hears of the cloud there.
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
};

void PrintTo(const Slots& slots, std::ostream* out) {
    *out << slots.variant;
}

constexpr Slots kVariants[] = {
    {"classic", "Button_dqjd", "tap Button_dqjd", "img_zb", "tap Button_bc", "tap Button_dq", "text No.2", "text OK",
     "key back", true},
    {"oldest", "screen LogoScreen", "tap-control 10", "img_zb", "tap Button_bc", "tap Button_dq", "text No.2",
     "text OK", "key back", true},
    {"modern", "btn_loadFile", "tap btn_loadFile", "list_items", "tap btn_baoCun", "tap btn_duQu",
     "list_items text NO.2", "view_erJi/btn_queDing", "tap btn_close", false},
};

class RefusedCloud : public support::RunningGame, public testing::WithParamInterface<Slots> {
protected:
    RefusedCloud() : RunningGame(Setup{.variant = GetParam().variant, .launch = false}) {}

    /// Opens the slots by the button, and the player hears that the cloud keeps no copies of them, where the variant
    /// asks the cloud.
    void open(const char* tap) {
        play(std::string(tap) + "\nwait-for " + GetParam().opened + "\nwait 20");
        if (GetParam().told) play(std::string("expect text \"") + kNotKept + "\"");
        play("expect not text \"" + LL("meiyouwangluo") + "\"");
    }
    void choose() {
        play(std::string("tap ") + GetParam().slot + "\nwait 40\nif \"" + GetParam().agree + "\" tap " +
             GetParam().agree + "\nwait-for not " + GetParam().opened + "\nwait 30");
    }
};

// A service that keeps no saves of the game refuses the cloud's permission: by the title's Load and the camp's Save and
// Load the player still has the slots of this device, which save and load as without a network, and where the variant
// asks for the permission he hears in the service's words that the cloud keeps no copies.
TEST_P(RefusedCloud, TheSlotsOfThisDeviceSaveAndLoadAndThePlayerHearsWhy) {
    start();
    service().setHandler("/cloudsave/getpermission", [](service::Call&) {
        service::Reply refusal(nlohmann::json(nullptr));
        refusal.body = std::string(R"({"code": -1, "message": ")") + kNotKept + "\"}";
        return refusal;
    });
    launch();
    play(std::string("wait-for ") + GetParam().title + "\nif \"login_notice\" tap n18\nwait 60");
    open(GetParam().titleLoad);
    shot(std::string("refused-title-") + GetParam().variant);
    play(std::string(GetParam().close) + "\nwait-for not " + GetParam().opened + "\nwait 30");

    const bool classic = std::string(GetParam().variant) != "modern";
    play(kNewGame + "\nuntil \"awaits choice\" " + kRead + "\nchoose 1\nuntil \"" +
         (classic ? "awaits menu" : "btn_baoCun") + "\" " + kRead + "\nwait 30");
    history->SetMoney(kSavedMoney);
    open(GetParam().campSave);
    shot(std::string("refused-save-") + GetParam().variant);
    choose();
    history->SetMoney(kLaterMoney);
    open(GetParam().campLoad);
    choose();
    play("wait-for screen RedeScreen\nwait 30");
    EXPECT_EQ(history->GetMoney(), kSavedMoney);
}

INSTANTIATE_TEST_SUITE_P(Variants, RefusedCloud, testing::ValuesIn(kVariants),
                         [](const auto& info) { return std::string(info.param.variant); });

}  // namespace
