#include <string>
#include <utility>

#include "app/Localization.h"
#include "service/Service.h"
#include "state/History.h"
#include "support/RunningGame.h"

namespace {

using Fault = service::Service::Fault;

/// The item row of the elixirs that the recharge shop sells five at a time.
constexpr int kElixir = 21;

class UnrecordedOrder : public support::RunningGame {
protected:
    UnrecordedOrder() : RunningGame(Setup{.variant = "modern"}) {}

    /// From the story's menu to the recharge shop's elixirs, chosen and waiting for Buy.
    void chooseTheElixirs() {
        reachTheStoryMenu();
        play(R"(tap btn_chongZhi
                wait-for text "Elixir x5"
                wait 20
                tap text "Elixir x5"
                wait 10)");
    }
};

// An order that the service does not record opens no payment: the player hears why nothing happens, as a spinner
// that goes without a word would leave him tapping Buy again and again, and the next Buy, once the service records
// orders again, pays.
TEST_F(UnrecordedOrder, SaysWhyNoPaymentOpensAndTheNextBuyPays) {
    chooseTheElixirs();
    const int before = history->getConsumeGoodNum(kElixir);
    // A refusal says the service's own reason, and an answer that is not the service's the network's words.
    for (const auto& [fault, said] : {std::pair{Fault::ServerError, std::string("failing on request")},
                                      std::pair{Fault::Garbage, LL("wangluocuowu")}}) {
        service().setFault("/recordpayinfo2017", fault);
        play("tap btn_gouMai\nwait-for text \"" + said + "\"");
        play("wait 20\nexpect not text \"A test payment\"");
        shot("unrecorded-order");
        EXPECT_EQ(history->getConsumeGoodNum(kElixir), before);
        play("wait 200");
    }
    service().setFault("/recordpayinfo2017", Fault::None);
    play(R"(tap btn_gouMai
            wait-for text "A test payment"
            wait 10
            tap Button_qd
            wait 60)");
    EXPECT_EQ(history->getConsumeGoodNum(kElixir), before + 5);
}

// The service goes away while the order is being recorded: the player reads once that the network is needed, not a
// network error beside it, and no payment opens.
TEST_F(UnrecordedOrder, AnOrderThatFindsNoServiceSaysOnlyThatTheNetworkIsNeeded) {
    chooseTheElixirs();
    service().setFault("/recordpayinfo2017", Fault::Stall);
    play("tap btn_gouMai\nwait-for text \"This needs the network\"\nwait 30");
    play("expect not text \"Network error\"\nexpect not text \"A test payment\"");
}

}  // namespace
