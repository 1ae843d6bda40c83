#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>

#include "app/Chess.h"
#include "app/Localization.h"
#include "app/PlayerRequests.h"
#include "core/SecretFile.h"
#include "data/ChessData.h"
#include "net/PaymentReports.h"
#include "net/StatConfig.h"
#include "pay/QvAccountBuy.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/host/DesktopHost.h"
#include "service/Ledger.h"
#include "service/Service.h"
#include "state/History.h"
#include "support/RowsForTests.h"
#include "support/RunningGame.h"

namespace {

namespace fs = std::filesystem;

/// The item row of the elixirs that the recharge shop sells five at a time.
constexpr int kElixir = 21;
/// In the recharge shop's page that lists them: the elixirs chosen, bought and the test payment's question answered.
constexpr const char* kBuyTheElixirs = R"(wait-for text "Elixir x5"
    wait 20
    tap text "Elixir x5"
    wait 10
    tap btn_gouMai
    wait-for text "A test payment"
    wait 10
    tap Button_qd)";

// The whole game buys in the recharge shop while the service goes down between the order and the report of its
// payment, then comes back: the player is told that the payment waits, and what it brought once the shop, opened
// again, has reported it; the elixirs are in the bag once, and a later start of the service grants nothing more.
class PaymentReport : public support::RunningGame {
protected:
    PaymentReport(int width, int height) : RunningGame(Setup{.variant = "modern", .width = width, .height = height}) {}
    ~PaymentReport() override { host::DesktopHost::onTestPayment = channel_; }

    /// The service stops as the channel takes the money, before the game can report it.
    void stopTheServiceAtThePayment() {
        if (!channel_) channel_ = host::DesktopHost::onTestPayment;
        host::DesktopHost::onTestPayment = [this](const host::DesktopHost::TestPayment& payment) {
            service().stop();
            channel_(payment);
        };
    }

    void restartTheService() {
        const std::string address = service().address();
        service().stop();
        ASSERT_TRUE(service().start(std::stoi(address.substr(address.rfind(':') + 1))));
    }

    static int elixirs() { return history->getConsumeGoodNum(kElixir); }

    /// From the story's menu, buys five elixirs in the recharge shop, whose report of the payment finds the service
    /// down.
    void payWhileTheServiceIsDown() {
        reachTheStoryMenu();
        payInTheShopWhileTheServiceIsDown();
    }

    void payInTheShopWhileTheServiceIsDown() {
        stopTheServiceAtThePayment();
        play("tap btn_chongZhi\n" + std::string(kBuyTheElixirs) +
             "\nwait-for text \"the service has not confirmed it yet\"");
    }

    void buyAndComeBack(const std::string& sizeName) {
        payWhileTheServiceIsDown();
        play("wait 20");
        shot("payment-waits-" + sizeName);
        EXPECT_EQ(payment_reports::waiting(), 1);
        EXPECT_EQ(elixirs(), 5) << "the shop grants what the channel reports as paid";
        // The word of the payment says that the service cannot be reached: the shop's reloads add nothing to it, and
        // the shop opened again while it is down says that the network is needed, once.
        play("expect not text \"This needs the network\"\nexpect not text \"Network error.\"");
        play("tap btn_fanHui\nwait-for not text \"has not confirmed\"");
        play("tap btn_chongZhi\nwait 30\nexpect text \"This needs the network\"\nexpect not text \"Network error.\"");
        play("tap btn_fanHui\nwait-for not text \"This needs the network\"");

        restartTheService();
        // The rise that the payment brought is told as for a payment confirmed at once.
        play(R"(tap btn_chongZhi
                wait-for text "The service has confirmed your payment for Elixir x5."
                wait-for text "Your VIP level has risen to VIP 1."
                wait 20)");
        shot("payment-confirmed-" + sizeName);
        EXPECT_EQ(payment_reports::waiting(), 0);
        play(R"(tap btn_yiJianLingQu
                wait 10
                expect text "There is nothing to collect."
                tap btn_fanHui
                wait-for not text "has confirmed")");
        EXPECT_EQ(elixirs(), 5);

        const size_t reports = service().received("/setClentResult").size();
        restartTheService();
        play("tap btn_chongZhi\nwait 60\nexpect not text \"has confirmed\"\ntap btn_fanHui\nwait 30");
        EXPECT_EQ(service().received("/setClentResult").size(), reports);
        EXPECT_EQ(elixirs(), 5);
        int purchases = 0;
        service().withStore([&](service::Store& store) {
            for (const auto& [token, account] : service::RowsForTests(store).allAccounts().items())
                purchases += account.value("purchases", service::Json::object()).value("1001", 0);
        });
        EXPECT_EQ(purchases, 1);
    }

    /// Cut short, as a write that the system ended leaves the file.
    static std::string cutShort(const std::string& text) { return text.substr(0, text.size() / 2); }
    /// One byte of the owner of the payment changed, as a fault of the storage changes it: the file still reads as a
    /// list, and its entry as another account's.
    static std::string ownerChanged(const std::string& text) {
        std::string changed = text;
        const size_t owner = changed.find("\"owner\"");
        const size_t digit = changed.find_first_of("0123456789abcdef", changed.find('"', owner + 8) + 1);
        changed[digit] = changed[digit] == '0' ? '1' : '0';
        return changed;
    }

    /// The payment's record is damaged while the service is down: the shop, opened once it is up, tells the player
    /// the number of the order that nothing can confirm any more, and the damaged file stays aside.
    void damageTheRecordAndComeBack(const std::string& sizeName, std::string (*damage)(const std::string&) = cutShort) {
        payWhileTheServiceIsDown();
        // The shop reloads its goods as the payment is handed on, and takes no tap meanwhile.
        play("wait 20\ntap btn_fanHui\nwait-for not text \"has not confirmed\"");
        const fs::path file = fs::path(engine::FileUtils::getWritablePath()) / "payments_to_confirm.json";
        std::string text;
        {
            std::ifstream in(file);
            text.assign(std::istreambuf_iterator<char>(in), {});
        }
        ASSERT_GT(text.size(), 10u);
        const std::string damaged = damage(text);
        std::ofstream(file, std::ios::trunc) << damaged;
        const std::string order = Chess::getInstance()->pendingPayId;
        ASSERT_FALSE(order.empty());

        restartTheService();
        play("tap btn_chongZhi\nwait-for text \"" + order + "\"\nwait 20\nexpect text \"payments_to_confirm.json\"");
        shot("payment-unconfirmed-" + sizeName);
        EXPECT_EQ(service().received("/getpaybyid").size(), 1u);
        EXPECT_FALSE(fs::exists(file));
        std::string aside;
        {
            std::ifstream in(file.string() + ".damaged");
            aside.assign(std::istreambuf_iterator<char>(in), {});
        }
        EXPECT_EQ(aside, damaged);

        // Asked once: the next opening says nothing more of it.
        play("tap text OK\nwait-for not text \"" + order + "\"\ntap btn_fanHui\nwait 30\ntap btn_chongZhi\nwait 60");
        EXPECT_EQ(service().received("/getpaybyid").size(), 1u);
        play("expect not text \"" + order + "\"");
    }

    /// Both records of a payment that the service never heard of, the payment's own and the ledger's of the orders left
    /// open, are damaged alike, and the next start reads them: the shop, opened once the service is up, tells the
    /// player once that the device's record was damaged, as nothing is left to name the order by, and both files stay
    /// aside, each damage beside the last.
    void damageBothRecordsAndComeBack(const std::string& sizeName) {
        struct Damage {
            const char* name;
            std::string (*of)(const std::string& text);
        };
        constexpr Damage kDamages[] = {
            {"cut short", [](const std::string& text) { return text.substr(0, text.size() / 2); }},
            // One byte changed in the middle: in the ledger's encrypted container as in the kept payment's entry.
            {"a byte flipped",
             [](const std::string& text) {
                 std::string flipped = text;
                 if (!flipped.empty()) flipped[flipped.size() / 2] ^= 0x01;
                 return flipped;
             }},
            {"random bytes", [](const std::string&) { return std::string("\x9c\x01\xfe\x7f\x00\xd3\x5b\x22\xe8", 9); }},
            {"emptied", [](const std::string&) { return std::string(); }},
        };
        const fs::path folder = engine::FileUtils::getWritablePath();
        const std::string told = "If something you paid for has not arrived, keep the payment's receipt";
        reachTheStoryMenu();
        for (int copy = 1; const Damage& damage : kDamages) {
            SCOPED_TRACE(damage.name);
            payInTheShopWhileTheServiceIsDown();
            play("wait 20\ntap btn_fanHui\nwait-for not text \"has not confirmed\"");
            const std::string order = Chess::getInstance()->pendingPayId;
            ASSERT_FALSE(order.empty());
            ASSERT_NE(qvData->accountBuy->GetFailRecordString().find(order), std::string::npos);
            ASSERT_NE(readFile(folder / "payments_to_confirm.json").find(order), std::string::npos);
            ASSERT_TRUE(SecretFile().decryptData(readFile(folder / "failrecord.info"))) << "kept in the container";
            std::map<std::string, std::string> damaged;
            for (const char* name : {"payments_to_confirm.json", "failrecord.info"}) {
                damaged[name] = damage.of(readFile(folder / name));
                std::ofstream(folder / name, std::ios::trunc | std::ios::binary) << damaged[name];
            }
            // As the next start reads the ledger's files.
            qvData->getQvAccountBuy();

            restartTheService();
            const size_t asked = service().received("/getpaybyid").size();
            play("tap btn_chongZhi\nwait-for text \"" + told +
                 "\"\nwait 20\nexpect text \"payments_to_confirm.json\"\nexpect text \"failrecord.info\"");
            if (copy == 1) shot("payment-record-damaged-" + sizeName);
            EXPECT_EQ(service().received("/getpaybyid").size(), asked) << "no order is left to ask about";
            const std::string suffix = copy == 1 ? ".damaged" : ".damaged." + std::to_string(copy);
            for (const auto& [name, text] : damaged) {
                EXPECT_FALSE(fs::exists(folder / name)) << name;
                EXPECT_EQ(readFile(folder / (name + suffix)), text) << name << suffix;
            }
            service().withStore([&](service::Store& store) {
                const std::optional<service::Json> kept = store.findOrder(qvData->playerToken, order);
                ASSERT_TRUE(kept);
                EXPECT_FALSE(kept->value("paid", true)) << "nothing is left that could report it";
            });

            // Told once: the next opening says nothing more of it.
            play("tap text OK\nwait-for not text \"" + told +
                 "\"\ntap btn_fanHui\nwait 30\ntap btn_chongZhi\nwait 60\nexpect not text \"" + told +
                 "\"\ntap btn_fanHui\nwait 30");
            ++copy;
        }
    }

    /// The service takes a second over the report of the payment, then refuses it for good, as an order that it never
    /// made; the player presses Back meanwhile.
    /// Nothing is granted, he reads why, with the order's number, and he can buy again.
    void refusedAsThePlayerLeaves(const std::string& sizeName) {
        service().setFault("/setClentResult", service::Service::Fault::Slow);
        service().setHandler("/setClentResult", [](service::Call&) {
            service::Json refusal = service::declined("No such order.");
            refusal["final"] = true;
            return service::Reply(refusal);
        });
        reachTheStoryMenu();
        const int before = elixirs();
        play("tap btn_chongZhi\n" + std::string(kBuyTheElixirs) + "\nwait 5\nkey back");
        const std::string order = Chess::getInstance()->pendingPayId;
        play("wait-for text \"" + order + "\"\nwait 20");
        shot("payment-refused-" + sizeName);
        EXPECT_EQ(elixirs(), before);
        EXPECT_EQ(payment_reports::waiting(), 0);
        EXPECT_FALSE(StatConfig::getInstance()->isOrdering());
        service().setFault("/setClentResult", service::Service::Fault::None);
        service().setHandler("/setClentResult", {});
        play(R"(wait-for not text "credited nothing"
                tap btn_chongZhi
                wait-for btn_shenMiKouDai
                tap btn_shenMiKouDai)");
        play(std::string(kBuyTheElixirs) + "\nwait 90");
        EXPECT_EQ(elixirs(), before + 5) << "the next purchase is granted";
    }

    /// The report of each payment is answered with status 200 by what is no last word of the service on it: the
    /// payment stays kept, the player hears that it waits, the order stays open, and it goes again once the service
    /// answers, credited once. A refusal that the service did not mark final, as a busy service's, is no last word.
    void answeredByNoWordOfTheService() {
        struct Answer {
            const char* name;
            std::string body;
            int status = 200;
        };
        const Answer answers[] = {
            {"a list", R"([{"unexpected":true},42,"x"])"},
            {"an object of another shape", R"({"result":"ok","data":{"items":[]}})"},
            {"a portal's page", "<html><body>Welcome to the lobby's network</body></html>"},
            {"a busy service's refusal", R"({"code":-1,"message":"The service is busy: try again later."})"},
            {"a gateway's error", "<html><body><h1>502 Bad Gateway</h1></body></html>", 502},
            // The service's words for an order that it made and let go: not final, so the payment waits.
            {"a refusal of an order that it made", R"({"code":-1,"message":"No such order."})"},
            // The service marks a refusal final with true, and nothing else is its mark.
            {"a final mark of another type", R"({"code":-1,"message":"No such order.","final":1})"},
        };
        reachTheStoryMenu();
        for (int bought = 1; const auto& [name, body, status] : answers) {
            SCOPED_TRACE(name);
            service().setHandler("/setClentResult", [body, status](service::Call&) {
                service::Reply reply = service::Reply::bytes(body);
                reply.status = status;
                return reply;
            });
            play("tap btn_chongZhi\n" + std::string(kBuyTheElixirs) +
                 "\nwait-for text \"the service has not confirmed it yet\"\nwait 20");
            const std::string order = Chess::getInstance()->pendingPayId;
            play("expect not text \"credited nothing\"\ntap btn_fanHui\nwait-for not text \"has not confirmed\"");
            EXPECT_EQ(payment_reports::waiting(), 1);
            service().withStore([&](service::Store& store) {
                const std::optional<service::Json> open = store.findOrder(qvData->playerToken, order);
                ASSERT_TRUE(open);
                EXPECT_FALSE(open->value("cancelled", false)) << "the order stays the service's to credit";
            });

            service().setHandler("/setClentResult", {});
            play(R"(tap btn_chongZhi
                    wait-for text "The service has confirmed your payment for Elixir x5."
                    tap btn_fanHui
                    wait-for not text "has confirmed")");
            EXPECT_EQ(payment_reports::waiting(), 0);
            service().withStore([&](service::Store& store) {
                const std::optional<service::Json> paid = store.findOrder(qvData->playerToken, order);
                ASSERT_TRUE(paid);
                EXPECT_TRUE(paid->value("paid", false));
                EXPECT_EQ(service::RowsForTests(store)
                              .accounts()[qvData->playerToken]
                              .value("purchases", service::Json::object())
                              .value("1001", 0),
                          bought);
            });
            ++bought;
        }
        // The next start asks about no order: each was settled by its report.
        payment_reports::resend();
        play("wait 60");
    }

    /// The service credits the payment, but its answer is lost on the way, and the player opens the VIP screen, which
    /// reads the level that the payment raised. The report made again as the service answers says the rise, as the
    /// payment confirmed at once does.
    void confirmLaterInTheRun() {
        service().setReplyFilter([](const std::string& path, std::string& body) {
            if (path == "/setClentResult") body = "<html><body>Welcome to the lobby's network</body></html>";
        });
        reachTheStoryMenu();
        play("tap btn_chongZhi\n" + std::string(kBuyTheElixirs) +
             "\nwait-for text \"the service has not confirmed it yet\"\nwait 20\ntap btn_fanHui\n"
             "wait-for not text \"has not confirmed\"");
        ASSERT_EQ(payment_reports::waiting(), 1);
        service().setReplyFilter({});
        play(R"(tap btn_vip
                wait-for text "The service has confirmed your payment for Elixir x5."
                wait-for text "Your VIP level has risen to VIP 1.")");
        EXPECT_EQ(payment_reports::waiting(), 0);
        service().withStore([](service::Store& store) {
            EXPECT_EQ(service::yuanPaid(service::RowsForTests(store).accounts()[qvData->playerToken]), 6);
        });
    }

    /// An order that an earlier run left at the payment's question is asked about at the next start: an answer that
    /// lists it without saying whether it was paid settles nothing, and the order stays open and uncancelled.
    void anOpenOrderIsSettledOnlyByTheServicesWord() {
        reachTheStoryMenu();
        play("tap btn_chongZhi\n" + std::string(kBuyTheElixirs).substr(0, std::string(kBuyTheElixirs).rfind('\n')));
        const std::string order = Chess::getInstance()->pendingPayId;
        ASSERT_FALSE(order.empty());
        // As the next start reads the ledger's files.
        qvData->getQvAccountBuy();
        service().setHandler("/getpaybyid", [order](service::Call&) {
            return service::Reply(service::Json{{"code", 1}, {"list", {{{"payid", order}}}}});
        });
        payment_reports::resend();
        play("wait 60");
        EXPECT_EQ(service().received("/getpaybyid").size(), 1u);
        EXPECT_NE(qvData->accountBuy->GetFailRecordString().find(order), std::string::npos) << "still open";
        service().withStore([&](service::Store& store) {
            const std::optional<service::Json> open = store.findOrder(qvData->playerToken, order);
            ASSERT_TRUE(open);
            EXPECT_FALSE(open->value("cancelled", false));
        });
    }

    /// A limited gift is paid as the service goes down, and the shop stays open. Once the service is back, though slow
    /// to hear of the payment, the gifts' tab opened again reports the payment before it asks for the gifts, and shows
    /// the day's count that counts it.
    void limitedGiftPaidWhileDownCountsOnceBack() {
        reachTheStoryMenu();
        stopTheServiceAtThePayment();
        play(R"(tap btn_chongZhi
                wait-for btn_xianGouLiBao
                wait 20
                tap btn_xianGouLiBao
                wait-for text "Daily Elixirs"
                wait 20
                expect text "A day: 2 times"
                tap text "Daily Elixirs"
                wait 10
                tap btn_gouMai
                wait-for text "A test payment"
                wait 10
                tap Button_qd
                wait-for text "the service has not confirmed it yet"
                wait-for not text "has not confirmed"
                tap btn_shenMiKouDai
                wait 20)");
        restartTheService();
        service().setFault("/setClentResult", service::Service::Fault::Slow);
        play(R"(tap btn_xianGouLiBao
                wait-for text "The service has confirmed your payment"
                wait-for text "Daily Elixirs"
                wait 20
                expect text "A day: 1 time")");
        service().setFault("/setClentResult", service::Service::Fault::None);
        EXPECT_EQ(service().received("/setClentResult").size(), 1u) << "the report made again, once";
    }

    /// The payment waits as the run ends, and the service confirms it in the next: a new run knows no VIP level until
    /// the service has told it, and its login reports the payments kept before it asks for the VIP standing. The rise
    /// that the payment brought is told as for a payment confirmed at once, beside what it brought.
    void confirmInALaterRun(const std::string& sizeName) {
        payWhileTheServiceIsDown();
        play("wait 20\ntap btn_fanHui\nwait-for not text \"has not confirmed\"");
        ASSERT_EQ(qvData->vipLv, 0);
        qvData->vipLv = -1;
        restartTheService();
        payment_reports::resend();
        player_requests::rechargeRewards();
        play(R"(wait-for text "Your VIP level has risen to VIP 1."
                expect text "The service has confirmed your payment for Elixir x5."
                wait 20)");
        shot("payment-confirmed-later-" + sizeName);
        EXPECT_EQ(qvData->vipLv, 1);
        EXPECT_EQ(payment_reports::waiting(), 0);
        service().withStore([](service::Store& store) {
            EXPECT_EQ(service::yuanPaid(service::RowsForTests(store).accounts()[qvData->playerToken]), 6);
        });
    }

private:
    static std::string readFile(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }

    std::function<void(const host::DesktopHost::TestPayment&)> channel_;
};

class PaymentReportWide : public PaymentReport {
protected:
    PaymentReportWide() : PaymentReport(1350, 600) {}
};

class PaymentReportTall : public PaymentReport {
protected:
    PaymentReportTall() : PaymentReport(1024, 768) {}
};

TEST_F(PaymentReportWide, APaymentThatWaitedArrivesOnceAndThePlayerIsTold) {
    buyAndComeBack("wide");
}

TEST_F(PaymentReportTall, APaymentThatWaitedArrivesOnceAndThePlayerIsTold) {
    buyAndComeBack("tall");
}

TEST_F(PaymentReportWide, APaymentConfirmedInALaterRunTellsTheVipLevelItRaised) {
    confirmInALaterRun("wide");
}

TEST_F(PaymentReportTall, APaymentConfirmedInALaterRunTellsTheVipLevelItRaised) {
    confirmInALaterRun("tall");
}

TEST_F(PaymentReportWide, ADamagedRecordOfPaymentsIsSetAsideAndThePlayerToldOfTheOpenOrder) {
    damageTheRecordAndComeBack("wide");
}

TEST_F(PaymentReportTall, ADamagedRecordOfPaymentsIsSetAsideAndThePlayerToldOfTheOpenOrder) {
    damageTheRecordAndComeBack("tall");
}

TEST_F(PaymentReportWide, AKeptPaymentWhoseOwnerNoLongerChecksIsSetAsideAndItsOrderNamed) {
    damageTheRecordAndComeBack("wide-owner", ownerChanged);
}

TEST_F(PaymentReportTall, AKeptPaymentWhoseOwnerNoLongerChecksIsSetAsideAndItsOrderNamed) {
    damageTheRecordAndComeBack("tall-owner", ownerChanged);
}

TEST_F(PaymentReportWide, BothRecordsOfAPaymentDamagedAreSetAsideAndThePlayerToldOnce) {
    damageBothRecordsAndComeBack("wide");
}

TEST_F(PaymentReportTall, BothRecordsOfAPaymentDamagedAreSetAsideAndThePlayerToldOnce) {
    damageBothRecordsAndComeBack("tall");
}

TEST_F(PaymentReportWide, APaymentThatTheServiceRefusesGrantsNothingAndThePlayerIsToldWhy) {
    refusedAsThePlayerLeaves("wide");
}

TEST_F(PaymentReportTall, APaymentThatTheServiceRefusesGrantsNothingAndThePlayerIsToldWhy) {
    refusedAsThePlayerLeaves("tall");
}

TEST_F(PaymentReportWide, APaymentConfirmedLaterInTheRunTellsTheVipLevelItRaised) {
    confirmLaterInTheRun();
}

TEST_F(PaymentReportWide, AnOpenOrderIsSettledOnlyByTheServicesWordOnIt) {
    anOpenOrderIsSettledOnlyByTheServicesWord();
}

TEST_F(PaymentReportWide, AReportAnsweredByNoWordOfTheServiceKeepsThePaymentUntilItIsCredited) {
    answeredByNoWordOfTheService();
}

TEST_F(PaymentReportWide, ALimitedGiftPaidWhileTheServiceWasDownCountsOnceItIsBack) {
    limitedGiftPaidWhileDownCountsOnceBack();
}

}  // namespace
