#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app/Localization.h"
#include "service/Service.h"
#include "state/History.h"
#include "support/RunningGame.h"

namespace {

constexpr const char* kNotKept = "This game keeps no cloud saves here.";
constexpr int kSavedMoney = 4321, kLaterMoney = 7;

/// How a variant's player opens the slots: from the title, and from the camp to save and to load; the slot that he
/// taps, and what he taps to agree.
struct Slots {
    const char* variant;
    const char* titleLoad;
    const char* opened;
    const char* campSave;
    const char* campLoad;
    const char* slot;
    const char* agree;
    const char* close;
};

void PrintTo(const Slots& slots, std::ostream* out) {
    *out << slots.variant;
}

constexpr Slots kVariants[] = {
    {"classic", "Button_dqjd", "img_zb", "Button_bc", "Button_dq", "text No.2", "text OK", "key back"},
    {"modern", "btn_loadFile", "list_items", "btn_baoCun", "btn_duQu", "list_items text NO.2", "view_erJi/btn_queDing",
     "tap btn_close"},
};

class RefusedCloud : public support::RunningGame, public testing::WithParamInterface<Slots> {
protected:
    RefusedCloud() : RunningGame(Setup{.variant = GetParam().variant, .launch = false}) {}

    /// Opens the slots by the button, and the player hears that the cloud keeps no copies of them, where the variant
    /// asks the cloud.
    void open(const char* button, bool told) {
        play(std::string("tap ") + button + "\nwait-for " + GetParam().opened + "\nwait 20");
        if (told) play(std::string("expect text \"") + kNotKept + "\"");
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
    const bool classic = std::string(GetParam().variant) == "classic";
    play(std::string("wait-for ") + GetParam().titleLoad + "\nif \"login_notice\" tap n18\nwait 60");
    open(GetParam().titleLoad, classic);
    shot(std::string("refused-title-") + GetParam().variant);
    play(std::string(GetParam().close) + "\nwait-for not " + GetParam().opened + "\nwait 30");

    reachTheStoryMenu();
    history->SetMoney(kSavedMoney);
    open(GetParam().campSave, classic);
    shot(std::string("refused-save-") + GetParam().variant);
    choose();
    history->SetMoney(kLaterMoney);
    open(GetParam().campLoad, classic);
    choose();
    play("wait-for screen RedeScreen\nwait 30");
    EXPECT_EQ(history->GetMoney(), kSavedMoney);
}

INSTANTIATE_TEST_SUITE_P(Variants, RefusedCloud, testing::ValuesIn(kVariants),
                         [](const auto& info) { return std::string(info.param.variant); });

}  // namespace
