#include <gtest/gtest.h>

#include <fmt/format.h>

#include <memory>

#include "../../endurance/Mutator.h"
#include "data/ChessData.h"
#include "net/HttpManager.h"
#include "play/Step.h"
#include "service/Service.h"
#include "state/History.h"
#include "support/RunningGame.h"
#include "ui/account/profile/EMailController.h"
#include "ui/account/profile/GiftCodeController.h"
#include "ui/account/profile/UserDetailController.h"
#include "ui/account/profile/VipView.h"
#include "ui/codex/HistoricalInfoController.h"
#include "ui/codex/IllustratedScoreView.h"
#include "ui/codex/IllustratedView.h"
#include "ui/common/ScreenTools.h"

namespace {

/// Damaged answers of the services, and random taps, on the codex and on every screen of the account.
class DamagedAccountReplies : public support::RunningGame, public testing::WithParamInterface<uint32_t> {
protected:
    DamagedAccountReplies() : RunningGame("modern") {}

    void monkey(int inputs, int round) {
        try {
            play(fmt::format("monkey {} {}", inputs, GetParam() * 10 + round));
        } catch (const play::StepFailure&) {
        }
    }

    template <class Screen>
    void tryPopup(int round) {
        Screen::getInstance()->addParent(mainScene());
        Screen::getInstance()->show(true);
        step(20);
        monkey(150, round);
        if (Screen* left = Screen::current()) left->show(false);
        step(2);
    }
};

TEST_P(DamagedAccountReplies, TheScreensNeitherCrashNorHang) {
    startNewGame();
    logIn("damaged", {{"name", "Ada"}, {"vipLevel", 2}});
    history->army.add(0);
    auto mutate = std::make_shared<endurance::Mutator>(GetParam());
    service().setReplyFilter([mutate](const std::string&, std::string& body) {
        if (mutate->below(2) != 0) return;
        const auto json = nlohmann::json::parse(body, nullptr, false);
        body = json.is_discarded() ? mutate->bytes(body) : mutate->json(json).dump();
    });
    for (int round = 0; round < 2; ++round) {
        IllustratedView::getInstance()->init();
        step(20);
        monkey(250, round);
        IllustratedView::getInstance()->close();
        if (IllustratedScoreView* scores = singleNodeSlot<IllustratedScoreView>()) scores->close();
        tryPopup<UserDetailController>(round);
        tryPopup<EMailController>(round);
        tryPopup<GiftCodeController>(round);
        tryPopup<HistoricalInfoController>(round);
        VipView::getInstance()->init();
        step(20);
        monkey(150, round);
        VipView::getInstance()->close();
        step(2);
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, DamagedAccountReplies, testing::Range(1u, 4u));

}  // namespace
