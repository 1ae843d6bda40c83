#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "data/ChessData.h"
#include "net/OwedReceipts.h"
#include "service/Service.h"
#include "service/Store.h"
#include "state/History.h"
#include "support/Paths.h"
#include "support/RunningGame.h"
#include "support/StandInAnswers.h"

namespace {

using support::Answer;

constexpr int kHealingHerb = 20;

/// Collect All of the newer menus' recharge shop, from the story's menu and back to it, which also fetches what
/// rewards still owe.
constexpr const char* kCollectAll = R"(tap btn_chongZhi
    wait-for btn_yiJianLingQu
    wait 60
    tap btn_yiJianLingQu
    wait 60
    key back
    wait 30)";

/// A screen that grants goods by a claim to the service, and how the player reaches it.
struct Road {
    const char* name;
    /// The claim's path on the service.
    const char* path;
    /// The steps to the screen, from the story's menu.
    const char* reach;
    /// The tap that claims, and a wait for what it brings.
    const char* claim;
    /// The steps from the screen, the claim made, back to the story's menu.
    const char* leave;
    /// The herbs that the claim brings.
    int herbs = 0;
    /// Where the claim brings more than herbs: the pieces of every item that it brings, counted in place of the herbs.
    int pieces = 0;
    /// The variant whose menus lead there.
    const char* variant = "modern";
    /// The steps, from the story's menu, that fetch what the service still owes.
    const char* collect = kCollectAll;
    /// What the account has paid before the screen opens, in yuan, by an order that the service holds paid.
    int yuanPaid = 0;
};

void PrintTo(const Road& road, std::ostream* out) {
    *out << road.name;
}

/// The activity centre's lucky wheel, from the story's menu.
constexpr const char* kTheWheel = R"(tap btn_huoDong
    wait-for text "The beacons are lit again"
    wait 20
    tap btn_xinYunZhuanPan
    wait-for text "Wheel of the March"
    wait 20)";
/// Its exchange shop, after a draw that earns the points of an Elixir.
constexpr const char* kTheWheelsShopAfterADraw = R"(tap btn_huoDong
    wait-for text "The beacons are lit again"
    wait 20
    tap btn_xinYunZhuanPan
    wait-for text "Wheel of the March"
    wait 20
    tap n8/n15
    wait-for clickbtnone
    wait 10
    tap clickbtnone
    wait 10
    tap n8/n13
    wait-for n15/n3
    wait 10)";

/// Collect All of the older menus' Offers, from the story's menu and back to it: with no purchase waiting it says that
/// nothing does, and fetches what rewards still owe all the same.
constexpr const char* kOffersCollectAll = R"(tap Button_xglb
    wait 60
    if "Button_1" tap Button_1
    wait 60
    if "Button_qd" tap Button_qd
    wait 60
    if "btn_queDing" tap btn_queDing
    wait 20
    if "Button_close" tap Button_close
    wait 30)";
/// The activity screen's lucky wheel, from the older menus' story menu.
constexpr const char* kTheScreensWheel = R"(tap Button_py_0
    wait 60
    tap tab_button[3]
    wait-for node Image_146/num_6 text 50
    wait 10)";
/// Its exchange shop, after a draw that earns the points of an Elixir.
constexpr const char* kTheScreensShopAfterADraw = R"(tap Button_py_0
    wait 60
    tap tab_button[3]
    wait-for node Image_146/num_6 text 50
    wait 10
    tap Button_turn1time
    wait-for FileNode_ZhuanPan_getItem
    wait 40
    tap Button_1
    wait 30
    tap Button_duihuan
    wait-for ListView_1
    wait 10)";

std::string steps(const char* name) {
    return "include " + (support::sourceDir() / "tests/play/steps" / name).string();
}

/// The challenge's Ember Gauntlet won, and its stage chosen again, whose sweep is offered.
const std::string kSweepOffered = steps("challenge.play") + "\n" + steps("ember-gauntlet.play");

const Road kRoads[] = {
    {.name = "Mail",
     .path = "/getemailgoods",
     .reach = "tap btn_youJian\nwait-for text \"Welcome to the March\"\nwait 20",
     .claim = "tap Button_collect\nwait 30",
     .leave = "key back\nwait 30",
     .herbs = 5},
    {.name = "WelcomeDay",
     .path = "/sign/newBieGetAward",
     .reach = "tap btn_xinShouQianDao\nwait-for view_signIn\nwait 30\ntap btn_day1\nwait-for list_wuPin\nwait 10",
     .claim = "if \"btn_queDing\" tap btn_queDing\nwait 10\ntap btn_signIn\nwait 60",
     .leave = "tap btn_close\nwait 30",
     .herbs = 5},
    {.name = "WheelDraw",
     .path = "/userdraw",
     .reach = kTheWheel,
     .claim = "tap n8/n15\nwait 150\nif \"clickbtnone\" tap clickbtnone\nwait 10",
     .leave = "key back\nwait 30",
     .herbs = 10},
    {.name = "WheelTenDraws",
     .path = "/userDrawTen",
     .reach = kTheWheel,
     .claim = "tap n8/n16\nwait 150\nif \"clickbtnten\" tap clickbtnten\nwait 10",
     .leave = "key back\nwait 30",
     .pieces = 53},
    {.name = "WheelExchange",
     .path = "/exchangeitem",
     .reach = kTheWheelsShopAfterADraw,
     .claim =
         "tap n15/n3/n6[2]\nwait-for btn_queDing\nwait 10\ntap n6/btn_shuLiangJia\nwait 5\ntap btn_queDing\nwait 60",
     .leave = "key back\nwait 20\nkey back\nwait 30",
     .pieces = 1},
    {.name = "ScreenWheelDraw",
     .path = "/userdraw",
     .reach = kTheScreensWheel,
     .claim = "tap Button_turn1time\nwait 200\nif \"FileNode_ZhuanPan_getItem\" tap Button_1\nwait 30",
     .leave = "key back\nwait 30",
     .herbs = 10,
     .variant = "classic",
     .collect = kOffersCollectAll},
    {.name = "ScreenWheelTenDraws",
     .path = "/userDrawTen",
     .reach = kTheScreensWheel,
     .claim = "tap Button_turn10times\nwait 300\nif \"FileNode_ZhuanPan_getItem\" tap Button_1\nwait 30",
     .leave = "key back\nwait 30",
     .pieces = 53,
     .variant = "classic",
     .collect = kOffersCollectAll},
    {.name = "ScreenWheelExchange",
     .path = "/exchangeitem",
     .reach = kTheScreensShopAfterADraw,
     .claim = "tap ListView_1/Panel_1[2]/Button_dh\nwait 10\ntap Button_qd\nwait 60",
     .leave = "tap Button_5\nwait 20\nkey back\nwait 30",
     .pieces = 1,
     .variant = "classic",
     .collect = kOffersCollectAll},
    {.name = "Sweep",
     .path = "/sweepUserGKReward2024",
     .reach = kSweepOffered.c_str(),
     .claim = "tap text Sweep\nwait-for n51/n5\nwait 10\ntap n51/n5\nwait 60",
     .leave = "if \"Button_16\" tap Button_16\nwait 20\nkey back\nwait 20\nkey back\nwait 30",
     .pieces = 6},
    {.name = "VipReward",
     .path = "/getvipreward",
     .reach = "tap btn_vip\nwait-for text \"A second save in the cloud.\"\nwait 20",
     .claim = "tap Button_reward[0]\nwait 30",
     .leave = "tap Button_close\nwait 30",
     .herbs = 5,
     .yuanPaid = 6},
    {.name = "VipGift",
     .path = "/exchangevipgift",
     .reach = "tap btn_vip\nwait-for text \"A second save in the cloud.\"\nwait 20",
     .claim = "tap Button_gift[0]\nwait-for Button_qd\nwait 10\ntap Button_qd\nwait 30",
     .leave = "tap Button_close\nwait 30",
     .pieces = 1,
     .yuanPaid = 6},
    {.name = "GiftCode",
     .path = "/giftcode/redeem",
     .reach = "tap btn_duiHuan\nwait-for TextField_code\nwait 10\ntap TextField_code\ntype LANTERN\nkey enter\nwait 10",
     .claim = "tap Button_redeem\nwait 30",
     .leave = "tap Button_close\nwait 30",
     .pieces = 1},
};

/// Every answer that a network may bring to the claim, and one that only the service's records tell from a time-out.
std::vector<Answer> everyAnswer() {
    std::vector<Answer> answers(std::begin(support::kEveryAnswer), std::end(support::kEveryAnswer));
    answers.push_back(Answer::Overdue);
    return answers;
}

/// Whether the service has acted on the claim once its answer has come, or failed to.
bool serviceActs(Answer answer) {
    return answer == Answer::Late || support::actsUnheard(answer);
}

/// The pieces of every item in the bag.
int piecesHeld() {
    int pieces = 0;
    for (int row = 0; row < qvData->dicItem.size(); ++row) pieces += history->getConsumeGoodNum(row);
    return pieces;
}

/// What the road counts of the bag.
int counted(const Road& road) {
    return road.pieces > 0 ? piecesHeld() : history->getConsumeGoodNum(kHealingHerb);
}

/// The goods that the service still owes to the account, as units of every gold id summed.
int64_t stillOwed(service::Service& service) {
    int64_t owed = 0;
    service.withStore([&](service::Store& store) {
        const service::Json owedGoods =
            store.accounts()[qvData->playerToken].value("owedGoods", service::Json::object());
        for (const auto& [goldId, units] : owedGoods.items()) owed += units.get<int64_t>();
    });
    return owed;
}

class GrantAnswers : public support::RunningGame, public testing::WithParamInterface<std::tuple<Road, Answer>> {
protected:
    GrantAnswers() : RunningGame(Setup{.variant = std::get<0>(GetParam()).variant}) {}
};

// Whatever becomes of a claim's answer, what it grants reaches the bag once. A claim that never reached the service is
// made again by its own tap; one that the service acted on is owed by the service until the game fetches it, which
// Collect All does; a second Collect All brings nothing more.
TEST_P(GrantAnswers, AClaimGrantsOnceWhateverBecomesOfItsAnswer) {
    const auto& [road, answer] = GetParam();
    reachTheStoryMenu();
    if (road.yuanPaid > 0)
        service().withStore([&road](service::Store& store) {
            store.order(qvData->playerToken, "paid-before") = {{"price", road.yuanPaid * 100}, {"paid", true}};
        });
    play(road.reach);
    const int before = counted(road);
    const int brings = road.pieces > 0 ? road.pieces : road.herbs;
    support::answerWith(service(), road.path, answer);
    play(road.claim);
    support::answerNormally(service(), road.path);
    if (!serviceActs(answer)) {
        EXPECT_EQ(counted(road), before) << "nothing without the service's yes";
        play(road.claim);
    }
    play(road.leave);
    play(road.collect);
    shot("collected");
    EXPECT_EQ(counted(road) - before, brings);
    EXPECT_EQ(stillOwed(service()), 0);
    EXPECT_EQ(owed_receipts::waiting(), 0);

    play(road.collect);
    EXPECT_EQ(counted(road) - before, brings) << "once";
}

INSTANTIATE_TEST_SUITE_P(Roads, GrantAnswers,
                         testing::Combine(testing::ValuesIn(kRoads), testing::ValuesIn(everyAnswer())),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    support::nameOf(std::get<1>(info.param));
                         });

}  // namespace
