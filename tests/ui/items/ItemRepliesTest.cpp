#include <fmt/format.h>

#include <memory>
#include <set>

#include "data/ChessData.h"
#include "endurance/Mutator.h"
#include "play/Step.h"
#include "service/Service.h"
#include "state/History.h"
#include "support/RunningGame.h"
#include "support/SampleWorld.h"
#include "ui/common/ScreenTools.h"
#include "ui/items/Backpack.h"
#include "ui/items/ForgingView.h"

namespace {

using namespace support::sample;

/// The replies of the boxes and the forge, every other one damaged: other types, limits, missing members, or bytes that
/// are no JSON. The screens take what they can read or refuse it, and random inputs on them must neither crash nor
/// hang.
class DamagedItemReplies : public support::RunningGame, public testing::WithParamInterface<uint32_t> {
protected:
    DamagedItemReplies() : RunningGame(Setup{.variant = "modern", .seed = GetParam(), .launch = false}) {}

    /// Plays on where a damaged reply left the screen in another state.
    void tryPlay(const std::string& steps) {
        try {
            play(steps);
        } catch (const play::StepFailure& failure) {
            RecordProperty("stopped", failure.what());
        }
    }
};

TEST_P(DamagedItemReplies, TheBoxesAndTheForgeTakeWhatTheyCanRead) {
    start();
    auto mutate = std::make_shared<endurance::Mutator>(GetParam());
    service().setReplyFilter([mutate](const std::string& path, std::string& body) {
        static const std::set<std::string> kItems{"/getBindBoxInfo", "/openBindBox", "/getOptionalBoxInfo",
                                                  "/openOptionalBox", "/savecomposeinfo"};
        if (!kItems.contains(path) || mutate->below(2) != 0) return;
        const auto json = nlohmann::json::parse(body, nullptr, false);
        body = json.is_discarded() ? mutate->bytes(body) : mutate->json(json).dump();
    });
    launch();
    startNewGame();
    history->setConsumeGoodNum(kIronOre, 30, 0);
    qvData->getPlayerCreditsItemList();
    step(5);

    for (int round = 0; round < 3; ++round) {
        Backpack::getInstance()->show(true);
        step(2);
        tryPlay("tap btn_zhenBao\nwait 5");
        for (const int box : {400001, 430001})
            tryPlay(fmt::format("if \"curio_{0}\" tap curio_{0}\nwait 5\nif \"btn_open\" tap btn_open\nwait 20", box));
        tryPlay(fmt::format("monkey {} {}", endurance::mutationCount(150), GetParam() * 10 + round));
        if (Backpack::current()) Backpack::current()->close();
        ForgingView::getInstance()->show(true);
        step(2);
        tryPlay("tap list_duanZao text \"Tide Jade\"\nwait 5\ntap btn_heCheng\nwait 30");
        tryPlay(fmt::format("monkey {} {}", endurance::mutationCount(150), GetParam() * 10 + round + 5));
        if (ForgingView* forge = singleNodeSlot<ForgingView>()) forge->remove();
        step(5);
    }
    for (const auto& [item, count] : history->getConsumeGoodList()) EXPECT_GE(count, 0) << item;
    for (const auto& [goodsId, count] : qvData->specialItemCounts) EXPECT_GE(count, 0) << goodsId;
}

INSTANTIATE_TEST_SUITE_P(Seeds, DamagedItemReplies, testing::Range(1u, 5u));

}  // namespace
