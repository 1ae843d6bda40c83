#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/Chess.h"
#include "app/Localization.h"
#include "core/CheckedFormat.h"
#include "core/ChessFile.h"
#include "core/Digest.h"
#include "core/SecretFile.h"
#include "data/ChessData.h"
#include "net/KQDa.h"
#include "pay/QvAccountBuy.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/host/DesktopHost.h"
#include "scenes/RedeScreen.h"
#include "service/Database.h"
#include "service/GameSecrets.h"
#include "service/Service.h"
#include "service/Store.h"
#include "state/History.h"
#include "support/GameProcess.h"
#include "support/RowsForTests.h"
#include "support/RunningGame.h"
#include "support/StandInAnswers.h"

namespace {

namespace fs = std::filesystem;

constexpr int kElixir = 21;
constexpr const char* kPay = R"(
    wait-for text "A test payment"
    wait 10
    tap Button_qd)";

/// One variant's shops, as its player reaches them from the story's menu.
struct Variant {
    const char* name;
    /// Names the case among those of its test.
    const char* tag;
    /// Buys Elixir x5 with money, up to the channel's question.
    const char* buyElixirs;
    /// A limited good whose last one the first run leaves at the payment's question, and the way the next run buys it.
    const char* limitedGood;
    /// Opens its shop and buys one, up to the channel's question; a new playthrough first claims what the account
    /// bought before it.
    const char* buyLimited;
    /// How many the first run buys before it leaves one open.
    int boughtBefore;
    /// What holds once the next run has bought it, as a play file writes a condition.
    const char* boughtAll;
};

/// The recharge shop of the newer menus, modern and newest alike.
constexpr const char* kRechargeElixirs = R"(tap btn_chongZhi
    wait-for text "Elixir x5"
    wait 20
    tap text "Elixir x5"
    wait 10
    tap btn_gouMai)";
constexpr const char* kDailyElixirs = R"(if "not btn_xianGouLiBao" tap btn_chongZhi
    wait-for btn_xianGouLiBao
    wait 20
    tap btn_xianGouLiBao
    wait-for text "Daily Elixirs"
    wait 20
    tap text "Daily Elixirs"
    wait 10
    if "btn_lingQu" tap btn_lingQu
    wait 60
    tap btn_gouMai)";

/// The classic menus: the newer mall's secret pouch, and the month cards' screen.
constexpr const char* kPouchElixirs = R"(mall-view
        wait-for view_shop
        tap text "Secret Pouch"
        wait 20
        tap item_secretGood[1]/view_forSale/btn_buy)";
constexpr const char* kMonthCard = R"(if "not card_1" tap Button_yk
        wait-for card_1
        wait 10
        if "node card_1 text Extend" tap card_1 text Extend
        if "node card_1 text Buy" tap card_1 text Buy
        wait-for n13
        wait 10
        tap n13)";

const Variant kVariants[] = {
    {"modern", "modern", kRechargeElixirs, "the day's last Daily Elixirs", kDailyElixirs, 1, "text \"A day: 0 times\""},
    {"newest", "newest", kRechargeElixirs, "the day's last Daily Elixirs", kDailyElixirs, 1,
     "text \"A day: 0/2 times\""},
    {"classic", "classic", kPouchElixirs, "the month card's last 30 days", kMonthCard, 5, "node card_1 text 180"},
};

/// The activity centre's Elixir Fund, sold once.
constexpr const char* kElixirFund = R"(if "not btn_jijin" tap btn_huoDong
    wait-for btn_jijin
    wait 20
    tap btn_jijin
    wait-for node n17/n2 text "Elixir Fund"
    wait 10
    tap n26)";

/// The recharge shop's week's Ironroots, on the tab of the daily ones.
constexpr const char* kWeeklyIronroots = R"(if "not btn_xianGouLiBao" tap btn_chongZhi
    wait-for btn_xianGouLiBao
    wait 20
    tap btn_xianGouLiBao
    wait-for text "Weekly Ironroots"
    wait 20
    tap text "Weekly Ironroots"
    wait 10
    if "btn_lingQu" tap btn_lingQu
    wait 60
    tap btn_gouMai)";

/// The recharge shop's silver month card: bought from its details, then extended from its card.
constexpr const char* kRechargeMonthCard = R"(if "not btn_yueKa1" tap btn_chongZhi
    wait-for btn_yueKa
    wait 20
    tap btn_yueKa
    wait-for btn_yueKa1
    wait 20
    if "btn_yueKa1/btn_buy" tap btn_yueKa1/btn_buy
    if "not view_yueKa_dieJiaGouMai" tap btn_yueKa1/load_tuPian
    wait 10
    if "not view_yueKa_dieJiaGouMai" tap view_yueKaGouMai/btn_gouMai
    if "view_yueKa_dieJiaGouMai" tap view_yueKa_dieJiaGouMai/btn_gouMai)";

/// The older menu's limited packs, each bought from its own card (the week's Ironroots first, the daily Elixirs next),
/// once what a playthrough before bought is claimed.
constexpr const char* kOlderDailyElixirs = R"(if "not Text_icon_name" tap Button_xglb
        wait-for Text_icon_name
        wait 50
        if "ListView_29/Panel_1[1]/Button_lq" tap ListView_29/Panel_1[1]/Button_lq
        wait 60
        tap ListView_29/Panel_1[1]/Button_23)";
constexpr const char* kOlderWeeklyIronroots = R"(if "not Text_icon_name" tap Button_xglb
        wait-for Text_icon_name
        wait 50
        if "ListView_29/Panel_1[0]/Button_lq" tap ListView_29/Panel_1[0]/Button_lq
        wait 60
        tap ListView_29/Panel_1[0]/Button_23)";

/// Each limited good whose last one a first run leaves open, in each variant whose menus reach it. The oldest menus
/// have no month cards, and neither older menu the activity centre of the fund.
const Variant kLimitedGoods[] = {
    kVariants[0],
    kVariants[1],
    kVariants[2],
    {"oldest", "oldest_daily", nullptr, "the day's last Daily Elixirs", kOlderDailyElixirs, 1,
     "node ListView_29/Panel_1[1]/Text_2_0 text 0"},
    {"classic", "classic_daily", nullptr, "the day's last Daily Elixirs", kOlderDailyElixirs, 1,
     "node ListView_29/Panel_1[1]/Text_2_0 text 0"},
    {"modern", "modern_weekly", nullptr, "the week's Weekly Ironroots", kWeeklyIronroots, 0,
     "text \"A week: 0 times\""},
    {"newest", "newest_weekly", nullptr, "the week's Weekly Ironroots", kWeeklyIronroots, 0,
     "text \"A week: 0/1 times\""},
    {"classic", "classic_weekly", nullptr, "the week's Weekly Ironroots", kOlderWeeklyIronroots, 0,
     "node ListView_29/Panel_1[0]/Text_2_0 text 0"},
    {"oldest", "oldest_weekly", nullptr, "the week's Weekly Ironroots", kOlderWeeklyIronroots, 0,
     "node ListView_29/Panel_1[0]/Text_2_0 text 0"},
    {"modern", "modern_card", nullptr, "the month card's last 30 days", kRechargeMonthCard, 5,
     "node btn_yueKa1 text 180"},
    {"newest", "newest_card", nullptr, "the month card's last 30 days", kRechargeMonthCard, 5,
     "node btn_yueKa1 text 180"},
    {"modern", "modern_fund", nullptr, "the Elixir Fund, sold once", kElixirFund, 0, "n17/n3/n7"},
    {"newest", "newest_fund", nullptr, "the Elixir Fund, sold once", kElixirFund, 0, "n17/n3/n7"},
};

void PrintTo(const Variant& variant, std::ostream* out) {
    *out << variant.tag;
}

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

/// A file of the device as the game reads it: the modern variants keep the ledger's in the encrypted container.
std::string openedFile(const fs::path& file) {
    const std::string bytes = readFile(file);
    if (bytes.empty() || !ChessFile::resourcesAreEncrypted()) return bytes;
    const std::optional<std::string> text = SecretFile().decryptData(bytes);
    EXPECT_TRUE(text) << file << " does not open";
    return text.value_or(bytes);
}

std::string stepsFolder() {
    return (support::sourceDir() / "tests/play/steps").string();
}

/// The first story read to its menu by taps, whichever talk box the variant draws.
std::string readToTheStoryMenu() {
    return fmt::format(R"(until "awaits choice" include {0}/read.play
        choose 1
        until "awaits menu" include {0}/read.play
        wait 30)",
                       stepsFolder());
}

/// The steps from a start to the first story's menu, by the title, where the first run bought.
std::string toTheStoryMenu() {
    return fmt::format("include {}/new-game.play\n{}", stepsFolder(), readToTheStoryMenu());
}

// A purchase that the first run leaves where the player leaves it, and the next start of the game: a new process, on a
// copy of what the first run left, its service's data too, played by taps. The service's orders and what the device
// keeps agree after it.
class NextStart : public support::RunningGame, public testing::WithParamInterface<Variant> {
protected:
    NextStart() : RunningGame(Setup{.variant = GetParam().name}) {}
    ~NextStart() override {
        if (channel_) host::DesktopHost::onTestPayment = channel_;
    }

    void stopTheServiceAtThePayment() {
        channel_ = host::DesktopHost::onTestPayment;
        host::DesktopHost::onTestPayment = [this](const host::DesktopHost::TestPayment& payment) {
            service().stop();
            channel_(payment);
        };
    }

    /// The game is left as it stands, as a kill leaves it, and started again on what it left: the next run plays
    /// `steps`, which the test fails with unless they all hold.
    void startAgain(const std::string& steps) {
        service().stop();
        fs::copy(data.path(), next_.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        const support::GameRun next = support::runGame(GetParam().name, next_.path(), steps);
        EXPECT_TRUE(next.passed) << next.output;
    }

    /// As the next run left them: the order of that id, null when the service has none, and how many orders were paid.
    struct Orders {
        service::Json order;
        int64_t paid = 0;
    };
    Orders ordersAfter(const std::string& payId) {
        service::Service after(service::Config{.dataFolder = next_.path() / "service",
                                               .resources = support::contentDir(GetParam().name),
                                               .secrets = service::gameSecrets()});
        Orders orders;
        after.withStore([&](service::Store& store) {
            for (const auto& [token, account] : service::RowsForTests(store).allAccounts().items()) {
                if (const std::optional<service::Json> order = store.findOrder(token, payId)) orders.order = *order;
                orders.paid += account.value("paidOrders", service::Json::object()).value("count", int64_t{0});
            }
        });
        return orders;
    }

    /// The service credits the payment of Elixir x5, and the game hears `answer` to its report, then stops as a kill
    /// stops it: the next start says what the payment brought and the VIP level that it raised, and the service holds
    /// it paid.
    void confirmedAtTheNextStart(support::Answer answer) {
        reachTheStoryMenu();
        support::answerWith(service(), "/setClentResult", answer);
        play(std::string(GetParam().buyElixirs) + kPay);
        play(answer == support::Answer::Lost ? "wait-for text \"the service has not confirmed it yet\"" : "wait 30");
        const std::string order = chess().pendingPayId;
        ASSERT_FALSE(order.empty());
        const int levelBefore = qvData->vipLv;
        ASSERT_GE(levelBefore, 0);
        startAgain(fmt::format(R"(wait-for bglayer
            wait-for text "The service has confirmed your payment for Elixir x5."
            wait-for text "Your VIP level has risen to VIP {}."
            wait 120)",
                               levelBefore + 1));
        const Orders after = ordersAfter(order);
        EXPECT_TRUE(after.order.value("paid", false)) << after.order.dump();
        EXPECT_EQ(after.paid, 1);
        EXPECT_EQ(readFile(next_.path() / "payments_to_confirm.json").find(order), std::string::npos);
    }

    support::TempDir next_;

private:
    std::function<void(const host::DesktopHost::TestPayment&)> channel_;
};

// The channel takes the money and the service is gone before the game can report it. The next start sends the kept
// payment before it asks about the orders left open: the player hears that the payment is confirmed, and never that
// the service has no payment for that order.
TEST_P(NextStart, APaymentKeptWhileTheServiceWasDownHasOneWord) {
    reachTheStoryMenu();
    stopTheServiceAtThePayment();
    play(std::string(GetParam().buyElixirs) + kPay + "\nwait-for text \"the service has not confirmed it yet\"");
    const std::string order = chess().pendingPayId;
    ASSERT_FALSE(order.empty());
    EXPECT_EQ(history->getConsumeGoodNum(kElixir), 5) << "the shop grants what the channel reports as paid";

    startAgain(R"(wait-for bglayer
        until "text \"The service has confirmed your payment for Elixir x5.\"" if "text \"has no payment for order\"" expect not text "has no payment for order"
        wait 120
        expect not text "has no payment for order")");
    const Orders after = ordersAfter(order);
    ASSERT_TRUE(after.order.is_object());
    EXPECT_TRUE(after.order.value("paid", false)) << after.order.dump();
    EXPECT_FALSE(after.order.contains("cancelled"));
    EXPECT_EQ(after.paid, 1);
    EXPECT_EQ(openedFile(next_.path() / "failrecord.info").find(order), std::string::npos);
    EXPECT_EQ(readFile(next_.path() / "payments_to_confirm.json").find(order), std::string::npos);
}

// The player buys twice, both paid, and the second's report never reaches the service, so the device keeps it; then the
// operator's folder loses that one order's row, as a partial restore or a slip of the hand leaves it. The next start
// finds no service, as it does not start on a folder that lacks an order its account made, and the device keeps the
// payment, never told that the order is none; once the folder is put back whole, the start after reports it, and the
// service holds both orders paid, once.
TEST_P(NextStart, APaymentKeptForAnOrderWhoseRowTheFolderLostStaysUntilTheFolderIsWhole) {
    reachTheStoryMenu();
    play(std::string(GetParam().buyLimited) + kPay + "\nwait 90");
    stopTheServiceAtThePayment();
    play(std::string(GetParam().buyLimited) + kPay + "\nwait-for text \"the service has not confirmed it yet\"");
    const std::string order = chess().pendingPayId;
    ASSERT_FALSE(order.empty());
    service().stop();
    const support::TempDir copy;
    const fs::path whole = copy.path() / "service";
    fs::copy(data.path() / "service", whole, fs::copy_options::recursive);
    fs::copy(data.path(), next_.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const fs::path rows = next_.path() / "service" / "service.db";
    {
        service::Database database(rows);
        ASSERT_TRUE(database.run("DELETE FROM orders WHERE id = ?", {order}));
        int64_t left = 0;
        database.run("SELECT count(*) FROM orders", {}, [&](const auto& row) { left = std::stoll(row[0]); });
        ASSERT_EQ(left, 1) << "the first order's row, paid";
    }
    const support::GameRun lost = support::runGame(GetParam().name, next_.path(), R"(wait-for bglayer
            wait 150
            expect not text "refused the payment")");
    EXPECT_TRUE(lost.passed) << lost.output;
    EXPECT_NE(readFile(next_.path() / "payments_to_confirm.json").find(order), std::string::npos)
        << "the payment dropped for a row that the service lost";
    {
        service::Service refused(service::Config{.dataFolder = next_.path() / "service",
                                                 .resources = support::contentDir(GetParam().name),
                                                 .secrets = service::gameSecrets()});
        EXPECT_FALSE(refused.start());
        EXPECT_THAT(refused.fault(), testing::HasSubstr(rows.string() + "'s table orders lacks orders of the account"));
    }

    fs::remove_all(next_.path() / "service");
    fs::copy(whole, next_.path() / "service", fs::copy_options::recursive);
    const support::GameRun back = support::runGame(GetParam().name, next_.path(), R"(wait-for bglayer
        wait-for text "The service has confirmed your payment for"
        wait 120)");
    EXPECT_TRUE(back.passed) << back.output;
    const Orders after = ordersAfter(order);
    EXPECT_TRUE(after.order.value("paid", false)) << after.order.dump();
    EXPECT_EQ(after.paid, 2);
    EXPECT_EQ(readFile(next_.path() / "payments_to_confirm.json").find(order), std::string::npos);
}

// The same payment kept by an older game, whose entries carry no check, beside another account's: the next start
// gives each entry its check as it reads them and reports the player's own, which the service then has paid once and
// the device keeps no more, while the other account's stays, checked, for its own login.
TEST_P(NextStart, APaymentKeptByAnOlderGameIsPaidOnceAndTheRestGainTheirCheck) {
    reachTheStoryMenu();
    stopTheServiceAtThePayment();
    play(std::string(GetParam().buyElixirs) + kPay + "\nwait-for text \"the service has not confirmed it yet\"");
    const std::string order = chess().pendingPayId;
    ASSERT_FALSE(order.empty());
    const fs::path file = data.path() / "payments_to_confirm.json";
    service::Json kept = service::Json::parse(readFile(file), nullptr, false);
    ASSERT_TRUE(kept.is_array() && kept.size() == 1) << kept.dump();
    kept[0].erase("check");
    const std::string another = sha256Hex("another account's token");
    kept.push_back({{"goldId", 1001}, {"owner", another}, {"payid", "P9"}});
    std::ofstream(file, std::ios::trunc) << kept.dump();

    startAgain(R"(wait-for bglayer
        wait-for text "The service has confirmed your payment for Elixir x5."
        wait 120
        expect not text "has no payment for order")");
    const Orders after = ordersAfter(order);
    EXPECT_TRUE(after.order.value("paid", false)) << after.order.dump();
    EXPECT_EQ(after.paid, 1);
    const service::Json left =
        service::Json::parse(readFile(next_.path() / "payments_to_confirm.json"), nullptr, false);
    ASSERT_TRUE(left.is_array() && left.size() == 1) << left.dump();
    EXPECT_EQ(left[0].value("payid", ""), "P9");
    EXPECT_EQ(left[0].value("owner", ""), another);
    EXPECT_FALSE(left[0].value("check", "").empty()) << left.dump();
}

/// A payment made while the service was stopped, in a variant, and the first call that the player makes once the
/// service is back, which leaves the shop that bought first where the call is made elsewhere.
struct CallOnceBack {
    const char* variant;
    const char* tag;
    /// Buys with money, up to the channel's question.
    const char* buy;
    /// What the payment brings, as the player hears it named, and how many Elixirs of it.
    const char* goods;
    int elixirs;
    const char* call;
};

void PrintTo(const CallOnceBack& call, std::ostream* out) {
    *out << call.tag;
}

const CallOnceBack kCallsOnceBack[] = {
    {"modern", "modern_bag", kRechargeElixirs, "Elixir x5", 5, R"(tap btn_fanHui
        wait 30
        tap btn_beiBao
        wait-for view_beiBaoUI
        wait 20)"},
    {"newest", "newest_bag", kRechargeElixirs, "Elixir x5", 5, R"(tap btn_fanHui
        wait 30
        tap btn_beiBao
        wait-for view_beiBaoUI
        wait 20)"},
    {"modern", "modern_offers", kRechargeElixirs, "Elixir x5", 5, R"(tap btn_xianGouLiBao
        wait-for text "Daily Elixirs"
        wait 20)"},
    {"newest", "newest_cloud_save", kRechargeElixirs, "Elixir x5", 5, R"(tap btn_fanHui
        wait 30
        tap btn_baoCun
        wait-for list_items)"},
    {"classic", "classic_activities", kPouchElixirs, "Elixir x5", 5, R"(tap btn_close
        wait-for not view_shop
        wait 30
        tap Button_py_0
        wait 60)"},
    {"classic", "classic_cloud_save", kPouchElixirs, "Elixir x5", 5, R"(tap btn_close
        wait-for not view_shop
        wait 30
        tap Button_bc
        wait-for text "Empty slot")"},
    {"oldest", "oldest_collect_all", kOlderDailyElixirs, "Daily Elixirs", 2, R"(tap Button_1
        wait 40
        if "text OK" tap text OK
        wait 40)"},
    {"oldest", "oldest_cloud_save", kOlderDailyElixirs, "Daily Elixirs", 2, R"(key back
        wait-for not Text_icon_name
        wait 30
        tap Button_bc
        wait-for text "Empty slot")"},
};

/// A run in which the service comes back after it was away, to find what the game kept for it: a payment that the
/// channel took meanwhile, or the login that the start could not make.
template <typename Param>
class ServiceComesBack : public support::RunningGame, public testing::WithParamInterface<Param> {
protected:
    using RunningGame::RunningGame;

    /// The service back on the port that the game still calls.
    void bringTheServiceBack() {
        const std::string address = service().address();
        ASSERT_TRUE(service().start(std::stoi(address.substr(address.rfind(':') + 1))));
    }

    /// `call` is the player's first call that the service answers: the kept payment `order` follows it, the player
    /// hears that it brought `goods` and that his VIP level rose, the report is made again once, the service holds the
    /// order paid and no other, and the device keeps it no longer.
    void expectPaidOnceBy(const char* call, const char* goods, const std::string& order) {
        play(std::string(call) + fmt::format(R"(
            wait-for text "The service has confirmed your payment for {}."
            wait-for text "Your VIP level has risen to VIP 1.")",
                                             goods));
        EXPECT_EQ(qvData->vipLv, 1);
        play("wait 120");
        EXPECT_EQ(service().received("/setClentResult").size(), 1u) << "the report made again, once";
        int64_t paid = 0;
        service().withStore([&](service::Store& store) {
            const std::optional<service::Json> kept = store.findOrder(qvData->playerToken, order);
            ASSERT_TRUE(kept);
            EXPECT_TRUE(kept->value("paid", false)) << kept->dump();
            for (const auto& [token, account] : service::RowsForTests(store).allAccounts().items())
                paid += account.value("paidOrders", service::Json::object()).value("count", int64_t{0});
        });
        EXPECT_EQ(paid, 1);
        EXPECT_EQ(readFile(data.path() / "payments_to_confirm.json").find(order), std::string::npos);
    }
};

class SameRun : public ServiceComesBack<CallOnceBack> {
protected:
    SameRun() : ServiceComesBack(Setup{.variant = GetParam().variant}) {}
    ~SameRun() override {
        if (channel_) host::DesktopHost::onTestPayment = channel_;
    }
    std::function<void(const host::DesktopHost::TestPayment&)> channel_;
};

// The channel takes the money while the service is stopped, and the service comes back within the run: the first call
// that it answers, whichever the player makes, sends the kept payment, which the service then holds paid once; the
// player hears what it brought and the VIP level that it raised.
TEST_P(SameRun, APaymentKeptWhileTheServiceWasDownIsSentOnceItAnswersAgain) {
    // By the title, as the player goes: the oldest menus show their bar only to a story opened from it.
    play(toTheStoryMenu());
    channel_ = host::DesktopHost::onTestPayment;
    host::DesktopHost::onTestPayment = [this](const host::DesktopHost::TestPayment& payment) {
        service().stop();
        channel_(payment);
    };
    const int elixirsBefore = history->getConsumeGoodNum(kElixir);
    play(std::string(GetParam().buy) + kPay +
         "\nwait-for text \"the service has not confirmed it yet\"\nwait-for not text \"has not confirmed\"");
    const std::string order = chess().pendingPayId;
    ASSERT_FALSE(order.empty());
    ASSERT_EQ(qvData->vipLv, 0);
    bringTheServiceBack();
    expectPaidOnceBy(GetParam().call, GetParam().goods, order);
    EXPECT_EQ(history->getConsumeGoodNum(kElixir) - elixirsBefore, GetParam().elixirs);
}

INSTANTIATE_TEST_SUITE_P(Variants, SameRun, testing::ValuesIn(kCallsOnceBack),
                         [](const auto& info) { return std::string(info.param.tag); });

/// A next start that begins without the service, in a variant, and the first call of that run that reaches the service
/// once it is back: `offline` is what the player opens before, while it is away, and `call` what he does after.
struct CallAfterAnOfflineStart {
    const char* variant;
    const char* tag;
    /// What the first run bought with money, up to the channel's question, and the name it has in the word of the
    /// confirmation: an offer's own name, which the service's list of offers brings once the login that the start
    /// owed is made, and else its item and count.
    const char* buy;
    const char* goods;
    const char* offline;
    const char* call;
};

void PrintTo(const CallAfterAnOfflineStart& call, std::ostream* out) {
    *out << call.tag;
}

/// Nothing opened while the service is away: the story's menu, as the start leaves it.
constexpr const char* kNothing = "wait 1";

const CallAfterAnOfflineStart kCallsAfterAnOfflineStart[] = {
    {"modern", "modern_activities", kRechargeElixirs, "Elixir x5", kNothing, "tap btn_huoDong\nwait 60"},
    {"newest", "newest_shop", kRechargeElixirs, "Elixir x5", kNothing, "tap btn_chongZhi\nwait 60"},
    {"modern", "modern_offers", kRechargeElixirs, "Elixir x5", "tap btn_chongZhi\nwait-for btn_xianGouLiBao\nwait 20",
     "tap btn_xianGouLiBao\nwait 60"},
    {"newest", "newest_activities", kRechargeElixirs, "Elixir x5", kNothing, "tap btn_huoDong\nwait 60"},
    {"classic", "classic_activities", kPouchElixirs, "Elixir x5", kNothing, "tap Button_py_0\nwait 60"},
    {"classic", "classic_cloud_save", kPouchElixirs, "Elixir x5", kNothing,
     "tap Button_bc\nwait-for text \"Empty slot\""},
    {"oldest", "oldest_offers", kOlderDailyElixirs, "Daily Elixirs", kNothing, "tap Button_xglb\nwait 60"},
    {"oldest", "oldest_cloud_save", kOlderDailyElixirs, "Daily Elixirs", kNothing,
     "tap Button_bc\nwait-for text \"Empty slot\""},
};

class AfterAnOfflineStart : public ServiceComesBack<CallAfterAnOfflineStart> {
protected:
    AfterAnOfflineStart()
        : ServiceComesBack(Setup{.variant = GetParam().variant, .launch = false, .serviceDown = true}) {}

    /// The first run, the game as its own program on this test's folder, against a service that every report of a
    /// payment misses, as one that goes away as the channel takes the money: the player buys, hears that the payment
    /// waits, and leaves. Gives the order that the device keeps to report, which the service holds unpaid.
    std::string firstRunKeepsAPayment() {
        service::Service first(support::serviceOfRunsOn(data.path(), GetParam().variant));
        first.setFault("/setClentResult", service::Service::Fault::Drop);
        if (!first.start()) return {};
        setenv("QVGAME_API_HOST", first.address().c_str(), 1);
        const support::GameRun run =
            support::runGame(GetParam().variant, data.path(),
                             toTheStoryMenu() + "\n" + GetParam().buy + kPay +
                                 "\nwait-for text \"the service has not confirmed it yet\"\nwait 30");
        unsetenv("QVGAME_API_HOST");
        EXPECT_TRUE(run.passed) << run.output;
        const service::Json kept =
            service::Json::parse(readFile(data.path() / "payments_to_confirm.json"), nullptr, false);
        EXPECT_TRUE(kept.is_array() && kept.size() == 1) << kept.dump();
        const std::string order = kept.is_array() && !kept.empty() ? kept[0].value("payid", "") : "";
        first.withStore([&](service::Store& store) {
            for (const auto& [token, account] : service::RowsForTests(store).allAccounts().items()) {
                const std::optional<service::Json> open = store.findOrder(token, order);
                EXPECT_FALSE(open && open->value("paid", false)) << "the report reached the service";
            }
        });
        first.stop();
        return order;
    }
};

// The channel took the money in the first run while the service was away, and the next start begins without it: the
// login of the start finds no service. Once the service is back in that run, the first call that it answers, whichever
// the player makes, logs the device in as the start would have, once, and the kept payment follows: the service holds
// it paid once, and the player hears what it brought and the VIP level that it raised.
TEST_P(AfterAnOfflineStart, APaymentKeptIsSentOnceTheServiceAnswers) {
    const std::string order = firstRunKeepsAPayment();
    ASSERT_FALSE(order.empty());
    launch();
    play(toTheStoryMenu() + "\n" + GetParam().offline);
    ASSERT_NE(readFile(data.path() / "payments_to_confirm.json").find(order), std::string::npos)
        << "confirmed without a service";
    bringTheServiceBack();
    expectPaidOnceBy(GetParam().call, GetParam().goods, order);
    EXPECT_EQ(service().received("/vlogin2017").size(), 1u) << "the login that the start could not make, once";
}

INSTANTIATE_TEST_SUITE_P(Variants, AfterAnOfflineStart, testing::ValuesIn(kCallsAfterAnOfflineStart),
                         [](const auto& info) { return std::string(info.param.tag); });

/// The player's first tap once the service is back, in a run whose start found it gone: `offline` is what he opens
/// while it is away, `tap` the tap, `shows` what holds once the service has answered it, and `path` the call that the
/// tap makes.
struct FirstTapBack {
    const char* variant;
    const char* tag;
    const char* offline;
    const char* tap;
    const char* shows;
    const char* path;
    /// The calls to it with the login's token: the tap's, and one that the login makes itself after it.
    int withTheToken = 1;
};

void PrintTo(const FirstTapBack& tap, std::ostream* out) {
    *out << tap.tag;
}

constexpr const char* kTypedGiftCode =
    "tap btn_duiHuan\nwait-for TextField_code\ntap TextField_code\ntype LANTERN\nkey enter";

const FirstTapBack kFirstTapsBack[] = {
    {"modern", "modern_gift_code", kTypedGiftCode, "tap Button_redeem", "text \"The gift is in your bag.\"",
     "/giftcode/redeem"},
    {"newest", "newest_gift_code", kTypedGiftCode, "tap Button_redeem", "text \"The gift is in your bag.\"",
     "/giftcode/redeem"},
    {"modern", "modern_activities", kNothing, "tap btn_huoDong", "node n3/text_yuanBaoShu text 500",
     "/getUserDrawInfo_new"},
    {"newest", "newest_activities", kNothing, "tap btn_huoDong", "node n3/text_yuanBaoShu text 500",
     "/getUserDrawInfo_new"},
    {"classic", "classic_offers", kNothing, "tap Button_xglb", "text \"Weekly Ironroots\"", "/getuserlimitgift"},
    {"oldest", "oldest_offers", kNothing, "tap Button_xglb", "text \"Weekly Ironroots\"", "/getuserlimitgift"},
    {"classic", "classic_cloud_save", kNothing, "tap Button_bc", "btnWarning", "/cloudsave/getpermission", 2},
    {"oldest", "oldest_cloud_save", kNothing, "tap Button_bc", "btnWarning", "/cloudsave/getpermission", 2},
};

class FirstTapAfterAnOfflineStart : public ServiceComesBack<FirstTapBack> {
protected:
    FirstTapAfterAnOfflineStart() : ServiceComesBack(Setup{.variant = GetParam().variant, .serviceDown = true}) {}

    /// The token that each call to the tap's path named, as the service received them.
    std::vector<std::string> tokensOfTheCalls() {
        std::vector<std::string> tokens;
        for (const service::Request& call : service().received(GetParam().path)) {
            std::string token = call.header("token");
            for (const char* field : {"gameToken", "token"})
                if (token.empty()) token = call.field(field);
            tokens.push_back(token);
        }
        return tokens;
    }
};

// The start found no service, and the player's first tap once it is back makes a call that names no login: the
// service refuses it, and the login that the start could not make is made then. The call goes again with that login's
// token, once: the player sees what the service answered to his one tap, and the service granted it once.
TEST_P(FirstTapAfterAnOfflineStart, IsAnsweredByTheService) {
    play(toTheStoryMenu() + "\n" + GetParam().offline);
    bringTheServiceBack();
    play(std::string(GetParam().tap) + "\npatience 600\nwait-for " + GetParam().shows);
    shot("first-tap");
    play("wait 60");
    ASSERT_FALSE(qvData->playerToken.empty());
    EXPECT_EQ(service().received("/vlogin2017").size(), 1u) << "the login that the start could not make, once";
    const std::vector<std::string> calls = tokensOfTheCalls();
    EXPECT_EQ(std::ranges::count(calls, ""), 1) << "refused once, for want of the login";
    EXPECT_EQ(std::ranges::count(calls, qvData->playerToken), GetParam().withTheToken)
        << "sent again once, with its token";
    if (std::string_view(GetParam().path) == "/giftcode/redeem")
        service().withStore([](service::Store& store) {
            EXPECT_EQ(service::RowsForTests(store)
                          .accounts()[qvData->playerToken]
                          .value("giftCodes", service::Json::object())
                          .size(),
                      1u);
        });
}

INSTANTIATE_TEST_SUITE_P(Variants, FirstTapAfterAnOfflineStart, testing::ValuesIn(kFirstTapsBack),
                         [](const auto& info) { return std::string(info.param.tag); });

/// How the service answers the login that a refused call waits for, when it brings no token.
struct LoginWithoutToken {
    const char* tag;
    service::Json answer;
};

void PrintTo(const LoginWithoutToken& login, std::ostream* out) {
    *out << login.tag;
}

const LoginWithoutToken kLoginsWithoutToken[] = {
    {"refused", {{"code", -1}, {"message", "No new visitors today."}}},
    {"dropped", {{"status", 6}}},
};

class FirstTapWithoutTheLogin : public ServiceComesBack<LoginWithoutToken> {
protected:
    FirstTapWithoutTheLogin() : ServiceComesBack(Setup{.variant = "modern", .serviceDown = true}) {}
};

// The login that the refused call waits for brings no token, the service refusing it or asking the game to drop its
// answer: the call hears its own refusal, and the screen takes taps again, with nothing granted.
TEST_P(FirstTapWithoutTheLogin, HearsItsRefusal) {
    play(toTheStoryMenu() + "\n" + kTypedGiftCode);
    service().setHandler("/vlogin2017", [answer = GetParam().answer](service::Call&) { return answer; });
    bringTheServiceBack();
    play(R"(tap Button_redeem
        patience 600
        wait-for text "Network error. Please try again."
        wait 60
        tap Button_close
        wait-for not Button_redeem)");
    EXPECT_TRUE(qvData->playerToken.empty());
    EXPECT_EQ(service().received("/vlogin2017").size(), 1u);
    const std::vector<service::Request> redeemed = service().received("/giftcode/redeem");
    ASSERT_EQ(redeemed.size(), 1u) << "not sent again without a token";
    EXPECT_TRUE(redeemed[0].field("gameToken").empty());
}

INSTANTIATE_TEST_SUITE_P(Logins, FirstTapWithoutTheLogin, testing::ValuesIn(kLoginsWithoutToken),
                         [](const auto& info) { return std::string(info.param.tag); });

// The game is left at the payment's question of a limited good's last one, so that its order stays open at the
// service. The next start names the order unpaid and cancels it there, as Cancel would: the player buys that last one
// at once, and the order named credits nothing.
class NextStartOfALimit : public NextStart {};

TEST_P(NextStartOfALimit, AnOrderNamedUnpaidFreesTheLimitItHeld) {
    SCOPED_TRACE(GetParam().limitedGood);
    startNewGame();
    chess().open<RedeScreen>();
    play(readToTheStoryMenu());
    for (int bought = 0; bought < GetParam().boughtBefore; ++bought)
        play(std::string(GetParam().buyLimited) + kPay + "\nwait 90");
    play(GetParam().buyLimited);
    play("wait-for text \"A test payment\"");
    const std::string open = chess().pendingPayId;
    ASSERT_FALSE(open.empty());
    ASSERT_NE(openedFile(data.path() / "failrecord.info").find(open), std::string::npos) << "the ledger keeps it open";

    startAgain(R"(wait-for bglayer
        if "login_notice" tap n18
        wait-for text "which a purchase left open"
        until "not text \"which a purchase left open\"" wait 10
        )" + toTheStoryMenu() +
               "\n" + GetParam().buyLimited + kPay + "\nwait 90\nexpect " + GetParam().boughtAll);
    const Orders after = ordersAfter(open);
    ASSERT_TRUE(after.order.is_object());
    EXPECT_FALSE(after.order.value("paid", true));
    EXPECT_TRUE(after.order.value("cancelled", false)) << after.order.dump();
    EXPECT_EQ(after.paid, GetParam().boughtBefore + 1) << "the last one bought once, in the next run";
    EXPECT_EQ(openedFile(next_.path() / "failrecord.info").find(open), std::string::npos);
}

std::string tagOf(const testing::TestParamInfo<Variant>& info) {
    return info.param.tag;
}

// The service credits the payment, but its answer is lost on the way back, or the game is ended while the answer is
// still on its way: the next start confirms the payment once, and tells the VIP level that it raised beside what it
// brought, though the level that the service gives that start already counts it.
TEST_P(NextStart, APaymentCreditedWhoseAnswerWasLostTellsTheRiseAtTheNextStart) {
    confirmedAtTheNextStart(support::Answer::Lost);
}

TEST_P(NextStart, APaymentCreditedWhileTheGameEndedTellsTheRiseAtTheNextStart) {
    confirmedAtTheNextStart(support::Answer::Overdue);
}

// The first run is left at the payment's question, and the payment's provider confirms the order to the service
// meanwhile: the next start finds the order paid as it asks about those left open, and tells the VIP level that it
// raised, though the level that the start read already counts it.
TEST_P(NextStart, AnOrderLeftOpenAndFoundPaidTellsTheRiseItBrought) {
    reachTheStoryMenu();
    play(std::string(GetParam().buyElixirs) + "\nwait-for text \"A test payment\"");
    const std::string order = chess().pendingPayId;
    ASSERT_FALSE(order.empty());
    ASSERT_GE(qvData->vipLv, 0);
    service().withStore([&order](service::Store& store) { store.order(qvData->playerToken, order)["paid"] = true; });
    startAgain(fmt::format(R"(wait-for bglayer
        wait-for text "Your VIP level has risen to VIP {}."
        wait 120)",
                           qvData->vipLv + 1));
    EXPECT_EQ(openedFile(next_.path() / "failrecord.info").find(order), std::string::npos) << "settled";
}

/// A purchase whose payment the next start confirms, and what the player reads of it then.
struct Confirmed {
    const char* tag;
    const char* variant;
    /// Buys it, from the story's menu up to the channel's question.
    const char* buy;
    /// What the payment was for, as the shop named it.
    const char* goods;
    /// Whether only its own Claim among the limited gifts brings it.
    bool limited;
};

void PrintTo(const Confirmed& confirmed, std::ostream* out) {
    *out << confirmed.tag;
}

const Confirmed kConfirmed[] = {
    // A month card is sold under the goods row of its charge, whose item would name it.
    {"month_card", "modern", kRechargeMonthCard, "Silver Month Card", false},
    {"daily_elixirs", "modern", kDailyElixirs, "Daily Elixirs", true},
    {"older_daily_elixirs", "classic", kOlderDailyElixirs, "Daily Elixirs", true},
};

/// A purchase of the case's variant whose payment the service credits, and whose answer is lost on the way back: the
/// shop tells only that the service has not confirmed it yet.
template <typename Case>
class PaymentAnswerLost : public support::RunningGame, public testing::WithParamInterface<Case> {
protected:
    PaymentAnswerLost() : RunningGame(Setup{.variant = testing::WithParamInterface<Case>::GetParam().variant}) {}

    /// From the story's menu, `buy` and the payment.
    void buyWithTheAnswerLost(std::string_view buy) {
        support::answerWith(service(), "/setClentResult", support::Answer::Lost);
        play(std::string(buy) + kPay + "\nwait-for text \"the service has not confirmed it yet\"");
    }
};

class PaymentNamedAtTheNextStart : public PaymentAnswerLost<Confirmed> {};

// The service credits the payment and its answer is lost on the way back: the next start confirms it before the pay
// gifts' names are read, and names what the player paid for, as the shop named it, and where it waits: a limited gift
// among the limited gifts, whose own Claim alone brings it.
TEST_P(PaymentNamedAtTheNextStart, NamesWhatWasBoughtAndWhereItWaits) {
    const Confirmed& c = GetParam();
    reachTheStoryMenu();
    buyWithTheAnswerLost(c.buy);
    service().stop();
    support::TempDir next;
    fs::copy(data.path(), next.path(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const std::string told = checkedFormat(LL(c.limited ? "pay_confirmed_limited" : "pay_confirmed"), c.goods);
    const support::GameRun run =
        support::runGame(c.variant, next.path(), "wait-for bglayer\nwait-for text \"" + told + "\"\nwait 30");
    EXPECT_TRUE(run.passed) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Purchases, PaymentNamedAtTheNextStart, testing::ValuesIn(kConfirmed),
                         [](const auto& info) { return std::string(info.param.tag); });

/// A limited gift whose payment is confirmed later in the run that bought it, and the way back to its shop.
struct ConfirmedInTheRun {
    const char* tag;
    const char* variant;
    const char* buy;
    /// From the shop, closed and opened again, to the gift's list.
    const char* reopen;
    /// Its own Claim, which shows where the gift waits for it.
    const char* claim;
};

void PrintTo(const ConfirmedInTheRun& confirmed, std::ostream* out) {
    *out << confirmed.tag;
}

/// The Daily Elixirs of the limited gifts: two elixirs, gold id 2001.
constexpr int kDailyElixirsId = 2001, kElixirsOfTheGift = 2;

const ConfirmedInTheRun kConfirmedInTheRun[] = {
    // The shop stays open after the purchase: another tab, and the gifts' again.
    {"daily_elixirs", "modern", kDailyElixirs,
     "tap btn_yueKa\nwait 60\ntap btn_xianGouLiBao\nwait-for text \"Daily Elixirs\"\nwait 60", "btn_lingQu"},
    {"older_daily_elixirs", "classic", kOlderDailyElixirs,
     "tap Button_close\nwait 30\ntap Button_xglb\nwait-for Text_icon_name\nwait 60",
     "ListView_29/Panel_1[1]/Button_lq"},
};

class PaymentConfirmedInTheRun : public PaymentAnswerLost<ConfirmedInTheRun> {};

// The service credits the payment of a limited gift and its answer is lost on the way back; the shop puts the gift in
// the bag as the channel's result comes, and its report goes again as the shop opens again: the player reads that the
// payment is confirmed and the gift in the bag, which shows no Claim, and never that it waits for its Claim.
TEST_P(PaymentConfirmedInTheRun, SaysTheGiftIsInTheBag) {
    const ConfirmedInTheRun& c = GetParam();
    reachTheStoryMenu();
    const int elixirs = history->getConsumeGoodNum(kElixir);
    buyWithTheAnswerLost(c.buy);
    play("wait 30");
    support::answerNormally(service(), "/setClentResult");
    support::Told told(support::Told::Looking::EveryTick);
    play(std::string(c.reopen) + "\nwait 60");
    EXPECT_EQ(told.count(checkedFormat(LL("pay_confirmed_in_bag"), "Daily Elixirs")), 1);
    EXPECT_EQ(told.count(checkedFormat(LL("pay_confirmed_limited"), "Daily Elixirs")), 0);
    EXPECT_EQ(history->getConsumeGoodNum(kElixir), elixirs + kElixirsOfTheGift) << "in the bag once";
    EXPECT_EQ(KQDa::getGoodsReceiveNum(kDailyElixirsId), 0) << "nothing left to claim";
    play(std::string("expect not ") + c.claim);
}

INSTANTIATE_TEST_SUITE_P(Purchases, PaymentConfirmedInTheRun, testing::ValuesIn(kConfirmedInTheRun),
                         [](const auto& info) { return std::string(info.param.tag); });

INSTANTIATE_TEST_SUITE_P(Variants, NextStart, testing::ValuesIn(kVariants), tagOf);
INSTANTIATE_TEST_SUITE_P(Goods, NextStartOfALimit, testing::ValuesIn(kLimitedGoods), tagOf);

}  // namespace
