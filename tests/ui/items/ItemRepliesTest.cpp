#include <fmt/format.h>

#include <memory>
#include <set>

#include "data/ChessData.h"
#include "endurance/DosedGame.h"
#include "platform/engine/Director.h"
#include "service/Service.h"
#include "state/History.h"
#include "support/RunningGame.h"
#include "support/SampleWorld.h"
#include "ui/common/Popup.h"
#include "ui/common/ScreenTools.h"
#include "ui/items/Backpack.h"
#include "ui/items/ForgingView.h"

namespace {

using namespace support::sample;

/// The replies of the boxes and the forge, every other one damaged: other types, limits, missing members, or bytes that
/// are no JSON. The screens take what they can read or refuse it, random inputs on them lead somewhere, and the ledger
/// then has the service's gold and goods.
class DamagedItemReplies : public endurance::DosedGame, public testing::WithParamInterface<uint32_t> {
protected:
    DamagedItemReplies() : DosedGame(Setup{.variant = "modern", .seed = GetParam(), .launch = false}) {}

    /// The bag, and whatever random inputs left open over it or over the forge: an item's details, a box and its
    /// question or its choice. A player closes them one by one before going on.
    static void closePopups() {
        std::vector<Popup*> open;
        const engine::Node* main = mainScene();
        const engine::Node* running = engine::Director::getInstance()->getRunningScene();
        for (const engine::Node* scene : {main, running == main ? nullptr : running})
            for (engine::Node* child : scene ? scene->getChildren() : std::vector<engine::Node*>{})
                if (auto* popup = dynamic_cast<Popup*>(child)) open.push_back(popup);
        for (Popup* popup : open) popup->close();
    }
};

TEST_P(DamagedItemReplies, TheBoxesAndTheForgeTakeWhatTheyCanRead) {
    start();
    damageReplies(GetParam(), 2, [](const std::string& path) {
        static const std::set<std::string> kItems{"/getBindBoxInfo", "/openBindBox", "/getOptionalBoxInfo",
                                                  "/openOptionalBox", "/savecomposeinfo"};
        return kItems.contains(path);
    });
    launch();
    startNewGame();
    history->setConsumeGoodNum(kIronOre, 30, 0);
    qvData->getPlayerCreditsItemList();
    step(5);

    for (int round = 0; round < 3; ++round) {
        Backpack::getInstance()->show(true);
        step(2);
        bool on = dose("tap btn_zhenBao\nwait 5");
        for (const int box : {400001, 430001})
            on = on && dose(fmt::format("if \"curio_{0}\" tap curio_{0}\nwait 5\nif \"btn_open\" tap btn_open\nwait 20",
                                        box));
        on = on && dose(fmt::format("monkey {} {}", endurance::mutationCount(150), GetParam() * 10 + round));
        closePopups();
        if (!on) break;
        ForgingView::getInstance()->show(true);
        step(2);
        on = dose("tap list_duanZao text \"Tide Jade\"\nwait 5\ntap btn_heCheng\nwait 30") &&
             dose(fmt::format("monkey {} {}", endurance::mutationCount(150), GetParam() * 10 + round + 5));
        if (ForgingView* forge = singleNodeSlot<ForgingView>()) forge->remove();
        closePopups();
        if (!on || !dose("wait 5")) break;
    }
    for (const auto& [item, count] : history->getConsumeGoodList()) EXPECT_GE(count, 0) << item;
    for (const auto& [goodsId, count] : qvData->specialItemCounts) EXPECT_GE(count, 0) << goodsId;
    expectLedgersAgree();
}

INSTANTIATE_TEST_SUITE_P(Seeds, DamagedItemReplies, testing::Range(1u, 7u));

}  // namespace
