#include <ostream>
#include <string>

#include "app/Chess.h"
#include "graphics/controls/lists/NewListView.h"
#include "scenes/RedeScreen.h"
#include "screens/classic/store/StoreInfoScreen.h"
#include "screens/classic/store/dialogs/SimpleInfoScreen.h"
#include "service/Service.h"
#include "state/History.h"
#include "support/RowsForTests.h"
#include "support/RunningGame.h"

namespace {

/// Every screen that redeems the exchange gift, and how the player reaches it and claims it.
struct Redeemer {
    enum Start { StoryMenu, NewGame, ImmortalShop };
    const char* name;
    const char* variant;
    Start start;
    /// From there to the screen that shows the gift.
    const char* reach;
    /// The gift's claim.
    const char* claim;
    /// After the refusal: the claim tried again, where the screen turned it off.
    const char* again;
};

void PrintTo(const Redeemer& redeemer, std::ostream* out) {
    *out << redeemer.name;
}

constexpr int kHerb = 20;
const std::string kHad = "You have had this gift.";

constexpr Redeemer kRedeemers[] = {
    {"RechargeShop", "modern", Redeemer::StoryMenu, "tap btn_chongZhi\nwait-for text \"Traveller's Pack\"\nwait 20",
     "tap text \"Traveller's Pack\"\nwait 10\ntap btn_lingQu", nullptr},
    {"MallViewSecretShop", "tasks", Redeemer::NewGame,
     "until \"awaits choice\" if \"awaits talk\" tap 675 300\nchoose 1\n"
     "until \"awaits menu\" if \"awaits talk\" tap 675 300\nwait 60\nmall-view\nwait 30\n"
     "tap text \"Secret Pouch\"\nwait-for text \"Traveller's Pack\"\nwait 10",
     "tap item_secretGood[0]/btn_lingqu\nwait-for Button_qd\ntap Button_qd",
     "tap item_secretGood[0]/btn_lingqu\nwait-for Button_qd"},
    {"ClassicStore", "classic", Redeemer::ImmortalShop, "", "wait-for screen SimpleInfoScreen", nullptr},
};

class GiftRefusals : public support::RunningGame,
                     public testing::WithParamInterface<std::tuple<Redeemer, std::pair<int, int>>> {
protected:
    GiftRefusals()
        : RunningGame(Setup{.variant = redeemer().variant, .width = size().first, .height = size().second}) {}
    static const Redeemer& redeemer() { return std::get<0>(GetParam()); }
    static std::pair<int, int> size() { return std::get<1>(GetParam()); }
};

// The Traveller's Pack redeemed on another device while this one shows it, its list fetched before: the claim is
// refused with the service's reason, in every screen that redeems it, grants nothing, and a claim that the screen
// turned off can be tried again. A list fetched after leaves the gift out.
TEST_P(GiftRefusals, AGiftHadOnAnotherDeviceIsRefusedInTheServicesWords) {
    if (redeemer().start == Redeemer::StoryMenu)
        reachTheStoryMenu();
    else
        startNewGame();
    if (redeemer().start == Redeemer::NewGame) chess().open<RedeScreen>();
    StoreInfoScreen* store = redeemer().start == Redeemer::ImmortalShop
                                 ? chess().open<StoreInfoScreen>(StoreInfoScreen::kImmortalTab, false)
                                 : nullptr;
    step(40);
    play(redeemer().reach);
    service().withStore([](service::Store& store) {
        for (auto& [token, account] : service::RowsForTests(store).accounts().items()) account["usedGifts"]["1"] = 1;
    });
    const int herbs = history->getConsumeGoodNum(kHerb);
    // The gift is the immortal shop's first row, its claim at the row's right.
    if (store) tapAt(store->currentList()->rect.x + 490, store->currentList()->rect.y + 50);
    play(redeemer().claim);
    // The older store draws its word by hand.
    if (store) {
        const auto* word = dynamic_cast<SimpleInfoScreen*>(chess().getCurScreen());
        ASSERT_TRUE(word);
        EXPECT_EQ(word->getText(), kHad);
    } else {
        play("wait-for text \"" + kHad + "\"\nwait 20\nexpect not text \"failed\"");
    }
    shot(std::string("gift-refused-") + redeemer().name + "-" + std::to_string(size().first));
    EXPECT_EQ(history->getConsumeGoodNum(kHerb), herbs) << "the refusal grants nothing";
    if (redeemer().again) play(std::string("wait 120\n") + redeemer().again);
}

INSTANTIATE_TEST_SUITE_P(Screens, GiftRefusals,
                         testing::Combine(testing::ValuesIn(kRedeemers),
                                          testing::Values(std::pair(1350, 600), std::pair(1024, 768))),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::to_string(std::get<1>(info.param).first);
                         });

}  // namespace
