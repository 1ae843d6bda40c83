/*
 * Drives the running game and checks what comes out of it: sounds and music, a test payment, the
 * web address filter and the graying of nodes. The game tests change shared state, such as
 * settings, the account token and the pending order, then read the effect back from the audio
 * layer, the payment observer or the service's store. The address and gray checks are plain tests
 * that start no game.
 */
#include <gmock/gmock.h>

#include "app/JavaBridge.h"
#include "app/ScreenResponse.h"
#include "app/Sounds.h"
#include "app/SpriteGray.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "net/HttpManager.h"
#include "net/StatConfig.h"
#include "platform/engine/audio/Audio.h"
#include "platform/engine/scene/Node.h"
#include "platform/host/Host.h"
#include "service/Service.h"
#include "state/History.h"
#include "support/RowsForTests.h"
#include "support/RunningGame.h"

namespace {

using engine::Audio;
using testing::HasSubstr;
using Platform = support::RunningGame;

TEST_F(Platform, SoundsFindTheirFilesAndObeyTheSettings) {
    modConst->NEW_PLAY_SOUNDS = 0;
    playSound(105);
    EXPECT_THAT(Audio::lastEffect(), HasSubstr("Sounds/Se_m_05."));
    playSound(19);
    Audio::stopAllEffects();
    playSound(19);
    EXPECT_EQ(Audio::lastEffect(), "");

    EXPECT_TRUE(ChessPlayMp3(7));
    EXPECT_THAT(Audio::currentMusic(), HasSubstr("Musics/07-AudioTrack 07.mp3"));
    // Going to the background silences the music but keeps it: coming back resumes it with no new
    // ChessPlayMp3 call.
    runtime().enterBackground();
    EXPECT_FALSE(Audio::isMusicPlaying());
    runtime().enterForeground();
    EXPECT_TRUE(Audio::isMusicPlaying());

    // Clears all flags at once. The last effect is already empty from the check above, so a click
    // that did sound would show. Track 3 is now refused, while the title music still starts.
    history->setting_flag.fill(0);
    playClickSound();
    EXPECT_EQ(Audio::lastEffect(), "");
    EXPECT_FALSE(ChessPlayMp3(3));
    EXPECT_TRUE(ChessPlayMp3(kTitleMusic));
    EXPECT_THAT(Audio::currentMusic(), HasSubstr("title"));
}

// The test channel stands in for the phone's payment sheet: it asks what is bought at what price, OK pays and Cancel
// pays nothing.
TEST_F(Platform, TheDesktopsTestPaymentAsksAndSaysThatItMovesNoMoney) {
    struct Case {
        // The button to tap, which also ends the order's id, as in "order-Button_qd".
        const char* answer;
        bool paid;
    };
    // The service hears of a payment before the game takes it as made: the orders are the service's own.
    constexpr const char* kToken = "a-buyer";
    service().withStore(
        [](service::Store& store) { service::RowsForTests(store).accounts()[kToken] = service::Json::object(); });
    HttpManager::getInstance()->setToken(kToken);
    qvData->playerToken = kToken;
    for (const Case& c : {Case{"Button_qd", true}, Case{"Button_qx", false}}) {
        std::vector<ScreenResponse> heard;
        chess().getStatConfig()->observer = [&](ScreenResponse& response) {
            if (response.isTypePay()) heard.push_back(response);
        };
        // A new order each time: the channel's word on an order is taken once.
        chess().pendingPayId = std::string("order-") + c.answer;
        // The order is stored unpaid before the payment starts, so a later true comes from the OK
        // answer. Its price of 600 is the 6.00 of the call below in hundredths.
        service().withStore([&](service::Store& store) {
            store.order(kToken, chess().pendingPayId) = {
                {"price", 600}, {"paid", false}, {"opened", 0}, {"goldID", 1001}, {"chargeID", "charge1"}};
        });
        payStartAlipay("account", "order", "Gold x60", "Gold", "6.00");
        step(6);
        EXPECT_TRUE(heard.empty()) << "nothing is paid before the player answers";
        play("expect text \"Buy Gold x60 for 6 yuan?\"\nexpect text \"no money moves\"");
        play(std::string("tap ") + c.answer);
        step(6);
        // The observer refers to heard, which ends with this round, so it is dropped before the
        // ASSERT below can leave the test.
        chess().getStatConfig()->observer = {};
        ASSERT_EQ(heard.size(), 1u) << c.answer;
        EXPECT_EQ(heard[0].isSuccess, c.paid) << c.answer;
        EXPECT_EQ(heard[0].tag, chess().pendingPayId);
        service().withStore([&](service::Store& store) {
            const auto order = store.findOrder(kToken, chess().pendingPayId);
            // A failure here leaves only the lambda, which is enough to guard the dereference that
            // follows.
            ASSERT_TRUE(order);
            EXPECT_EQ(order->value("paid", false), c.paid) << c.answer;
        });
        if (c.paid) {
            EXPECT_THAT(heard[0].content, HasSubstr("no money"));
        }
    }
}

TEST(Browser, TakesOnlyWebAddresses) {
    EXPECT_TRUE(host::isWebAddress("https://example.com/a?b=$(c)"));
    for (const char* url : {"file:///etc/passwd", "--help", "javascript:x", "http://a b", "http://a\n", ""}) {
        EXPECT_FALSE(host::isWebAddress(url)) << url;
    }
}

TEST(Gray, SparesTheSkippedSubtree) {
    engine::Node *root = engine::Node::create(), *nodes[4];
    // Nodes 0 and 1 hang from the root, node 2 under 0 and node 3 under 1. The odd ones are thus
    // the branch that turns gray, the even ones the branch that is spared.
    for (int i = 0; i < 4; ++i) (i < 2 ? root : nodes[i - 2])->addChild(nodes[i] = engine::Node::create());
    addSpriteGrayAndChild(root, 0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(nodes[i]->getShaderProgram() != nullptr, i % 2 == 1) << i;
    removeSpriteGrayAndChild(root);
    EXPECT_EQ(nodes[3]->getShaderProgram(), nullptr);
}

}  // namespace
