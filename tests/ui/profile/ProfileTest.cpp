/*
 * Plays the account screens, which are profile, mail, gift codes and VIP levels, against a service
 * whose store the tests read and change directly. The fixture logs one player in with 500 gold and
 * a paid order, and adds a second account to look up. A test then opens a screen, taps through a
 * script and compares the words shown, the goods in the history, the requests received and the
 * service's rows. Goods must arrive once however often the player asks. A second fixture runs the
 * same screens with no service.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/Settings.h"
#include "data/ChessData.h"
#include "net/HttpManager.h"
#include "net/StatConfig.h"
#include "platform/widgets/Widgets.h"
#include "screens/classic/menu/MenuBarView_yv.h"
#include "service/Service.h"
#include "state/History.h"
#include "support/RowsForTests.h"
#include "support/RunningGame.h"
#include "ui/account/profile/EMailController.h"
#include "ui/account/profile/GiftCodeController.h"
#include "ui/account/profile/UserDetailController.h"
#include "ui/account/profile/VipView.h"
#include "ui/common/ScreenTools.h"

namespace {

// The login token is also the key of the player's account and orders in the service's store.
constexpr const char* kToken = "ada";
constexpr int kHealingHerb = 20, kElixir = 21, kSealOfRank = 24;

class Account : public support::RunningGame {
protected:
    explicit Account(bool noService = false) : RunningGame(Setup{.variant = "modern", .noService = noService}) {}

    // Without a service there is nothing to log in to and no store to fill, so the set-up ends
    // after the new game.
    void SetUp() override {
        RunningGame::SetUp();
        startNewGame();
        if (setup.noService) return;
        logIn(kToken, {{"name", "Ada"}, {"gold", 500}});
        // 6 yuan paid: the first level.
        service().withStore([](service::Store& store) {
            // Prices are in hundredths of a yuan, so 600 is 6 yuan. The order is what makes the
            // player VIP 1 in the tests below.
            store.order(kToken, "paid-6") = {{"price", 600}, {"paid", true}};
        });
        service().withStore([](service::Store& store) {
            service::RowsForTests(store).accounts()["bo"] = {{"name", "Bo"}};
        });
    }

    template <class Screen>
    static void open() {
        Screen::getInstance()->addParent(mainScene());
        Screen::getInstance()->show(true);
    }
    // Zero opens the player's own profile; another number is looked up as a player's id. The
    // number is set before the screen is shown.
    static void openProfile(int player) {
        UserDetailController::getInstance()->addParent(mainScene());
        UserDetailController::getInstance()->setPlayID(player);
        UserDetailController::getInstance()->show(true);
    }
    int herbs() { return history->getConsumeGoodNum(kHealingHerb); }
};

TEST_F(Account, TheProfileShowsTheOwnNameAndAnotherPlayersWithoutReadingTheCacheTooLong) {
    openProfile(0);
    // The id is the player's, by which the rankings name him, as the service keeps it with his account.
    play("wait 10");
    std::string id;
    service().withStore([&](service::Store& store) {
        // The id is dumped as JSON, so the number 7 would read as the bare digit. An account
        // without an id would give the word null and fail the search for the text.
        id = service::RowsForTests(store).peekAccount(kToken)->value("playerID", service::Json()).dump();
    });
    play("expect text Ada\nexpect text \"ID " + id + "\"\nexpect text \"Your profile\"\nexpect text \"VIP 1\"");
    shot("profile-own");
    play("tap Button_close\nwait 10\nexpect not Text_name");

    // The name changes only after the first opening has put the old one in the cache, so the two
    // can be told apart below.
    service().withStore([](service::Store& store) {
        service::RowsForTests(store).accounts()[kToken]["name"] = "Ada Holt";
        service::RowsForTests(store).accounts()["bo"]["playerID"] = 7;
    });
    openProfile(7);
    play("wait 10\nexpect text Bo\nexpect text \"ID 7\"\nexpect text \"Another commander\"\nkey back\nwait 10");
    play("expect not Text_name");

    // Within two minutes the cache answers; after them the service, with the new name.
    openProfile(0);
    // At 60 steps a second 7300 steps are a little over 121 seconds, just past the two minutes for
    // which the cache answers.
    play("wait 10\nexpect text \"Ada\"\nexpect not text \"Ada Holt\"\ntap Button_close\nwait 7300");
    openProfile(0);
    play("wait 10\nexpect text \"Ada Holt\"");

    // No account here is given the id 99, so this shows what the screen says of an unknown player
    // while the service is up.
    openProfile(99);
    play("wait 10\nexpect text \"cannot be reached\"");
}

TEST_F(Account, AMailIsReadOnceAndItsGoodsAreCollectedOnce) {
    const int before = herbs();
    open<EMailController>();
    play(
        "wait 10\nexpect text \"Welcome to the March\"\nexpect text \"News from Tarn Ford\"\nexpect text \"Healing "
        "Herb x5\"");
    shot("mail");
    // Opening the screen selects the first mail, and that alone marks it read. The second, which
    // nobody has tapped yet, must stay at 0.
    service().withStore([](service::Store& store) {
        EXPECT_EQ(service::RowsForTests(store).accounts()[kToken]["mails"][0]["status"], 1) << "selecting it read it";
        EXPECT_EQ(service::RowsForTests(store).accounts()[kToken]["mails"][1]["status"], 0);
    });
    play("tap Button_collect\nwait 10\nexpect text Collected.");
    EXPECT_EQ(herbs(), before + 5);
    // A letter without goods shows no gift beside its empty goods line.
    play(
        "expect Image_gift\ntap text \"News from Tarn Ford\"\nwait 10\nexpect not Image_gift\nexpect not "
        "Button_collect");
    play("tap Button_close\nwait 10");

    // Opened anew, the screen must still show the mail as collected and not offer its goods again.
    open<EMailController>();
    play("wait 10\nexpect text Collected.");
    // The service itself refuses a second collection, whatever the game sends.
    int refused = 0;
    HttpManager::getInstance()->postJson(
        "/getemailgoods", {{"emailID", 1}}, [&](const ServiceReply& reply) { refused = reply.code(); },
        settings::get(settings::kApiHost));
    play("wait 10");
    EXPECT_NE(refused, HttpManager::kOk);
    EXPECT_EQ(herbs(), before + 5);
}

TEST_F(Account, AGiftCodeIsRedeemedOnceAndAnythingElseIsRefusedWithoutGoods) {
    const int elixirs = history->getConsumeGoodNum(kElixir);
    open<GiftCodeController>();
    // Redeem tapped three times redeems once; the later taps are told that the code was used, not that a gift came.
    play(
        "wait 10\ntap TextField_code\ntype LANTERN\nkey enter\ntap Button_redeem\nwait-for text \"The gift is in your "
        "bag.\"");
    play("tap Button_redeem\nwait 3\ntap Button_redeem\nwait 10\nexpect text \"This code was used\"");
    EXPECT_EQ(history->getConsumeGoodNum(kElixir), elixirs + 1);
    // Of the three taps one request reached the service; the other two were answered on the game's
    // side.
    EXPECT_EQ(service().received("/giftcode/redeem").size(), 1u);
    shot("gift-code");
    play("wait 200\ntap Button_redeem\nwait 10\nexpect text \"already used this code\"\nwait 200");

    std::string longText;
    // Twenty times 14 characters make 280, with markup and the signs that separate form fields, to
    // try both the length limit and the encoding.
    for (int i = 0; i < 20; ++i) longText += "<b>&amp;=%</b>";
    for (const std::string& typed : {std::string("FIRSTFROST"), std::string("nothing"), longText}) {
        auto* field = widgets::find<widgets::Widget>(GiftCodeController::current()->view(), "TextField_code");
        ASSERT_NE(field, nullptr);
        // The text is set on the field directly, without typing, so the limit has to hold when the
        // code is sent.
        field->setText(typed);
        // The same word is looked for in each round, so an answer still on screen from the round
        // before would pass for the new one. The long wait stands between them.
        play("tap Button_redeem\nwait 10\nexpect text \"code\"\nwait 200");
    }
    EXPECT_EQ(history->getConsumeGoodNum(kElixir), elixirs + 1);
    const auto sent = service().received("/giftcode/redeem");
    // The service may see shortened codes but none above the limit.
    for (const auto& request : sent) EXPECT_LE(request.field("code").size(), GiftCodeController::kLongestCode);
}

TEST_F(Account, AVipLevelsRewardAndGiftAreTakenOnceFromTheServicesTable) {
    const int before = herbs();
    const int seals = history->getConsumeGoodNum(kSealOfRank);
    VipView::getInstance()->init();
    play("wait 10\nexpect text \"VIP 1\"\nexpect text \"A second save in the cloud.\"\nexpect text \"VIP 3\"");
    shot("vip");
    // A level not reached yet says what reaches it, and asks the service nothing.
    play("tap Button_reward[1]\nwait 10\nexpect text \"Reach VIP 2 to claim this.\"");
    play("tap Button_gift[2]\nwait 10\nexpect text \"Reach VIP 3 to claim this.\"");
    EXPECT_TRUE(service().received("/getvipreward").empty());
    // What was given is named in the word after.
    play("tap Button_reward[0]\nwait 10\nexpect text Taken\nexpect text \"In your bag: Healing Herb x5.\"");
    EXPECT_EQ(herbs(), before + 5);
    // The gift names its price in gold, and spends it only once the player has said yes; Cancel spends nothing.
    play("wait 200\nexpect text \"Recharged: 6 yuan\"\nexpect node Button_gift[0] text \"Gift for 50 gold\"");
    play("tap Button_gift[0]\nwait 10\nexpect text \"Buy the gift of VIP 1, Seal of Rank, for 50 gold?\"");
    shot("vip-gift-question");
    // This button answers no and Button_qd below answers yes. The empty request list shows that
    // the question comes before any order to the service.
    play("tap Button_qx\nwait 10");
    EXPECT_TRUE(service().received("/exchangevipgift").empty());
    play(
        "tap Button_gift[0]\nwait 10\ntap Button_qd\nwait 10\nexpect text Bought\nexpect text \"In your bag: Seal of "
        "Rank.\"");
    EXPECT_EQ(history->getConsumeGoodNum(kSealOfRank), seals + 1);
    service().withStore(
        [](service::Store& store) { EXPECT_EQ(service::RowsForTests(store).accounts()[kToken]["gold"], 450); });
    play("tap Button_close\nwait 10\nexpect not Text_level");
}

// The account fixture without a service: a new game is running, but nobody is logged in.
class Offline : public Account {
protected:
    Offline() : Account(true) {}
};

// Each screen is closed before the next opens, so the words found belong to the screen just
// opened.
TEST_F(Offline, EveryScreenSaysWhatItCannotReach) {
    openProfile(0);
    play("wait 10\nexpect text \"cannot be reached\"\ntap Button_close\nwait 10");
    open<EMailController>();
    play("wait 10\nexpect text \"mail cannot be reached\"\ntap Button_close\nwait 10");
    VipView::getInstance()->init();
    play("wait 10\nexpect text \"cannot be reached\"\ntap Button_close\nwait 10");
    // A code sent while no peer answers says that the network is needed, as a screen's read does, not that it erred.
    open<GiftCodeController>();
    play(
        "wait 10\ntap TextField_code\ntype LANTERN\nkey enter\ntap Button_redeem\nwait 10\nexpect text \"cannot be "
        "reached\"\nexpect not text \"Network error\"");
}

}  // namespace
