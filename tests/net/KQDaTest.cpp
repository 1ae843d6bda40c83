/*
 * Checks how KQDa turns game events into analytics records and how it grants goods, along with the
 * texts for times and counts. Events posted through analytics::post travel over the event
 * dispatcher to KQDa, and a recording sink keeps what comes out. Grants are read back from the
 * history. The tests rewrite rows of the sample item tables first, so one sample item can stand as
 * a bundle, as coins or as a list of rounds.
 */
#include "net/KQDa.h"

#include <gmock/gmock.h>

#include "app/Localization.h"
#include "core/Digest.h"
#include "core/TextUtils.h"
#include "core/TimeUtils.h"
#include "data/codes/ItemKind.h"
#include "platform/engine/input/EventDispatcher.h"
#include "state/History.h"
#include "state/HistoryGood.h"
#include "support/RecordingSink.h"
#include "support/SampleWorld.h"

namespace {

using namespace support::sample;
using host::Property;

class Hub : public support::SampleWorld {
protected:
    Hub() {
        history->InitHistory();
        engine::EventDispatcher::getInstance()->addCustomEventListener(analytics::kEventName, KQDa::procCustomEvent);
    }
    // The dispatcher is reached through getInstance() and is not part of the fixture, so a
    // listener left on it could hear the events of a later test a second time.
    ~Hub() override { engine::EventDispatcher::getInstance()->removeAllEventListeners(); }

    support::RecordingSink sink;
};

// Each property gets a fixed type: the number 12 becomes the text "12", "1,2," a list of two with
// nothing for its last comma, and true becomes 1. A missing current_lap is filled in as 0, and the
// unlisted dungeon_name is dropped.
TEST_F(Hub, ShapesTheFixedEventsAndNeverPassesTheTokenOn) {
    analytics::post("dungeon_start",
                    {{"dungeon_id", 12}, {"hero_list", "1,2,"}, {"is_first_clear", true}, {"dungeon_name", "x"}});
    const host::Properties start = sink.named("dungeon_start").at(0);
    EXPECT_EQ(start.at("dungeon_id"), Property("12"));
    EXPECT_EQ(start.at("hero_list"), Property(std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(start.at("is_first_clear"), Property(1));
    EXPECT_EQ(start.at("current_lap"), Property(0));
    EXPECT_FALSE(start.contains("dungeon_name"));

    analytics::post("login", {{"token", "secret"}});
    EXPECT_EQ(sink.account, sha256Hex("secret"));
    EXPECT_FALSE(sink.named("login").at(0).contains("token"));
}

TEST_F(Hub, AKeptSelectionIsSentOnce) {
    // The selection waits here until a select_time arrives, whose diff of 9 is merged into it. The
    // second select_time finds nothing waiting, so its diff of 1 sends no event.
    KQDa::waitSelectTimeAsync("goldmall_select", {{"good_id", 4}});
    analytics::post("select_time", {{"diff", 9}});
    analytics::post("select_time", {{"diff", 1}});
    EXPECT_THAT(sink.named("goldmall_select"), testing::ElementsAre(host::Properties{{"diff", 9}, {"good_id", 4}}));
}

TEST_F(Hub, ABundleGivesItsItemsAndOnlyTheLocksEffectItsGold) {
    constexpr int kBundle = kLantern, kCoins = kSpurs, kContent = 9000;
    qvData->dicItem.find(kCoins)->ueid = ItemKind::Gold;
    qvData->dicItem.find(kCoins)->power = 10;
    qvData->dicItem.find(kBundle)->ueid = ItemKind::Bundle;
    qvData->dicItem.find(kBundle)->seid = {kContent};
    // The list opens with the amount, 5, and goes on with item ids raised by one. The herb is
    // counted five times, the sword makes a single entry in goods, and 30000 adds to neither. The
    // coins are worth 5 times their power of 10, the 50 expected after the lock's effect.
    qvData->dicSeid[kContent].special_effe = {5, kHerb + 1, kIronSword + 1, kCoins + 1, 30000};

    KQDa::GenerateGoodsEffect(kBundle, 1, 2);
    EXPECT_EQ(history->getConsumeGoodNum(kHerb), 5);
    EXPECT_EQ(history->goods.size(), 1u);
    EXPECT_EQ(history->GetGold(), 0);
    KQDa::GenerateLocksEffect(kBundle);
    EXPECT_EQ(history->var(Var::GoldMirror), 50);
}

TEST_F(Hub, MallGoodsAreGrantedCountedAndReported) {
    qvData->dicGoldMall.push_back({.gold_id = 777, .good_id = kHerb, .num = 10});
    // Three of a row that holds ten give 30 herbs, while the event reports the 3 granted, not the
    // 30.
    KQDa::getGoodsToBackpack(777, 3, "sweep");
    EXPECT_EQ(history->getConsumeGoodNum(kHerb), 30);
    EXPECT_EQ(sink.named("item_changed").at(0).at("change_num"), Property(3));
    // A reward leaves the count of received purchases alone, so a purchase of the row still waits whole.
    EXPECT_EQ(KQDa::getGoodReceiveBeforeNum(777), 0);

    // Received beyond the purchases, as an older save that counted rewards may say: nothing waits, and it is told once.
    KQDa::SaveGoodsReceiveNum(777, 3);
    EXPECT_EQ(KQDa::getGoodsReceiveNum(777), 0);
    EXPECT_EQ(KQDa::getGoodsReceiveNum(777), 0);
    EXPECT_EQ(sink.named("item_num_error").size(), 1u);

    KQDa::SaveGoodsReceiveNum(777, 1697);
    // After a save of 1697, asking for 800 yields only 102: the result is capped, not an echo of
    // the request.
    EXPECT_EQ(KQDa::CheckGoodsReceiveNum(777, 800), 102);
    // 90061 seconds are 25 hours, 1 minute and 1 second; a duration lets its hours run past 24.
    EXPECT_EQ(KQDa::timestampToTimeString2(90061, KQDa::kDuration), "25:01:01");
}

}  // namespace

TEST_F(Hub, ShopAndActivityTextsUseTheLocalisedWords) {
    EXPECT_EQ(KQDa::timestampToTimeString2(0, KQDa::kMonthDayAndTime), "01" + LL("yue") + "01" + LL("ri") + "08:00");
    // The first is 00:30 UTC, hence 08:30 in UTC+8. The second is 16:00 UTC, which is midnight
    // there, so one second less still shows 23:59 of the day before.
    constexpr int64_t kFirstOfMarch2024At0030 = 1709253000, kSixteenHundredUtc = 1709308800;
    EXPECT_EQ(timetToTimeString2(kFirstOfMarch2024At0030, kMonthDayAndTime),
              "03" + LL("yue") + "01" + LL("ri") + "08:30");
    EXPECT_EQ(timetToTimeString2(kSixteenHundredUtc - 1, kMonthDayAndTime),
              "03" + LL("yue") + "01" + LL("ri") + "23:59");
    EXPECT_EQ(timetToTimeString2(kSixteenHundredUtc, kMonthDayAndTime), "03" + LL("yue") + "02" + LL("ri") + "00:00");

    // The draw log shows the device's own time; every other text the services' UTC+8.
    const std::string zone = getenv("TZ") ? getenv("TZ") : "";
    // In a TZ value the sign counts westward, so "TEST-3" is three hours ahead of UTC.
    for (const auto& [deviceZone, text] :
         {std::pair{"UTC0", "1970-01-01 00:00:00"}, {"TEST-3", "1970-01-01 03:00:00"}}) {
        setenv("TZ", deviceZone, 1);
        tzset();
        EXPECT_EQ(KQDa::dateFormat(0), text);
        EXPECT_EQ(timetToTimeString2(0, kDateAndTime), "1970-01-01 08:00:00");
    }
    // The zone belongs to the whole process, so it is put back for later tests; an empty saved
    // text counts as a variable that was not set.
    zone.empty() ? unsetenv("TZ") : setenv("TZ", zone.c_str(), 1);
    tzset();

    struct Count {
        int count, firstShortened;
        std::string text;
    };
    // From the threshold on, counts are cut down to whole ten thousands, with a plus for any
    // remainder: 15000 gives "10k+", 250000 just "250k". Below it they stay in full, as 99999 does
    // with a threshold of 100000, and so do negative ones.
    const Count counts[] = {
        {9999, 10000, "9999"},     {10000, 10000, "10k"},    {15000, 10000, "10k+"},
        {250000, 10000, "250k"},   {99999, 100000, "99999"}, {100000, 100000, "100k"},
        {100001, 100000, "100k+"}, {0, 100000, "0"},         {-20000, 10000, "-20000"},
    };
    for (const Count& c : counts) EXPECT_EQ(shortCountText(c.count, c.firstShortened), c.text) << c.count;
}

TEST_F(Hub, NewItemsGoInFrontAndOnlyThePlacesThatSellRoundsBuyThem) {
    history->goods.clear();
    KQDa::GenerateGoodsEffect(kIronSword, 5, 1);
    KQDa::GenerateGoodsEffect(kAshSpear, 1, 1);
    KQDa::GenerateGoodsEffect(kHerb, 5, 0);
    KQDa::GenerateGoodsEffect(kHerb, 5, 0);
    ASSERT_EQ(history->goods.size(), 2u);
    EXPECT_EQ(history->goods[0]->GetGoodID(), kAshSpear);
    EXPECT_EQ(history->goods[1]->GetGoodID(), kIronSword);
    EXPECT_EQ(history->getConsumeGoodNum(kHerb), 10);

    // A walk over the table puts its last match first.
    for (const int weapon : {kIronSword, kDawnbrand}) qvData->dicItem.find(weapon)->price = 255;
    qvData->dicItem.find(kSpurs)->ueid = ItemKind::AllTreasureWeapons;
    history->goods.clear();
    KQDa::GenerateGoodsEffect(kSpurs, 1, 0);
    std::vector<int> order;
    for (const auto& good : history->goods) order.push_back(good->GetGoodID());
    // A missing item gets the place order.size(), so the second comparison below proves that both
    // weapons are there.
    const auto place = [&](int item) { return std::ranges::find(order, item) - order.begin(); };
    EXPECT_LT(place(kDawnbrand), place(kIronSword));
    EXPECT_LT(place(kIronSword), static_cast<std::ptrdiff_t>(order.size()));

    constexpr int kRoundList = 9001;
    GoodAttr& rounds = *qvData->dicItem.find(kLantern);
    rounds.ueid = ItemKind::BoughtRounds;
    rounds.seid = {kRoundList};
    // For this kind of item the list holds the rounds themselves, 3 and 7, with no amount in front
    // as a bundle has.
    qvData->dicSeid[kRoundList].special_effe = {3, 7};
    history->goods.clear();
    KQDa::GenerateGoodsEffect(kLantern, 1, 1);
    EXPECT_TRUE(history->bought_rounds.empty());
    KQDa::GenerateGoodsEffect(kLantern, 1, 1, {.buysRounds = true});
    EXPECT_EQ(history->bought_rounds, (std::set<int>{3, 7}));
}

TEST_F(Hub, APlaceCanGrantOnlyTheFirstRowAndCountItsOwnTask) {
    qvData->dicGoldMall.push_back({.gold_id = 778, .good_id = kHerb, .num = 2});
    qvData->dicGoldMall.push_back({.gold_id = 778, .good_id = kElixir, .num = 1});
    int tasks = 0;
    const BackpackGrant activity{.firstRowOnly = true,
                                 .reportsNumber = true,
                                 .reason = "draw",
                                 .recordTask = [&](const GoldMall& row, int count) { tasks += row.num * count; }};
    // Two rows share the id 778. With firstRowOnly the herb row alone is granted, 2 times 3, and
    // recordTask counts the same 6. reportsNumber makes the event name the herb by its id plus
    // one; the plain "sweep" grant below reports the id itself and gives both rows.
    KQDa::getGoodsToBackpack(778, 3, activity);
    EXPECT_EQ(history->getConsumeGoodNum(kHerb), 6);
    EXPECT_EQ(history->getConsumeGoodNum(kElixir), 0);
    EXPECT_EQ(tasks, 6);
    const host::Properties changed = sink.named("item_changed").at(0);
    EXPECT_EQ(changed.at("good_id"), Property(int{kHerb + 1}));
    EXPECT_EQ(changed.at("change_num"), Property(3));

    KQDa::getGoodsToBackpack(778, 1, "sweep");
    EXPECT_EQ(history->getConsumeGoodNum(kElixir), 1);
    EXPECT_EQ(sink.named("item_changed").at(1).at("good_id"), Property(int{kHerb}));
}
