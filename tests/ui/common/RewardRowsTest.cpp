#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/ChessData.h"
#include "data/records/ChallengeRecords.h"
#include "data/records/ShopRecords.h"
#include "platform/engine/scene/Node.h"
#include "play/Nodes.h"
#include "service/Service.h"
#include "service/Store.h"
#include "state/History.h"
#include "support/FullestCamp.h"
#include "support/RowsForTests.h"
#include "support/RunningGame.h"
#include "support/ScreenBoxes.h"

namespace {

constexpr const char* kToken = "token-of-the-rows";
/// Ninety-eight yuan paid on 2 June reach every tier of Beacon Days.
constexpr int kPaid = 9800;
constexpr int64_t kNoon = 1'748'865'600;
/// What a row keeps between its goods and its button, as a gap between goods, in the units of its layout.
constexpr float kClearance = 4;

/// A screen that lists a reward's goods in rows, each beside its button.
struct RewardRows {
    const char* name;
    const char* variant;
    const char* reach;
    const char* rows;  ///< the list of rows
    /// In each row, the list of its goods, the goods' name with `{}` for 1, 2, ..., or `*` for the row's own children.
    const char* goods;
    std::vector<const char*> buttons;  ///< in each row, the buttons and words beside them
    /// The service's answers of that path, as an author's table with more goods would make them.
    const char* path = "";
    std::function<void(nlohmann::json&)> authored = {};
    /// What an author's tables of the game give the screen, changed before it opens.
    std::function<void()> tables = {};
    /// In each good, its count and the picture whose foot it lies across, inside the frame, whose lines would show
    /// through the count's band; none where the goods keep their counts elsewhere.
    const char* count = nullptr;
    const char* picture = nullptr;
    /// How far, in the good's units, the count keeps inside its picture's edges: the border where the picture is the
    /// slot's frame itself.
    float border = 0;
};

/// Every reward list below a task of the month holds its first goods and six more.
void sevenGoodsATask(nlohmann::json& reply) {
    if (reply.is_object() && reply.contains("dayTaskType") && reply.value("rewardList", nlohmann::json()).is_array()) {
        nlohmann::json& goods = reply["rewardList"];
        while (!goods.empty() && goods.size() < 7) goods.push_back(goods[0]);
    }
    if (reply.is_structured())
        for (nlohmann::json& below : reply) sevenGoodsATask(below);
}

/// Every tier and gift of the recharge activities brings its first goods in each of its seven slots that it leaves
/// empty, and the daily gifts have as many columns.
void sevenGoodsAGift(nlohmann::json& reply) {
    if (reply.is_object() && reply.contains("rewardID_1ST")) {
        for (int slot = 2; slot <= 7; ++slot) {
            if (reply.value(fmt::format("rewardID_{}ST", slot), 0) > 0) continue;
            reply[fmt::format("rewardID_{}ST", slot)] = reply["rewardID_1ST"];
            reply[fmt::format("rewardNum_{}ST", slot)] = reply.value("rewardNum_1ST", 1);
        }
    }
    if (reply.is_object() && reply.contains("rewardDayPayColNum")) reply["rewardDayPayColNum"] = 7;
    if (reply.is_object() && reply.contains("rewardDayNumColNum")) reply["rewardDayNumColNum"] = 7;
    if (reply.is_structured())
        for (nlohmann::json& below : reply) sevenGoodsAGift(below);
}

/// Every month card gives its first goods of the day and five more.
void sixGoodsADay(nlohmann::json& reply) {
    if (reply.is_object() && reply.value("reward_daily", nlohmann::json()).is_array()) {
        nlohmann::json& goods = reply["reward_daily"];
        while (!goods.empty() && goods.size() < 6) goods.push_back(goods[0]);
    }
    if (reply.is_structured())
        for (nlohmann::json& below : reply) sixGoodsADay(below);
}

/// Every floor of the towers gives eight goods of the mall on its first clear.
void eightRewardsAFloor() {
    for (auto& [tower, floors] : qvData->dicTowerWar)
        for (auto& [number, floor] : floors)
            for (const GoldMall& goods : qvData->dicGoldMall)
                if (floor.passRewards.size() < 8) floor.passRewards.emplace(goods.gold_id, 1);
}

/// Below every list of that key, goods of the sample are added, each once, until it holds that many.
void distinctGoods(nlohmann::json& reply, const char* key, size_t count) {
    if (reply.is_object() && reply.value(key, nlohmann::json()).is_array()) {
        nlohmann::json& goods = reply[key];
        for (const int gid : {11, 21, 22, 23, 25, 27, 28, 100001, 12}) {
            const bool held =
                std::ranges::any_of(goods, [gid](const nlohmann::json& g) { return g.value("gid", 0) == gid; });
            if (!goods.empty() && goods.size() < count && !held) goods.push_back({{"gid", gid}, {"num", 1}});
        }
    }
    if (reply.is_structured())
        for (nlohmann::json& below : reply) distinctGoods(below, key, count);
}

/// Every offer's pack for yuanbao holds eight goods.
void eightGoodsAnOffer(nlohmann::json& reply) {
    distinctGoods(reply, "reward_list", 8);
}

/// Every day of a fund pays nine goods.
void nineGoodsAFundDay(nlohmann::json& reply) {
    distinctGoods(reply, "goods", 9);
}

/// Every place's rewards on the world boss's board hold their first goods and five more.
void sixGoodsAPlace(nlohmann::json& reply) {
    if (!reply.is_object() || !reply.value("message", nlohmann::json()).is_object()) return;
    for (nlohmann::json& place : reply["message"]["lbRewardList"]) {
        nlohmann::json& goods = place["props"];
        while (!goods.empty() && goods.size() < 6) goods.push_back(goods[0]);
    }
}

struct Case {
    RewardRows screen;
    int width, height;
};

std::ostream& operator<<(std::ostream& out, const Case& c) {
    return out << c.screen.name << " " << c.width << "x" << c.height;
}

class RewardRowsTest : public support::RunningGame, public testing::WithParamInterface<Case> {
protected:
    RewardRowsTest()
        : RunningGame(Setup{.variant = GetParam().screen.variant,
                            .width = GetParam().width,
                            .height = GetParam().height,
                            .launch = false}) {}

    void SetUp() override {
        // The older screens keep what the service answered as the game started.
        RunningGame::SetUp();
        start();
        if (const RewardRows& screen = GetParam().screen; screen.authored) {
            service().setReplyFilter([&screen](const std::string& path, std::string& body) {
                if (!path.ends_with(screen.path)) return;
                nlohmann::json reply = nlohmann::json::parse(body, nullptr, false);
                if (reply.is_discarded()) return;
                screen.authored(reply);
                body = reply.dump();
            });
        }
        launch();
        support::repeatTheGenerals();
        reachTheStoryMenu();
        support::fillTheCamp();
        logIn(kToken);
        service().withStore([](service::Store& store) {
            service::RowsForTests(store).accounts()[kToken]["orders"]["T0"] = {
                {"price", kPaid}, {"paid", true}, {"paidAt", kNoon}};
        });
        step(5);
    }
};

/// The node below of that name, or of that path of names.
const engine::Node* child(const engine::Node* node, std::string_view path) {
    const size_t slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    for (const engine::Node* below : node->getChildren()) {
        if (below->getName() != name) continue;
        return slash == std::string_view::npos ? below : child(below, path.substr(slash + 1));
    }
    return nullptr;
}

/// The goods of a row: the items of its list, or its children of those names.
std::vector<const engine::Node*> goodsOf(const engine::Node* row, const std::string& goods) {
    std::vector<const engine::Node*> found;
    if (goods == "*") return {row->getChildren().begin(), row->getChildren().end()};
    if (goods.find("{}") == std::string::npos) {
        if (const engine::Node* list = child(row, goods))
            for (const engine::Node* item : list->getChildren()) found.push_back(item);
        return found;
    }
    for (int i = 1; const engine::Node* good = child(row, fmt::format(fmt::runtime(goods), i)); ++i)
        found.push_back(good);
    return found;
}

engine::Rect widened(const engine::Rect& box, float by) {
    return {{box.minX() - by, box.minY()}, {box.size.width + 2 * by, box.size.height}};
}

engine::Rect shrunk(const engine::Rect& box, float by) {
    return {{box.minX() + by, box.minY() + by}, {box.size.width - 2 * by, box.size.height - 2 * by}};
}

bool overlaps(const engine::Rect& a, const engine::Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

// Each good of a row stands whole in sight, within its row and its list, and clear of the row's buttons, however
// many the reward holds.
TEST_P(RewardRowsTest, EachGoodStandsWholeAndClearOfItsRowsButton) {
    const RewardRows& screen = GetParam().screen;
    if (screen.tables) screen.tables();
    play(screen.reach);
    const std::string_view path = screen.rows;
    const bool beside = path.ends_with("/..");
    const engine::Node* rows = play::findNode(std::string(beside ? path.substr(0, path.size() - 3) : path));
    ASSERT_NE(rows, nullptr) << screen.rows;
    if (beside) rows = rows->getParent();
    shot(fmt::format("{}-{}x{}", screen.name, GetParam().width, GetParam().height));
    std::vector<const engine::Node*> each(rows->getChildren().begin(), rows->getChildren().end());
    if (child(rows, screen.goods)) each = {rows};
    int seen = 0;
    int rowIndex = -1;
    for (const engine::Node* row : each) {
        ++rowIndex;
        if (!row->isVisible()) continue;
        const engine::Rect rowBox = support::screenBoxOf(row);
        const std::vector<const engine::Node*> goods = goodsOf(row, screen.goods);
        ASSERT_FALSE(goods.empty()) << screen.goods;
        // The room that the row keeps between its goods and its button, in the screen's pixels.
        const float clearance = kClearance * rowBox.size.width / row->getContentSize().width;
        int goodIndex = -1;
        for (const engine::Node* good : goods) {
            ++goodIndex;
            if (!good->isVisible()) continue;
            ++seen;
            const engine::Rect box = support::screenBoxOf(good);
            const std::string named = fmt::format("good {} of row {}", goodIndex, rowIndex);
            if (const engine::Node* list = good->getParent(); list != row)
                support::expectWithin(box, support::screenBoxOf(list), named + " within its list");
            support::expectWithin(box, rowBox, named + " within its row");
            if (screen.count) {
                const engine::Node* count = child(good, screen.count);
                const engine::Node* picture = child(good, screen.picture);
                ASSERT_TRUE(count && picture) << named << ": " << screen.count << " on " << screen.picture;
                const engine::Rect pictureBox = support::screenBoxOf(picture);
                const float border = screen.border * pictureBox.size.width / picture->getContentSize().width;
                support::expectWithin(support::screenBoxOf(count), shrunk(pictureBox, border),
                                      named + "'s count on its picture");
            }
            for (const char* name : screen.buttons) {
                const engine::Node* button = child(row, name);
                if (!button || !button->isVisible()) continue;
                EXPECT_FALSE(overlaps(box, widened(support::screenBoxOf(button), clearance)))
                    << named << " against " << name;
            }
        }
    }
    EXPECT_GT(seen, 0) << "goods in the rows";
}

/// The tower's party screen, from the tower's first floor, whose generals' slots two rows measure.
constexpr const char* kToTheTowersParty =
    "tap btn_tower\nwait-for view_TowerMainUI\nwait 30\ntap view_TowerMainUI/n1/item_tower[0]\n"
    "wait-for node n12 text \"Floor 1: The Gate\"\nwait 30\ntap n17\nwait-for Button_chuzhan\nwait 60";

const RewardRows kScreens[] = {
    {"Funds",
     "modern",
     "tap btn_huoDong\nwait-for text \"The beacons are lit again\"\ntap btn_jijin\n"
     "wait-for node n17/n2 text \"Elixir Fund\"\nwait 10",
     "n17/n3",
     "n5",
     {"n6", "n7", "n8"},
     "/getActivityWelfare",
     nineGoodsAFundDay,
     {},
     "text_shuLiang",
     "load_tuPian"},
    {"Accumulated",
     "modern",
     "tap btn_huoDong\nwait-for text \"The beacons are lit again\"\ntap btn_leiJiChongZhi\n"
     "wait-for node n5/n17 text \"Beacon Days\"\nwait 20",
     "n5/n14",
     "n5",
     {"n6", "n7", "n8"},
     "/getuserpayactivitylist",
     sevenGoodsAGift,
     {},
     "text_shuLiang",
     "load_tuPian"},
    {"DailyRecharge",
     "modern",
     "tap btn_huoDong\nwait-for text \"The beacons are lit again\"\ntap btn_lianXuChongZhi\n"
     "wait-for node n6/n17 text \"Watch Fires\"\nwait 20",
     "n6/n14",
     "n5",
     {"n6", "n7", "n8"},
     "/getuserdaypayactivitylist",
     sevenGoodsAGift,
     {},
     "text_shuLiang",
     "load_tuPian"},
    {"WheelsTenPrizes",
     "modern",
     "tap btn_huoDong\nwait-for text \"The beacons are lit again\"\ntap btn_xinYunZhuanPan\nwait 5\ntap n16\n"
     "wait-for clickbtnten\nwait 30",
     "cells/..",
     "cells",
     {},
     "",
     {},
     {},
     "n4",
     "n1"},
    {"DecisiveNext",
     "modern",
     "tap btn_daJueZhan\nwait-for text \"The Ash Throne\"\nwait 30",
     "view_mainUI",
     "n17",
     {"n24", "n26", "n5"},
     "",
     {},
     {},
     "n4",
     "n1"},
    {"DecisiveMedals",
     "modern",
     "tap btn_daJueZhan\nwait-for text \"The Ash Throne\"\nwait 30\ntap n24\nwait-for n23/n8\nwait 20",
     "n23/n3[0]",
     "n3",
     {},
     "",
     {},
     {},
     "n4",
     "n1"},
    {"MonthsTasks",
     "newest",
     "tap btn_renWuHuoDong\nwait-for text \"Reach a new scene of the story\"\nwait 20",
     "n17",
     "n2",
     {"n22", "n10", "n20", "n9", "n12", "n13", "n11", "n21"},
     "/getuserdaytaskactivitylist",
     sevenGoodsATask,
     {},
     "n1",
     "n2"},
    {"OlderAccumulated",
     "classic",
     "if \"card_1\" tap n2\nwait 30\ntap Button_py_0\nwait 60\ntap tab_button[1]\nwait 20",
     "ListView_4",
     "Image_{}",
     {"Button_13"},
     "/getuserpayactivitylist",
     sevenGoodsAGift},
    {"OlderDailyRecharge",
     "classic",
     "if \"card_1\" tap n2\nwait 30\ntap Button_py_0\nwait 60\ntap tab_button[2]\nwait 20",
     "ListView_JinRiLeiChong",
     "ListView_1",
     {"Button_13", "Button_14"},
     "/getuserdaypayactivitylist",
     sevenGoodsAGift},
    {"OlderMonthCards",
     "classic",
     "if \"not card_1\" tap Button_yk\nwait-for card_1\nwait 20",
     "card_1/..",
     "n5/n0",
     {"n10", "n9", "n8", "n3", "n4"},
     "/getusermonthcardlist",
     sixGoodsADay},
    {"TowerFloor",
     "newest",
     "tap btn_tower\nwait-for view_TowerMainUI\nwait 30\ntap view_TowerMainUI/n1/item_tower[0]\n"
     "wait-for node n12 text \"Floor 1: The Gate\"\nwait 30",
     "view_TowerErjiUI",
     "n15",
     {"n26", "n25", "n17"},
     "",
     {},
     eightRewardsAFloor,
     "text_shuLiang",
     "load_tuPian"},
    {"TowerSwept",
     "newest",
     "tap btn_tower\nwait-for view_TowerMainUI\nwait 30\ntap view_TowerMainUI/n1/item_tower[0]\n"
     "wait-for node n12 text \"Floor 1: The Gate\"\nwait 30\ntap n25\nwait-for text \"Spend\"\nwait 20\n"
     "tap btn_queDing\nwait-for view_lingQuJieGuo\nwait 30",
     "list_wuPin/..",
     "list_wuPin",
     {"btn_queDing"},
     "",
     {},
     {},
     "text_num",
     "load_img"},
    {"TowerParty",
     "newest",
     kToTheTowersParty,
     "ListView_wujiang_all",
     "*",
     {},
     "",
     {},
     {},
     "Text_lv",
     "Image_kuang",
     6},
    {"TowerPartyMight",
     "newest",
     kToTheTowersParty,
     "ListView_wujiang_all",
     "*",
     {},
     "",
     {},
     {},
     "Image_4",
     "Image_kuang",
     6},
    {"TowerSeats",
     "newest",
     "tap btn_tower\nwait-for view_TowerMainUI\nwait 30\ntap view_TowerMainUI/n1/item_tower[0]\n"
     "wait-for node n12 text \"Floor 1: The Gate\"\nwait 30\ntap n17\nwait-for Button_chuzhan\nwait 60\n"
     "tap ListView_wujiang_all text Dunmarr\ntap ListView_wujiang_all text Grask\n"
     "tap ListView_wujiang_all text Tovik\ntap ListView_wujiang_all text Sefa\nwait 20",
     "ListView_wujiang_out",
     "*",
     {},
     "",
     {},
     {},
     "Panel_1/Image_4",
     "Image_kuang",
     6},
    {"PopGift",
     "gifts",
     "wait-for view_liBao\nwait 20\ntap btn_right\nwait 20",
     "view_liBao",
     "list_goods",
     {"btn_buy", "btn_left", "btn_right"},
     "/getUserLabelAndPopGiftConfig",
     eightGoodsAnOffer},
    {"WorldBossPlaces",
     "newest",
     "tap btn_shiJieBoss\nwait-for node pb_wb_hp text \"200000/200000\"\nwait 30\ntap view_paiming/n2\n"
     "wait-for n46\nwait 10",
     "n10",
     "n4",
     {},
     "/getMwWorldBossLb",
     sixGoodsAPlace,
     {},
     "n6",
     "n4"},
    {"WorldBossReward",
     "newest",
     "tap btn_shiJieBoss\nwait-for node pb_wb_hp text \"200000/200000\"\nwait 30\n"
     "tap view_reward/n2/item_reward[2]\nwait-for n47/n4/item_popGoods[0]\nwait 10",
     "n47/n4[0]/..",
     "n4",
     {"n10"},
     "",
     {},
     {},
     "n4",
     "n3"},
};

std::vector<Case> cases() {
    std::vector<Case> all;
    for (const RewardRows& screen : kScreens)
        for (const auto& [width, height] : {std::pair{1350, 600}, std::pair{1024, 768}})
            all.push_back({screen, width, height});
    return all;
}

INSTANTIATE_TEST_SUITE_P(Screens, RewardRowsTest, testing::ValuesIn(cases()), [](const auto& info) {
    return fmt::format("{}_{}x{}", info.param.screen.name, info.param.width, info.param.height);
});

}  // namespace
