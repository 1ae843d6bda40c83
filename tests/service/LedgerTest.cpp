#include <fmt/format.h>
#include <gmock/gmock.h>
#include <httplib.h>

#include "ServiceFixture.h"
#include "service/Digests.h"
#include "service/GameSecrets.h"
#include "service/Ledger.h"
#include "service/Service.h"
#include "support/Paths.h"
#include "support/PatientClient.h"
#include "support/RowsForTests.h"

namespace {

using service::Json;

constexpr int64_t kClock = 1'748'865'600;
constexpr const char* kQvid = "100001";

/// The service on the sample's tables at a fixed hour, and the buyer's forms as the game codes them.
class Ledger : public testing::Test {
protected:
    Ledger() : service(config()) {
        EXPECT_TRUE(service.start());
        client = std::make_unique<httplib::Client>(service.address());
        support::waitForEveryAnswer(*client);
        token = logIn().value("token", "");
    }

    service::Config config() const {
        return {folder.path() / "service", support::contentDir("classic"), service::gameSecrets(),
                [this] { return clock; }};
    }

    /// The reply's JSON; null when none came or it was no JSON.
    Json post(const std::string& path, const std::string& body, const httplib::Headers& headers = {},
              const char* type = "application/x-www-form-urlencoded") {
        const httplib::Result result = client->Post(path, headers, body, type);
        if (!result) return nullptr;
        const Json reply = Json::parse(result->body, nullptr, false);
        return reply.is_discarded() ? Json() : reply;
    }
    /// A form whose code covers it from "qvid" on.
    Json postBuyerForm(const std::string& path, const std::string& fields) {
        const std::string text = "qvid=" + std::string(kQvid) + "&gameToken=" + token + fields;
        return post(path, "playerToken=verify&" + text + "&validateCode=" + service::md5(secrets.md5Salt + text));
    }
    Json logIn() {
        const std::string text = "qvid=" + std::string(kQvid) + "&visitorphone=";
        return post("/vlogin2017", text + "&validateCode=" + service::md5(secrets.md5Salt + text));
    }
    /// "code" 1 is the one answer on which the game grants.
    /// `owed` as the game names what the receipt fetches, none for an older game.
    bool receipt(int goldId, int64_t getNum, int64_t surplusNum, const std::string& owed = {}) {
        return postBuyerForm("/checkItem",
                             fmt::format("&itemID={}&getNum={}&surplusNum={}", goldId, getNum, surplusNum) +
                                 (owed.empty() ? "" : "&owed=" + owed))
                   .value("code", 0) == 1;
    }
    void change(const std::function<void(Json&)>& changed) {
        service.withStore([&](service::Store& store) { changed(*service::RowsForTests(store).account(token)); });
    }
    Json account() {
        Json copy;
        service.withStore([&](service::Store& store) { copy = *service::RowsForTests(store).account(token); });
        return support::withSettledOrders(std::move(copy), folder.path() / "service", token);
    }
    /// A bundle of the mall's herbs bought with gold, as the older store's form buys it, named by the key.
    Json buyHerbsUnder(const std::string& key) {
        const std::string text = fmt::format("qvid={}&gameToken={}&itemID={}", kQvid, token, kHerbs);
        return post("/buyShopItem",
                    "playerToken=verify&" + text + "&validateCode=" + service::md5(secrets.md5Salt + text),
                    {{"Purchase-Key", key}});
    }
    /// What the service's records say of the purchase of the key, as the read of the ledger after a lost answer asks.
    std::string askedAfter(const std::string& key) {
        return postBuyerForm("/Download", "&purchaseKey=" + key).value("purchase", "");
    }
    void setGold(int64_t gold) {
        change([gold](Json& account) { service::addGold(account, gold - service::goldOf(account)); });
    }

    static constexpr int kHerbs = 21, kHerbsPrice = 10;

    support::TempDir folder;
    service::Secrets secrets = service::gameSecrets();
    /// The service's clock.
    int64_t clock = kClock;
    service::Service service;
    std::unique_ptr<httplib::Client> client;
    std::string token;
};

TEST_F(Ledger, TokensAreDrawnFromTheRandomSourceAndTellNothingOfTheClockOrTheCount) {
    const std::string second = logIn().value("token", "");
    EXPECT_THAT(token, testing::MatchesRegex("[0-9a-f]{32}"));
    EXPECT_THAT(second, testing::MatchesRegex("[0-9a-f]{32}"));
    EXPECT_NE(token, second) << "two logins of one device in one second";
    // What a guesser who knows the device, the clock and the number of accounts would try.
    for (int accounts = 0; accounts < 3; ++accounts)
        for (const std::string& guess : {token, second})
            EXPECT_NE(guess,
                      service::sha256("token" + std::string(kQvid) + std::to_string(accounts) + std::to_string(kClock))
                          .substr(0, 32));
}

/// What a reward left owing is fetched once for the account; each playthrough fetches the purchases, counting what it
/// has received, and the service holds that count and what it asks for together to the purchases.
TEST_F(Ledger, AReceiptGetsWhatIsOwedOnceAndThePurchasesOncePerPlaythrough) {
    constexpr int kGoods = 7001, kNeverBought = 7002;
    constexpr int64_t kMost = std::numeric_limits<int64_t>::max();
    change([](Json& account) {
        service::oweGoods(account, kGoods, 2);
        service::addPurchase(account, kGoods, 1);
    });
    struct Case {
        const char* what;
        int goldId;
        int64_t getNum, surplusNum;
        bool granted;
    } const cases[] = {
        {"goods never bought, with a count below nothing", kNeverBought, -1000, 1000, false},
        {"goods never bought", kNeverBought, 0, 1, false},
        {"more than is owned", kGoods, 0, 4, false},
        {"nothing", kGoods, 0, 0, false},
        {"less than nothing", kGoods, 3, -1, false},
        {"the one bought again, the game saying it has less than nothing", kGoods, -1000, 1, false},
        {"the two owed and the one bought", kGoods, 0, 3, true},
        {"the owed again", kGoods, 0, 3, false},
        {"the one bought, by another playthrough", kGoods, 0, 1, true},
        {"one more, by a playthrough that has the one bought", kGoods, 1, 1, false},
        {"one more, the game saying it has more than was sold", kGoods, 7, 1, false},
        {"counts that would wrap", kGoods, 2, kMost, false},
        {"a received count that would wrap", kGoods, kMost, 1, false},
    };
    for (const Case& one : cases) EXPECT_EQ(receipt(one.goldId, one.getNum, one.surplusNum), one.granted) << one.what;
    const Json kept = account();
    EXPECT_EQ(kept["owedGoods"].value("7001", -1), 0);
    EXPECT_EQ(kept["receivedGoods"].value("7001", -1), 1);
    EXPECT_FALSE(kept.value("receivedGoods", Json::object()).contains("7002"));
}

/// What a reward left owing in pieces is fetched by receipts of pieces alone, and what it left owing in units of the
/// row by the others: neither takes the other's count, whatever its number.
TEST_F(Ledger, PiecesOwedAndUnitsOwedAreFetchedApart) {
    constexpr int kGoods = 7001;
    change([](Json& account) {
        service::owePieces(account, kGoods, 3);
        service::oweGoods(account, kGoods, 1);
    });
    EXPECT_FALSE(receipt(kGoods, 0, 2, "1")) << "units beyond the one owed";
    EXPECT_FALSE(receipt(kGoods, 0, 4, "2")) << "pieces beyond the three owed";
    EXPECT_TRUE(receipt(kGoods, 0, 3, "2"));
    EXPECT_FALSE(receipt(kGoods, 0, 1, "2")) << "the pieces fetched";
    EXPECT_TRUE(receipt(kGoods, 0, 1, "1"));
    const Json listed = postBuyerForm("/owedGoods", "");
    EXPECT_TRUE(listed.value("owedList", Json::array()).empty());
    EXPECT_TRUE(listed.value("piecesList", Json::array()).empty());
}

TEST_F(Ledger, GoodsBoughtWithGoldAreFetchedByAnotherPlaythroughAndNoMore) {
    EXPECT_EQ(postBuyerForm("/buyShopItem", fmt::format("&itemID={}", kHerbs)).value("code", 0), 1);
    EXPECT_FALSE(receipt(kHerbs, 1, 1)) << "the buying playthrough has it";
    EXPECT_TRUE(receipt(kHerbs, 0, 1)) << "a new playthrough fetches it";
    EXPECT_EQ(service::purchasesOf(account(), kHerbs), 1);
}

// A purchase that the game names by its key is told made or not by the service's own record of it, as the read of the
// ledger after an answer that did not come asks: made where it spent, not made where it was refused, and one asked
// after before it came is given up, so that it is not made when it comes late.
TEST_F(Ledger, APurchaseNamedByItsKeyIsToldMadeOrNotByTheServicesOwnRecord) {
    setGold(0);
    EXPECT_EQ(buyHerbsUnder("poor").value("code", 0), -1) << "too little gold";
    EXPECT_EQ(askedAfter("poor"), "notMade");
    setGold(1000);
    EXPECT_EQ(buyHerbsUnder("made").value("code", 0), 1);
    EXPECT_EQ(askedAfter("made"), "made");
    EXPECT_EQ(askedAfter("made"), "made") << "asked again";
    EXPECT_EQ(service::goldOf(account()), 1000 - kHerbsPrice);

    EXPECT_EQ(askedAfter("late"), "notMade");
    EXPECT_EQ(buyHerbsUnder("late").value("code", 0), -1) << "given up";
    EXPECT_EQ(askedAfter("late"), "notMade");
    EXPECT_EQ(service::goldOf(account()), 1000 - kHerbsPrice) << "nothing spent of what was given up";
    EXPECT_EQ(service::purchasesOf(account(), kHerbs), 1);
}

// A purchase sent again under its key, as a network may send a call twice, is answered as it was the first time and
// charges nothing more: one made as made, one refused as refused, whatever the account holds since.
TEST_F(Ledger, APurchaseSentAgainUnderItsKeyIsAnsweredWithItsFirstOutcome) {
    setGold(1000);
    const Json made = buyHerbsUnder("twice");
    ASSERT_EQ(made.value("code", 0), 1);
    EXPECT_EQ(buyHerbsUnder("twice"), made);
    EXPECT_EQ(askedAfter("twice"), "made");
    EXPECT_EQ(buyHerbsUnder("twice"), made) << "after it was asked after";
    EXPECT_EQ(service::goldOf(account()), 1000 - kHerbsPrice) << "charged once";
    EXPECT_EQ(service::purchasesOf(account(), kHerbs), 1);

    setGold(0);
    const Json refused = buyHerbsUnder("poor");
    ASSERT_EQ(refused.value("code", 0), -1);
    setGold(1000);
    EXPECT_EQ(buyHerbsUnder("poor"), refused) << "refused as it was, though the gold is there now";
    EXPECT_EQ(askedAfter("poor"), "notMade");
    EXPECT_EQ(service::goldOf(account()), 1000);
    EXPECT_EQ(service::purchasesOf(account(), kHerbs), 1);
}

// A key given up stays refused however many purchases follow it, more than the answered purchases whose keys the
// account keeps, for as long as its purchase may still come: a day. Past that it is forgotten, as the answered keys
// beyond their number are, so that what the account keeps stays bounded.
TEST_F(Ledger, AGivenUpKeyStaysRefusedHoweverManyPurchasesFollow) {
    setGold(100'000);
    EXPECT_EQ(askedAfter("late"), "notMade");
    for (size_t bought = 0; bought < service::kPurchaseKeysKept + 8; ++bought)
        ASSERT_EQ(buyHerbsUnder("later-" + std::to_string(bought)).value("code", 0), 1) << bought;
    const int64_t gold = service::goldOf(account());
    EXPECT_EQ(buyHerbsUnder("late").value("code", 0), -1) << "given up";
    EXPECT_EQ(askedAfter("late"), "notMade");
    EXPECT_EQ(service::goldOf(account()), gold) << "nothing spent of what was given up";

    clock += service::kGivenUpKeptSeconds + 1;
    EXPECT_EQ(buyHerbsUnder("after-a-day").value("code", 0), 1);
    size_t kept = 0;
    for (const Json& entry : account().value("purchaseKeys", Json::array())) {
        EXPECT_NE(entry.value("key", ""), "late") << "given up more than a day ago";
        ++kept;
    }
    EXPECT_LE(kept, service::kPurchaseKeysKept) << "the answered keys alone";
}

TEST_F(Ledger, TheOneKeyCollectCountsAsTheReceiptDoes) {
    constexpr int kGoods = 7001;
    change([](Json& account) { service::addPurchase(account, kGoods, 2); });
    const auto collect = [&](int64_t getNum, int64_t surplusNum) {
        const std::string body =
            Json{{"itemlist", {{{"gold_id", kGoods}, {"getNum", getNum}, {"surplusNum", surplusNum}}}}}.dump();
        const std::string path = "/checkitemlist";
        const Json reply =
            post(path, body, {{"token", token}, {"signature", service::sha256(path + token + body + secrets.signing)}},
                 "application/json");
        return reply.value("status", -1) == 0;
    };
    EXPECT_FALSE(collect(-1000, 1000));
    EXPECT_TRUE(collect(0, 2));
    EXPECT_FALSE(collect(1, 2));
    EXPECT_FALSE(receipt(kGoods, 2, 1));
}

/// Each charge of the pay catalogue sells its own goods; an order is credited with nothing else.
TEST_F(Ledger, AnOrderIsCreditedOnlyWithTheGoodsOfItsOwnCharge) {
    constexpr int kElixirs = 1001, kMonthCard = 1102;
    const std::string payId = postBuyerForm("/createpay", "&paymoney=600&paytype=qdpay").value("payid", "");
    ASSERT_FALSE(payId.empty());
    const auto record = [&](int goldId) {
        return postBuyerForm("/recordpayinfo2017",
                             fmt::format("&payid={}&buyid={}&goldNum=1&goldID={}&chargeID=charge1&price=600&paytype=1",
                                         payId, goldId, goldId))
                   .value("code", 0) == 1;
    };
    EXPECT_FALSE(record(kMonthCard)) << "goods of another charge, at this charge's price";
    EXPECT_FALSE(record(9999)) << "goods of no charge";
    EXPECT_TRUE(record(kElixirs));
    EXPECT_EQ(postBuyerForm("/setClentResult", "&payid=" + payId).value("code", 0), 1);
    const Json kept = account();
    EXPECT_EQ(service::purchasesOf(kept, kElixirs), 1);
    EXPECT_EQ(service::purchasesOf(kept, kMonthCard), 0);
    EXPECT_EQ(kept["orders"][payId].value("chargeID", ""), "charge1");
}

/// The level comes of the yuan paid alone, the same on the main interface's reply, the VIP screen's and a board's
/// badge, and the direct shop's chest, for the third level, is refused until the payments reach it.
TEST_F(Ledger, EveryRouteReckonsTheVipLevelFromTheYuanPaid) {
    constexpr int kChest = 2002;
    const auto pay = [&](int goldId, const std::string& chargeId, int fen) {
        const std::string payId =
            postBuyerForm("/createpay", fmt::format("&paymoney={}&paytype=qdpay", fen)).value("payid", "");
        const bool recorded =
            postBuyerForm("/recordpayinfo2017", fmt::format("&payid={}&buyid={}&goldNum=1&goldID={}&chargeID={}"
                                                            "&price={}&paytype=1",
                                                            payId, goldId, goldId, chargeId, fen))
                .value("code", 0) == 1;
        return recorded && postBuyerForm("/setClentResult", "&payid=" + payId).value("code", 0) == 1;
    };
    const auto reported = [&] {
        const Json main = post("/getusersvipinfo", "playerToken=verify&gameToken=" + token + "&platForm=2");
        const Json screen = post("/getuservipinfo", "playerToken=verify&gameToken=" + token);
        EXPECT_EQ(main.value("vipLv", -1), main.value("svipLevel", -2));
        EXPECT_EQ(main.value("vipLv", -1), screen.value("vipLevel", -2)) << "the main interface and the VIP screen";
        EXPECT_EQ(main.value("payMoney", -1), screen.value("payMoney", -2));
        return std::pair(main.value("vipLv", -1), main.value("payMoney", -1));
    };
    EXPECT_EQ(reported(), std::pair(0, 0));
    EXPECT_FALSE(pay(kChest, "charge2", 1200)) << "the chest before the level that it waits for";
    const struct {
        int goldId;
        const char* chargeId;
        int fen;
        std::pair<int, int> levelAndYuan;
    } payments[] = {
        {1001, "charge1", 600, {1, 6}}, {1101, "charge_yk1", 3000, {2, 36}}, {1102, "charge_yk2", 6800, {3, 104}}};
    for (const auto& payment : payments) {
        ASSERT_TRUE(pay(payment.goldId, payment.chargeId, payment.fen)) << payment.goldId;
        EXPECT_EQ(reported(), payment.levelAndYuan) << "after " << payment.goldId;
    }
    EXPECT_TRUE(pay(kChest, "charge2", 1200));
    EXPECT_EQ(reported(), std::pair(3, 116)) << "the yuan go on counting beyond the last level";
    EXPECT_EQ(service::purchasesOf(account(), kChest), 1);
    // The badge of the patrons' board, on which the payments place the player.
    const std::string path = "/ranksys/lbInfoNew", body = Json{{"lbNum", 2}}.dump();
    const Json board =
        post(path, body, {{"token", token}, {"signature", service::sha256(path + token + body + secrets.signing)}},
             "application/json");
    EXPECT_EQ(board["message"]["userRank"].value("userSVipLevel", -1), 3) << board.dump();
    EXPECT_TRUE(board["message"]["userRank"].value("isRanking", false));
}

/// The Daily Elixirs of the direct shop sell twice a day: a third order that day is refused with its reason, whatever
/// the game let the player tap, and changes nothing; the next day sells twice again.
TEST_F(Ledger, ADirectShopPackIsSoldNoMoreThanItsTimesInItsPeriod) {
    constexpr int kDailyElixirs = 2001, kLanternToken = 100001;
    const auto open = [&] { return postBuyerForm("/createpay", "&paymoney=600&paytype=qdpay").value("payid", ""); };
    const auto record = [&](const std::string& payId) {
        return postBuyerForm("/recordpayinfo2017",
                             fmt::format("&payid={}&buyid={}&goldNum=1&goldID={}&chargeID=charge1&price=600&paytype=1",
                                         payId, kDailyElixirs, kDailyElixirs));
    };
    const auto buy = [&] {
        const std::string payId = open();
        return record(payId).value("code", 0) == 1 &&
               postBuyerForm("/setClentResult", "&payid=" + payId).value("code", 0) == 1;
    };
    ASSERT_TRUE(buy());
    ASSERT_TRUE(buy());
    const std::string third = open();
    const Json before = account();
    const Json refused = record(third);
    EXPECT_EQ(refused.value("code", 0), -1);
    EXPECT_EQ(refused.value("message", ""), "No more of these can be bought.");
    EXPECT_EQ(postBuyerForm("/setClentResult", "&payid=" + third).value("code", 0), -1) << "no goods to pay for";
    EXPECT_EQ(account(), before) << "the refusal grants nothing";
    EXPECT_EQ(service::purchasesOf(before, kDailyElixirs), 2);
    EXPECT_EQ(service::specialGoodsOf(before, kLanternToken), 2 * 5) << "the bonus of each purchase";
    const std::string path = "/getActDirectShop", body = "{}";
    const Json shop =
        post(path, body, {{"token", token}, {"signature", service::sha256(path + token + body + secrets.signing)}},
             "application/json");
    int shown = -1;
    for (const Json& pack : shop["message"]["directShop"]["showShopList"])
        if (pack.value("key", 0) == kDailyElixirs) shown = pack.value("extimes", -1);
    EXPECT_EQ(shown, 2) << "as the shop shows it: " << shop.dump();

    clock += 24 * 60 * 60;
    EXPECT_TRUE(buy()) << "a new day";
    EXPECT_TRUE(buy());
    EXPECT_EQ(record(open()).value("code", 0), -1);
    EXPECT_EQ(service::purchasesOf(account(), kDailyElixirs), 4);
}

/// Two devices of one account hold the last of a limited purchase at one moment. Every limited goods that an order is
/// recorded for: the first device's order, recorded and not yet paid, holds the last one, so that the second is refused
/// as it records, before any payment opens, with the goods' entry as its list shows it; the first then pays. An order
/// that is not paid within the time an order holds lapses, and frees its goods for another.
TEST_F(Ledger, AnOrderInFlightHoldsTheLastOfALimitUntilItIsPaidOrLapses) {
    const std::string path = "/getActDirectShop", body = "{}";
    const auto directShopEntry = [&](int key) {
        const Json shop =
            post(path, body, {{"token", token}, {"signature", service::sha256(path + token + body + secrets.signing)}},
                 "application/json");
        for (const Json& pack : shop["message"]["directShop"]["showShopList"])
            if (pack.value("key", 0) == key) return pack;
        return Json();
    };
    const auto limitGiftEntry = [&](int id) {
        const Json list = post("/getuserlimitgift", "gamePackage=x&platForm=2&gameToken=" + token);
        for (const Json& gift : list.value("itemList", Json::array()))
            if (gift.value("gold_id", 0) == id) return gift;
        return Json();
    };
    const auto signedPost = [&](const std::string& route, const Json& fields) {
        const std::string text = fields.dump();
        return post(route, text,
                    {{"token", token}, {"signature", service::sha256(route + token + text + secrets.signing)}},
                    "application/json");
    };
    // A pop-up gift's buy log is opened as the player taps it, and ties the order once it is recorded.
    constexpr int kMoneyPopGift = 2;
    std::string popGiftLog;
    const auto tapPopGift = [&] {
        popGiftLog = signedPost("/createUserPopGiftBuyLog", {{"gift_id", kMoneyPopGift}}).value("_id", "");
    };
    const auto tiePopGift = [&](const std::string& payId) {
        signedPost("/updateUserPopGiftBuyLog", {{"status", 0}, {"_id", popGiftLog}, {"payID", payId}});
    };
    struct Limited {
        const char* what;
        int goldId;
        const char* chargeId;
        int price;
        std::string named;  ///< the fields of an activity's order
        int most;
        std::function<Json()> listed;  ///< the goods' entry as their list shows it; null where no list is read here
        const char* refusal = "No more of these can be bought.";
        std::function<void()> tapped = {};                      ///< what the game asks as the player taps
        std::function<void(const std::string&)> recorded = {};  ///< what it tells once the order is recorded
    } const goods[] = {
        {"Daily Elixirs of the direct shop, twice a day", 2001, "charge1", 600, "", 2,
         [&] { return directShopEntry(2001); }},
        {"the Captain's Chest of the direct shop, once ever", 2002, "charge2", 1200, "", 1,
         [&] { return directShopEntry(2002); }},
        {"goods of the treasure hunt's market, once", 1201, "charge1", 600, "&activityID=7&giftID=3&giftType=3", 1,
         [] { return Json(); }},
        {"the silver month card, six of 30 days to the most that a card holds", 1101, "charge_yk1", 3000, "", 6,
         [] { return Json(); }, "The card holds as many days as it can."},
        {"a pop-up gift sold for money, once", 1002, "charge2", 1200, "", 1,
         [&] {
             const Json count = signedPost("/checkUserPopGiftCount", {{"gift_id", kMoneyPopGift}});
             return Json{{"user_buy_count", count.value("user_buy_count", -1)}};
         },
         "No more of these can be bought.", tapPopGift, tiePopGift},
        {"a welfare fund, once", 1010, "charge4", 3000, "", 1, [] { return Json(); }},
    };
    // The Captain's Chest waits for VIP 3.
    change([](Json& account) { account["paidOrders"] = {{"count", 1}, {"fen", 10000}}; });
    const auto open = [&](int price) {
        return postBuyerForm("/createpay", fmt::format("&paymoney={}&paytype=qdpay", price)).value("payid", "");
    };
    const auto record = [&](const Limited& limited, const std::string& payId, bool tapped = false) {
        if (limited.tapped && !tapped) limited.tapped();
        const Json reply =
            postBuyerForm("/recordpayinfo2017",
                          fmt::format("&payid={}&buyid={}&goldNum=1&goldID={}&chargeID={}&price={}&paytype=1{}", payId,
                                      limited.goldId, limited.goldId, limited.chargeId, limited.price, limited.named));
        if (limited.recorded && reply.value("code", 0) == 1) limited.recorded(payId);
        return reply;
    };
    const auto pay = [&](const std::string& payId) {
        return postBuyerForm("/setClentResult", "&payid=" + payId).value("code", 0) == 1;
    };
    const auto paidOrdersOf = [&](int goldId) {
        int paid = 0;
        const Json kept = account();
        for (const Json& order : kept.value("orders", Json::object()))
            paid += order.value("paid", false) && order.value("goldID", 0) == goldId;
        return paid;
    };
    for (const Limited& limited : goods) {
        SCOPED_TRACE(limited.what);
        for (int bought = 1; bought < limited.most; ++bought) {
            const std::string payId = open(limited.price);
            ASSERT_EQ(record(limited, payId).value("code", 0), 1);
            ASSERT_TRUE(pay(payId));
        }
        const std::string first = open(limited.price), second = open(limited.price);
        ASSERT_EQ(record(limited, first).value("code", 0), 1) << "the first device holds the last one";
        EXPECT_EQ(record(limited, first).value("code", 0), 1) << "and may record its own order again";
        if (limited.tapped) limited.tapped();
        const Json before = account();
        const Json refused = record(limited, second, true);
        EXPECT_EQ(refused.value("code", 0), -1) << refused.dump();
        EXPECT_EQ(refused.value("message", ""), limited.refusal);
        EXPECT_EQ(account(), before) << "the refusal notes nothing";
        EXPECT_FALSE(pay(second)) << "no payment opens for the refused order";
        if (const Json listed = limited.listed(); !listed.is_null()) {
            for (const auto& [key, value] : listed.items())
                EXPECT_EQ(refused.value("limit", Json::object()).value(key, Json()), value)
                    << "the refusal brings the list's " << key;
        } else if (refused.contains("limit")) {
            EXPECT_EQ(refused["limit"].value("bought", -1), limited.most);
        }
        // Cancelled, as the player's Cancel or the next start's word of an order left unpaid cancels it, the first
        // holds nothing: another order takes the last one at once. A payment confirmed later is still credited.
        const std::string third = open(limited.price);
        EXPECT_EQ(postBuyerForm("/setClentResult", "&payid=" + first + "&result=2").value("code", 0), 1);
        EXPECT_EQ(record(limited, third).value("code", 0), 1) << "the cancelled order holds nothing";
        EXPECT_EQ(postBuyerForm("/setClentResult", "&payid=" + third + "&result=2").value("code", 0), 1);
        ASSERT_TRUE(pay(first));
        EXPECT_EQ(record(limited, second).value("code", 0), -1) << "once the first is paid";
        EXPECT_EQ(paidOrdersOf(limited.goldId), limited.most) << "the service's rows hold the limit's orders";

        // A new period frees a daily pack; the others are sold out for good. An order that the player cancels, or
        // that lapses, frees its goods.
        clock += service::kUnpaidOrderHolds;
        if (limited.goldId != 2001) continue;
        clock += 24 * 60 * 60;
        const std::string unpaid = open(limited.price), cancelled = open(limited.price), later = open(limited.price);
        ASSERT_EQ(record(limited, unpaid).value("code", 0), 1);
        ASSERT_EQ(record(limited, cancelled).value("code", 0), 1) << "twice a day";
        EXPECT_EQ(record(limited, later).value("code", 0), -1) << "both of the day held";
        EXPECT_EQ(limitGiftEntry(2001).value("sum_limit", -1), 0) << "the limited gifts' list counts them alike";
        EXPECT_EQ(postBuyerForm("/checkuserlimitgift", "&goldID=2001")["limit"].value("sum_limit", -1), 0);
        EXPECT_EQ(postBuyerForm("/setClentResult", "&payid=" + cancelled + "&result=2").value("code", 0), 1);
        EXPECT_EQ(paidOrdersOf(2001), 2) << "a cancel credits nothing";
        ASSERT_EQ(record(limited, later).value("code", 0), 1) << "the cancelled order holds nothing";
        const std::string fourth = open(limited.price);
        clock += service::kUnpaidOrderHolds - 1;
        EXPECT_EQ(record(limited, fourth).value("code", 0), -1) << "a moment before the orders lapse";
        clock += 1;
        EXPECT_EQ(directShopEntry(2001).value("extimes", -1), 0) << "the lapsed orders hold nothing";
        EXPECT_EQ(record(limited, fourth).value("code", 0), 1);
        EXPECT_TRUE(pay(fourth));
    }
}

}  // namespace

namespace {

TEST_F(Ledger, AskingForOrderAfterOrderKeepsAFewOpenAndEveryPaidOne) {
    const auto order = [&] { return postBuyerForm("/createpay", "&paymoney=600&paytype=qdpay").value("payid", ""); };
    const std::string paid = order();
    ASSERT_TRUE(
        postBuyerForm("/recordpayinfo2017",
                      "&payid=" + paid + "&buyid=1001&goldNum=1&goldID=1001&chargeID=charge1&price=600&paytype=1")
            .value("code", 0) == 1);
    ASSERT_EQ(postBuyerForm("/setClentResult", "&payid=" + paid).value("code", 0), 1);
    const std::string oldest = order();
    std::set<std::string> given;
    std::string latest;
    for (int more = 0; more < 200; ++more) given.insert(latest = order());
    EXPECT_EQ(given.size(), 200u) << "each order has an id of its own";
    const Json orders = account()["orders"];
    EXPECT_LE(orders.size(), 65u);
    EXPECT_TRUE(orders.contains(paid));
    EXPECT_TRUE(orders.contains(latest));
    EXPECT_FALSE(orders.contains(oldest));
}

}  // namespace
