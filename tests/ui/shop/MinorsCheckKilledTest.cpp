#include <gtest/gtest.h>

#include <fmt/format.h>

#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <string>

#include "platform/engine/system/FileUtils.h"
#include "service/GameSecrets.h"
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

constexpr const char* kCheck = "/addiction_prevention/canPay";
/// The Elixir, by its place among the consumables that a save counts.
constexpr int kElixir = 21;

std::string steps(const char* name) {
    return "include " + (support::sourceDir() / "tests/play/steps" / name).string();
}

/// A shop of the older menus that sells for money, which asks the minors' check as Buy is tapped: the steps from the
/// story's menu to its Buy, the tap, the steps back to the menu, and what one purchase brings to the bag, by item.
struct MoneyShop {
    const char* name;
    const char* variant;
    const char* reach;
    const char* buy;
    const char* leave;
    std::map<int, int> brings;
};

void PrintTo(const MoneyShop& shop, std::ostream* out) {
    *out << shop.name;
}

constexpr const char* kGifts = "tap Button_lb\nwait-for button_goumai\nwait 20";
constexpr const char* kOffers = "tap Button_xglb\nwait-for Button_23\nwait 20";

const MoneyShop kShops[] = {{"Gifts", "classic", kGifts, "tap button_goumai", "key back\nwait 30", {{kElixir, 5}}},
                            {"OldestGifts", "oldest", kGifts, "tap button_goumai", "key back\nwait 30", {{kElixir, 5}}},
                            {"Offers", "classic", kOffers, "tap Button_23", "key back\nwait 30", {{kElixir, 2}}},
                            {"OldestOffers", "oldest", kOffers, "tap Button_23", "key back\nwait 30", {{kElixir, 2}}},
                            // The Pass's first card, whose page opens from its price once the service lets it be
                            // bought; its gifts come by the day.
                            {"Pass",
                             "classic",
                             "tap Button_yk\nwait-for card_1\nwait 20\ntap card_1/n10\nwait-for n0/n13\nwait 10",
                             "tap n0/n13",
                             "key back\nwait 30",
                             {}}};

/// The older titles' Load Game of slot 1 and its question's yes, on to the story's menu that the save holds.
std::string loadSlotOne(const MoneyShop& shop) {
    const std::string titleLoad =
        std::string(shop.variant) == "oldest"
            ? "wait-for screen LogoScreen\nwait 60\ntap-control 10\nwait-for text No.1"
            : "wait-for Button_dqjd\nwait 30\nuntil \"text No.1\" " + steps("title-load.play");
    return titleLoad + "\nwait 60\ntap text No.1\nwait 40\ntap text OK\nuntil \"awaits menu\" " + steps("read.play") +
           "\nwait 30";
}

service::Config servicesOf(const fs::path& data, const char* variant) {
    return {
        .dataFolder = data / "service", .resources = support::contentDir(variant), .secrets = service::gameSecrets()};
}

/// The one account that the runs of the game on the folder made, as its service keeps it.
service::Json theAccount(service::Service& service) {
    service::Json found;
    service.withStore([&](service::Store& store) {
        for (const auto& [token, account] : service::RowsForTests(store).allAccounts().items()) found = account;
    });
    return found;
}

int purchasesHeld(const service::Json& account) {
    int held = 0;
    const service::Json purchases = account.value("purchases", service::Json::object());
    for (const auto& [goldId, count] : purchases.items()) held += count.is_number_integer() ? count.get<int>() : 0;
    return held;
}

class MinorsCheckKilled : public support::RunningGame, public testing::WithParamInterface<MoneyShop> {
protected:
    MinorsCheckKilled() : RunningGame(Setup{.variant = GetParam().variant, .launch = false}) {}

    /// The save in slot 1 of the folder, read by the running game.
    static std::optional<CheckedSave> savedIn(const fs::path& folder) {
        const std::string name = DHistoryParser::slotFileName(1, StoreManager::getInstance()->useNewStore());
        return CheckedSave::fromFile(engine::FileUtils::readText((folder / name).string()).value_or(""), name);
    }
};

// The game saved at the story's menu, a shop's Buy tapped and the game killed while the minors' check is out, the
// service holding its answer: nothing was ordered, charged or granted. The next start, a process of its own, loads the
// save, and Buy there asks the check once and buys once: the service counts one purchase and owes nothing, and the save
// made after it holds the purse that the service holds and the purchase's goods once.
TEST_P(MinorsCheckKilled, NothingIsChargedAndTheNextStartBuysOnce) {
    const MoneyShop& shop = GetParam();
    const support::TempDir before;
    {
        service::Service first(servicesOf(data.path(), shop.variant));
        first.setFault(kCheck, service::Service::Fault::Overdue);
        ASSERT_TRUE(first.start());
        support::StartedGame game(shop.variant, data.path(),
                                  fmt::format("{}\n{}\n{}\n{}\nwait 36000", steps("story-menu.play"),
                                              steps("save-slot-one-classic.play"), shop.reach, shop.buy),
                                  first.address());
        const support::GameRun out = game.killWhenAnswered(first, kCheck);
        ASSERT_TRUE(out.killedWhileOut) << "the check is out as the game is killed: " << out.output;
        first.stop();
        EXPECT_TRUE(first.received("/createpay").empty()) << "an order";
        EXPECT_TRUE(first.received("/setClentResult").empty()) << "a payment";
        EXPECT_EQ(purchasesHeld(theAccount(first)), 0);
    }
    fs::copy(data.path(), before.path(), fs::copy_options::recursive);

    {
        service::Service next(servicesOf(data.path(), shop.variant));
        ASSERT_TRUE(next.start());
        const support::GameRun run =
            support::runGame(shop.variant, data.path(),
                             fmt::format("{}\n{}\n{}\n{}\nwait 120\n{}\n{}", loadSlotOne(shop), shop.reach, shop.buy,
                                         steps("pay.play"), shop.leave, steps("save-slot-one-classic.play")),
                             next.address());
        ASSERT_TRUE(run.passed) << run.output;
        EXPECT_EQ(next.received(kCheck).size(), 1u) << "the check, asked once";
        EXPECT_EQ(next.received("/createpay").size(), 1u) << "one order";
        EXPECT_EQ(support::stillOwed(next), 0) << "the service owes nothing";
        next.stop();
    }
    service::Json account;
    {
        service::Service kept(servicesOf(data.path(), shop.variant));
        account = theAccount(kept);
    }
    EXPECT_EQ(purchasesHeld(account), 1) << account.dump();

    launch();
    const auto earlier = savedIn(before.path()), saved = savedIn(data.path());
    ASSERT_TRUE(earlier && saved);
    EXPECT_EQ(saved->record().gold, service::goldOf(account)) << "the purse, as the service holds it";
    std::map<int, int> gained;
    for (const auto& [item, count] : saved->record().consume_goods) {
        const auto was = earlier->record().consume_goods.find(item);
        if (const int more = count - (was == earlier->record().consume_goods.end() ? 0 : was->second); more != 0)
            gained[item] = more;
    }
    EXPECT_EQ(gained, shop.brings) << "the purchase's goods, once";
}

INSTANTIATE_TEST_SUITE_P(Shops, MinorsCheckKilled, testing::ValuesIn(kShops),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
