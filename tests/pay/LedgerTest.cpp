/*
 * Checks the purchase ledger: what it takes from the service's JSON, how it keeps records per
 * account, how purchase limits and offers are counted, and what happens to a damaged file of open
 * orders. Ledgers are built inside each test, while the account token and the writable folder come
 * from the shared world around them. The damage mark of the order file belongs to the class and
 * not to one ledger, so it outlives each of them.
 */
#include <json/value.h>

#include <filesystem>
#include <optional>
#include <string>

#include "core/JsonAccess.h"
#include "core/TimeUtils.h"
#include "pay/QvAccountBuy.h"
#include "pay/QvGamePay.h"
#include "platform/engine/system/FileUtils.h"
#include "support/OnlineWorld.h"

namespace {

Json::Value parsed(std::string_view text) {
    Json::Value value;
    EXPECT_TRUE(js::parse(text, value));
    return value;
}

using LedgerTest = support::OnlineWorld;

TEST_F(LedgerTest, PassesOverAListThatIsNoArrayAndStopsAtAMalformedEntry) {
    QvAccountBuy ledger;
    ledger.AddPayTimes(7, false, 30);
    // The null buy_list is passed over without clearing anything, so the 30 noted for product 7
    // stays, and the lists after it are still read.
    EXPECT_TRUE(ledger.ParseJson(
        parsed(R"({"gold_num": 9, "buy_list": null, "gift_list": [{"giftID": 2, "times": 1}]})"), true));
    EXPECT_EQ(ledger.GetGoldNum(), 9);
    EXPECT_EQ(ledger.GetYBTimes(7), 30);
    EXPECT_EQ(ledger.GetExGiftTimes(2), 1);

    // The 5 is no object and stops the reading. Neither 7 nor 8 counts as bought afterwards,
    // although 8 stood ahead of the bad entry. Gift 2 keeps its count because the empty gift_list
    // is not reached. A failed ParseJson can thus leave the ledger changed, unlike takeLedger.
    EXPECT_FALSE(ledger.ParseJson(parsed(R"({"buy_list": [{"id": 8, "times": 1}, 5], "gift_list": []})"), true));
    EXPECT_FALSE(ledger.isBuy(7) || ledger.isBuy(8));
    EXPECT_EQ(ledger.GetExGiftTimes(2), 1);
}

/// A reply's ledger is taken whole or not at all: one without its gold as a number would read as no gold.
TEST_F(LedgerTest, AReplysLedgerIsTakenOnlyWithItsGoldAndOnlyWhole) {
    QvAccountBuy ledger;
    ledger.ParseJson(parsed(R"({"gold_num": 40, "buy_list": [{"id": 7, "times": 2}]})"), true);
    // In turn: no gold, gold as a string, no object at all, and a good gold number with a bad
    // entry behind it. The last would leave 9 in the ledger if the gold were stored before the
    // list is checked. One ledger serves all four, so a change by any of them shows.
    for (const char* refused : {R"({"buy_list": []})", R"({"gold_num": "9", "buy_list": []})", R"([9])",
                                R"({"gold_num": 9, "buy_list": [{"id": 8, "times": 1}, 5]})"}) {
        EXPECT_FALSE(ledger.takeLedger(parsed(refused))) << refused;
        EXPECT_EQ(ledger.GetGoldNum(), 40) << refused;
        EXPECT_EQ(ledger.GetPayTimes(7), 2) << refused;
    }
    EXPECT_TRUE(ledger.takeLedger(parsed(R"({"gold_num": 9, "buy_list": [{"id": 8, "times": 1}]})")));
    EXPECT_EQ(ledger.GetGoldNum(), 9);
    EXPECT_EQ(ledger.GetPayTimes(8), 1);
}

TEST_F(LedgerTest, EachAccountKeepsItsOwn) {
    QvAccountBuy ledger;
    ledger.AddPayTimes(7, true, 0);
    // The ledger still holds the first account's purchase when the token changes. The save must
    // not carry it over to the next player, and the load after switching back must find it again.
    qvData->playerToken = "the next player";
    ledger.SavePayRecord(true);
    EXPECT_FALSE(ledger.isBuy(7));
    qvData->playerToken = kToken;
    ledger.LoadPayRecord();
    EXPECT_TRUE(ledger.isBuy(7));
}

TEST_F(LedgerTest, ALimitStartsAgainWithItsCycle) {
    constexpr int64_t kBought = 1'748'865'600;
    const int64_t end = nextCycleTimet(kBought, kDailyCycle);
    QvAccountBuy ledger;
    ledger.ParseShopExchangeJson(parsed(R"({"x": {"objectid": 3, "extimes": 2, "reftime": 1748865600000}})"));
    // The service's times and setTime count milliseconds, the cycle's end counts seconds. The
    // limit holds through the last millisecond before the end and is free again exactly at it.
    // Cycle 0 never starts again, so both purchases still count there.
    ledger.setTime(Json::Int64{end * 1000 - 1});
    EXPECT_EQ(ledger.GetCurCyclePayTimes(3, kDailyCycle), 2);
    ledger.setTime(Json::Int64{end * 1000});
    EXPECT_EQ(ledger.GetCurCyclePayTimes(3, kDailyCycle), 0);
    EXPECT_EQ(ledger.GetCurCyclePayTimes(3, 0), 2);
}

TEST_F(LedgerTest, AStagesOwnOfferComesBeforeTheGeneralOne) {
    QvAccountBuy ledger;
    ledger.ParseEggs(parsed(R"([{"title": "any", "game_scene": 999, "open_lowhp": 1},
                                {"title": "own", "game_scene": 4, "open_lowhp": 1}])"));
    // Neither offer is opened for this occasion, only for low HP, so there is none to give.
    EXPECT_EQ(ledger.getMaxRoundEgg(4), nullptr);
    EXPECT_EQ(ledger.getLowHPEgg(4)->title, "own");
    // Noting scene 4 uses up its own offer, and the general one, listed under scene 999, takes its
    // place. That one is used up by noting 1000, not 999.
    ledger.AddEggsList(4);
    EXPECT_EQ(ledger.getLowHPEgg(4)->title, "any");
    ledger.AddEggsList(1000);
    EXPECT_EQ(ledger.getLowHPEgg(4), nullptr);
}

TEST_F(LedgerTest, GoodsWithoutAPriceAreNotListed) {
    // The row points at a charge that does not exist, and the good is left out. Good 1004 costs
    // nothing but is listed: being free is not the same as having no price.
    addRow("good_charge", R"({"id": 1900, "good_id": 1, "charge_id": "lost"})");
    const QvGoodCharge& goods = *qvData->gamePay->getGoodCharge();
    EXPECT_EQ(goods.getGoodItemById(1900), nullptr);
    EXPECT_TRUE(goods.getGoodItemById(1004)->isFree());
    EXPECT_EQ(goods.getGoodItemById(1001)->goodIndex, support::sample::kElixir);
}

// A file of the open orders that is there and does not read is damaged, which a missing one or an empty list is not:
// it goes aside, the damage is noted for the player, and a later record writes a new file beside it.
TEST_F(LedgerTest, AFileOfOpenOrdersThatDoesNotReadIsSetAsideAndItsDamageNoted) {
    struct Case {
        const char* name;
        std::optional<std::string> file;
        bool read, damaged;
    };
    // `read` is what ParsePayIDs returns, so an empty list gives false just as a missing file
    // does, and only the damage mark tells these from a broken file. The random bytes carry their
    // length because they include a zero, at which a plain C string would end.
    const Case cases[] = {
        {"missing", std::nullopt, false, false},
        {"an empty list", "[]", false, false},
        {"a list", R"([{"payid": "T1n1", "buyid": 3}])", true, false},
        {"cut short", R"([{"payid": "T1n1", "bu)", false, true},
        {"emptied", "", false, true},
        {"no list", R"({"payid": "T1n1"})", false, true},
        {"random bytes", std::string("\x9c\x01\xfe\x7f\x00\xd3", 6), false, true},
    };
    const std::string path = engine::FileUtils::getWritablePath() + "failrecord.info";
    const auto text = [](const std::string& file) { return engine::FileUtils::readText(file).value_or("(none)"); };
    for (const Case& tried : cases) {
        SCOPED_TRACE(tried.name);
        // Clears the mark that the case before may have left, since it is shared by all ledgers.
        QvAccountBuy::failRecordDamageTold();
        std::filesystem::remove(path + ".damaged");
        std::filesystem::remove(path);
        if (tried.file) {
            ASSERT_TRUE(engine::FileUtils::writeFile(path, *tried.file));
        }
        // The files were removed behind the back of FileUtils, so what it has cached about them is
        // dropped before the ledger looks.
        engine::FileUtils::purgeCachedEntries();

        QvAccountBuy ledger;
        EXPECT_EQ(ledger.ParsePayIDs(), tried.read);
        EXPECT_EQ(ledger.GetFailRecordSize(), tried.read ? 1 : 0);
        EXPECT_EQ(QvAccountBuy::failRecordsDamaged(), tried.damaged);
        if (!tried.damaged) {
            EXPECT_FALSE(engine::FileUtils::isFileExist(path + ".damaged"));
            continue;
        }
        // Writes the order file anew after the damage. The copy set aside must still hold the old
        // bytes unchanged, and the new record must be in the fresh file.
        ledger.AddFailRecord("T2n2", 4);
        EXPECT_EQ(text(path + ".damaged"), *tried.file);
        EXPECT_NE(text(path).find("T2n2"), std::string::npos);
    }
}

}  // namespace
