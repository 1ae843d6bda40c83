#include <string>

#include "app/Localization.h"
#include "net/StatConfig.h"
#include "pay/SelectPayController.h"
#include "service/Service.h"
#include "state/History.h"
#include "support/RunningGame.h"
#include "ui/common/ComformScreenController.h"
#include "ui/common/WaitingView.h"

namespace {

constexpr int kElixir = 21;
constexpr const char* kAskForTheElixirs = R"(tap btn_chongZhi
    wait-for text "Elixir x5"
    wait 20
    tap text "Elixir x5"
    wait 10
    tap btn_gouMai
    wait-for text "A test payment"
    wait 10)";

class PurchaseUnderWay : public support::RunningGame {
protected:
    PurchaseUnderWay() : RunningGame(Setup{.variant = "modern"}) {}
    static int elixirs() { return history->getConsumeGoodNum(kElixir); }
    /// The payments reported; a cancel is reported too, and is none.
    size_t reports() {
        size_t paid = 0;
        for (const service::Request& report : service().received("/setClentResult"))
            paid += report.field("result") != std::to_string(StatConfig::kPayCancelled);
        return paid;
    }
};

// Another question that opens over the payment's answers it as Back would: the payment ends unpaid, and Buy acts again,
// to one payment.
TEST_F(PurchaseUnderWay, AQuestionOverThePaymentsEndsItAndBuyActsAgain) {
    reachTheStoryMenu();
    const int before = elixirs();
    play(kAskForTheElixirs);
    ASSERT_TRUE(StatConfig::getInstance()->isOrdering());
    bool answered = false;
    ComformScreenController* dialog = ComformScreenController::getInstance();
    dialog->setDeterminMenue(
        "Another question?", [&](ComformScreenController::EventType) { answered = true; },
        ComformScreenController::TWO_BUTTONS);
    dialog->show(true);
    play("wait 5\nexpect text \"Another question?\"\ntap Button_qx\nwait 10");
    EXPECT_TRUE(answered);
    EXPECT_FALSE(StatConfig::getInstance()->isOrdering());
    EXPECT_EQ(elixirs(), before);

    play("wait 120\ntap btn_gouMai\nwait-for text \"A test payment\"\nwait 10\ntap Button_qd\nwait 90");
    EXPECT_EQ(elixirs(), before + 5);
    EXPECT_EQ(reports(), 1u);
}

// While the purchase is under way a second one is refused with a word that says why, and the first goes on.
TEST_F(PurchaseUnderWay, TheWaitShowsAndASecondPurchaseIsToldWhy) {
    reachTheStoryMenu();
    play(kAskForTheElixirs);
    std::string order;
    EXPECT_FALSE(SelectPayController::getInstance()->startPay(order, 1001, "charge1", false,
                                                              SelectPayController::kCataloguePrice));
    // The word waits for the question to close.
    play("tap Button_qd\nwait 2\nexpect text \"A purchase is under way\"\nwait 90");
    EXPECT_EQ(WaitingView::getInstance()->isWaiting(), 0);
    EXPECT_FALSE(StatConfig::getInstance()->isOrdering());
}

}  // namespace
