#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <tuple>

#include "platform/engine/system/FileUtils.h"
#include "service/Ledger.h"
#include "service/Service.h"
#include "service/Store.h"
#include "state/save/CheckedSave.h"
#include "state/save/DHistoryParser.h"
#include "state/save/DSaveHistory.h"
#include "support/GameProcess.h"
#include "support/Paths.h"
#include "support/RowsForTests.h"
#include "support/RunningGame.h"
#include "support/ServiceHolds.h"
#include "ui/account/cloud/StoreManager.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kVariant = "modern";
constexpr int kLanternToken = 100001;
/// The items of the bag that the hunt's goods are: Healing Herbs and Storm Charms.
constexpr int kHealingHerb = 20, kStormCharm = 26;

std::string steps(const char* name) {
    return "include " + (support::sourceDir() / "tests/play/steps" / name).string();
}

/// The treasure hunt opened by the story menu's button, on the page of a tab.
std::string theHunt(int tab) {
    return fmt::format(
        "tap btn_xunLongTanBao\nwait-for view_xunLongTanBaoUI\nwait 30\ntap list_acts/item_tab[{}]\nwait 10", tab);
}

/// A claim of the hunt, or a purchase: how the player makes it, what the service holds of the account before, and
/// what the next start offers of it again, as the service's limits say.
struct HuntClaim {
    const char* name;
    const char* path;
    /// From the story's menu to the tap, and the tap.
    std::string reach, claim;
    /// The kills that the battles reported and the tokens that the account holds, before the hunt is first read.
    int kills = 0, tokens = 0;
    /// The item of the bag that the claim brings, one piece, which the service owes until a receipt fetches it; -1
    /// for tokens alone.
    int item = -1;
    /// The next start's steps on the hunt: the same claim offered again or not, and where it is, made.
    std::string again;
    /// Whether `again` claims a second time, and the service acts on it; what that second claim spends of the tokens
    /// and of the gold.
    bool claimsAgain = false;
    int tokensAgain = 0, goldAgain = 0;
};

void PrintTo(const HuntClaim& claim, std::ostream* out) {
    *out << claim.name;
}

/// The got-goods popup put away.
constexpr const char* kGotGoods = "wait-for view_lingQuJieGuo\nwait 10\ntap view_lingQuJieGuo/btn_queDing\nwait 10";

const HuntClaim kClaims[] = {
    // The first day: ten tokens and a Healing Herb. A day once signed is not offered again on the same day.
    {.name = "Day",
     .path = "/getMonthTaskActivitySignReward",
     .reach = theHunt(0),
     .claim = "tap btn_signIn",
     .item = kHealingHerb,
     .again = "tap list_acts/item_tab[0]\nwait 10\nexpect list_day19/item_day[0]/img_claimed\ntap btn_signIn\n"
              "wait-for text \"Not time to sign in yet!\""},
    // The first bounty, thirty tokens for three kills. Claimed, it offers no claim.
    {.name = "Bounty",
     .path = "/getMonthTaskActivityReward",
     .reach = theHunt(1) + "\ntap n12\nwait-for view_xltbTaskUI\nwait 10",
     .claim = "tap view_xltbTaskUI/n4/item_task[0]/n6",
     .kills = 3,
     .again = "tap list_acts/item_tab[1]\nwait 10\ntap n12\nwait-for view_xltbTaskUI\nwait 10\n"
              "expect view_xltbTaskUI/n4/item_task[0]/n8\nexpect not view_xltbTaskUI/n4/item_task[0]/n6\n"
              "tap view_xltbTaskUI/n5\nwait 10"},
    // A Storm Charm for five tokens, of the two that the exchange allows: the second is made, and then none is left.
    {.name = "Exchange",
     .path = "/getMonthTaskActivityShopReward",
     .reach = theHunt(3) + "\ntap n3 text \"Storm Charm\"\nwait-for n8\nwait 10",
     .claim = "tap n52",
     .tokens = 20,
     .item = kStormCharm,
     .again = fmt::format("tap list_acts/item_tab[3]\nwait 10\nexpect node n3 text \"Left 1/2\"\n"
                          "tap n3 text \"Storm Charm\"\nwait-for n8\nwait 10\ntap n52\n{}\n"
                          "expect node n3 text \"Left 0/2\"\ntap n3 text \"Storm Charm\"\nwait-for n8\nexpect n54\n"
                          "expect not n52\ntap n53\nwait 10",
                          kGotGoods),
     .claimsAgain = true,
     .tokensAgain = 5},
    // A Healing Herb of the market for thirty gold, of the five that it sells: the second is bought.
    {.name = "Market",
     .path = "/getActivityWelfareReward",
     .reach = theHunt(2),
     .claim = "tap btn_gouMai",
     .item = kHealingHerb,
     .again = fmt::format("tap list_acts/item_tab[2]\nwait 10\n"
                          "expect node item_marketRow[0]/cell_1/text_leftBuyTimes text \"4\"\ntap btn_gouMai\n{}\n"
                          "expect node item_marketRow[0]/cell_1/text_leftBuyTimes text \"3\"",
                          kGotGoods),
     .claimsAgain = true,
     .goldAgain = 30},
};

/// What becomes of the device's files between the run that was killed and the next start: kept, or the settings and
/// the kept receipts removed, as the app's files cleared.
enum class DeviceFiles { Kept, Removed };

const char* nameOf(DeviceFiles files) {
    return files == DeviceFiles::Kept ? "FilesKept" : "FilesRemoved";
}

void PrintTo(DeviceFiles files, std::ostream* out) {
    *out << nameOf(files);
}

/// The one account that the runs of the game made.
service::Json& theAccount(service::Store& store) {
    service::Json& accounts = service::RowsForTests(store).accounts();
    EXPECT_EQ(accounts.size(), 1u);
    return accounts.begin().value();
}

/// What the service holds of the account, as the player should see it at the next start.
struct Held {
    int64_t tokens = 0, gold = 0, owed = 0;
};

Held heldBy(service::Service& service) {
    Held held;
    service.withStore([&held](service::Store& store) {
        // Before the first start, an account as a new one holds.
        const service::Json& account =
            service::RowsForTests(store).allAccounts().empty() ? service::Json::object() : theAccount(store);
        held = {service::specialGoodsOf(account, kLanternToken), service::goldOf(account)};
    });
    held.owed = support::stillOwed(service);
    return held;
}

/// The receipts that the service took and holds until a save holds their goods.
int heldReceipts(service::Service& service) {
    int held = 0;
    service.withStore([&held](service::Store& store) {
        for (const service::Json& receipt : theAccount(store).value("receiptsTaken", service::Json::array()))
            held += receipt.value("held", false);
    });
    return held;
}

/// The start of the word of goods that arrive by themselves, as the baked variant words it.
std::string arrivalWords() {
    const std::string words = support::bakedWords(kVariant, "owed_goods_arrived");
    return words.substr(0, words.find("%s"));
}

/// The pieces of an item that the save in slot 1 of the data folder `folder` holds, read by the running game.
int savedInSlotOne(const fs::path& folder, int item) {
    const std::string name = DHistoryParser::slotFileName(1, StoreManager::getInstance()->useNewStore());
    const auto save = CheckedSave::fromFile(engine::FileUtils::readText((folder / name).string()).value_or(""), name);
    if (!save) return -1;
    const auto found = save->record().consume_goods.find(item);
    return found == save->record().consume_goods.end() ? 0 : found->second;
}

class HuntKilledWhileOut : public support::RunningGame,
                           public testing::WithParamInterface<std::tuple<HuntClaim, DeviceFiles>> {
protected:
    HuntKilledWhileOut() : RunningGame(Setup{.variant = kVariant, .launch = false}) {}
};

// The game saved at the story's menu, a claim of the treasure hunt made, and the game killed while the service, which
// has acted on it, holds its answer. The next start, a process of its own with the device's files kept or removed,
// loads the save and opens the hunt by its button: both pages show the tokens that the service holds, the purse its
// gold, the same claim is offered again only as the service's limits allow, and the goods that the service made come
// once, which a save then holds, with nothing owed any more.
TEST_P(HuntKilledWhileOut, TheHuntShowsWhatTheServiceHoldsAndItsGoodsComeOnce) {
    const auto& [claim, files] = GetParam();
    const support::TempDir beforeTheClaim;
    Held held;
    {
        service::Service first(support::serviceOfRunsOn(data.path(), kVariant));
        first.setFault(claim.path, service::Service::Fault::Overdue);
        ASSERT_TRUE(first.start());
        if (claim.kills > 0 || claim.tokens > 0) {
            // A start that makes the account, which then holds what the claim needs.
            const support::GameRun made =
                support::runGame(kVariant, data.path(), "wait-for btn_loadFile\nwait 60", first.address());
            ASSERT_TRUE(made.passed) << made.output;
            first.withStore([&claim](service::Store& store) {
                service::Json& account = theAccount(store);
                if (claim.kills > 0) account["huntKills"] = claim.kills;
                if (claim.tokens > 0) account["specialGoods"][std::to_string(kLanternToken)] = claim.tokens;
            });
        }
        const Held before = heldBy(first);
        support::StartedGame game(kVariant, data.path(),
                                  fmt::format("{}\n{}\n{}\n{}\nwait 36000", steps("story-menu.play"),
                                              steps("save-slot-one.play"), claim.reach, claim.claim),
                                  first.address());
        // The service has acted, and holds its answer: the game waits for it, and is killed.
        const support::GameRun killed = game.killWhenAnswered(first, claim.path);
        ASSERT_TRUE(killed.killedWhileOut) << "the claim is out as the game is killed: " << killed.output;
        first.stop();
        ASSERT_EQ(first.received(claim.path).size(), 1u);
        held = heldBy(first);
        ASSERT_TRUE(held.tokens != before.tokens || held.gold != before.gold || held.owed != before.owed)
            << "the service made the claim";
    }
    fs::copy(data.path(), beforeTheClaim.path(), fs::copy_options::recursive);
    if (files == DeviceFiles::Removed)
        for (const char* file : {"settings.plist", "owed_receipts.json"}) fs::remove(data.path() / file);

    {
        service::Service next(support::serviceOfRunsOn(data.path(), kVariant));
        ASSERT_TRUE(next.start());
        const std::string arrived =
            claim.item < 0 ? "wait 120" : fmt::format("wait-for text \"{}\"\nwait 30", arrivalWords());
        const int64_t tokensLeft = held.tokens - claim.tokensAgain, goldLeft = held.gold - claim.goldAgain;
        const support::GameRun run = support::runGame(
            kVariant, data.path(),
            fmt::format("{}\n{}\nexpect gold {}\n{}\nexpect node n6/view_goldZbao/text_yuanBaoShu text {}\n"
                        "tap list_acts/item_tab[3]\nwait 10\nexpect node n14/n9/text_yuanBaoShu text {}\n{}\n"
                        "tap list_acts/item_tab[3]\nwait 10\nexpect node n14/n9/text_yuanBaoShu text {}\n"
                        "expect gold {}\ntap list_acts/item_tab[0]\nwait 10\ntap view_xunLongTanBaoUI/n9\nwait 30\n{}",
                        steps("load-slot-one.play"), arrived, held.gold, theHunt(2), held.tokens, held.tokens,
                        claim.again, tokensLeft, goldLeft, steps("save-slot-one.play")),
            next.address());
        ASSERT_TRUE(run.passed) << run.output;
        EXPECT_EQ(next.received(claim.path).size(), claim.claimsAgain ? 1u : 0u) << "the claim offered again";
        const Held after = heldBy(next);
        EXPECT_EQ(after.tokens, tokensLeft);
        EXPECT_EQ(after.gold, goldLeft);
        EXPECT_EQ(after.owed, 0) << "the service owes nothing more";
        EXPECT_EQ(heldReceipts(next), 0) << "a save holds what the receipts brought";
        next.stop();
    }
    const service::Json kept = service::Json::parse(
        engine::FileUtils::readText((data.path() / "owed_receipts.json").string()).value_or("[]"), nullptr, false);
    EXPECT_TRUE(kept.is_array() && kept.empty()) << "no receipt waits: " << kept.dump();

    if (claim.item < 0) return;
    launch();
    EXPECT_EQ(savedInSlotOne(data.path(), claim.item) - savedInSlotOne(beforeTheClaim.path(), claim.item),
              claim.claimsAgain ? 2 : 1)
        << "the claim's goods once, and the second claim's";
}

INSTANTIATE_TEST_SUITE_P(Claims, HuntKilledWhileOut,
                         testing::Combine(testing::ValuesIn(kClaims),
                                          testing::Values(DeviceFiles::Kept, DeviceFiles::Removed)),
                         [](const auto& info) {
                             return fmt::format("{}_{}", std::get<0>(info.param).name, nameOf(std::get<1>(info.param)));
                         });

}  // namespace
