#include <gmock/gmock.h>

#include "HubGame.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "platform/engine/input/EventDispatcher.h"
#include "platform/ui/Ui.h"
#include "screens/classic/generals/ActorInfoController_yv.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "state/HistoryGood.h"
#include "support/SampleWorld.h"
#include "support/UnitWindows.h"
#include "ui/generals/CharactorDetailsViewNew.h"
#include "ui/generals/hub/HubEvents.h"
#include "ui/generals/hub/classes/ZhuanZhiViewNew.h"

namespace {

using namespace support::sample;

class HubView : public support::HubGame {
protected:
    HubView() : HubGame(5) {}

    static CharactorDetailsViewNew* hub() { return CharactorDetailsViewNew::current(); }

    void open() {
        CharactorDetailsViewNew::getInstance();
        play("wait-for n15\nwait 20");
    }
    static std::vector<std::string> listedNames() {
        auto* list = ui::require<ui::List>(hub()->selectPage(), "n15");
        std::vector<std::string> names;
        for (int i = 0; i < list->getNumItems(); ++i)
            if (ui::Object* entry = list->getItem(i)) names.push_back(ui::require(entry, "n14")->getText());
        return names;
    }
    void choose(const std::string& name) {
        const auto names = listedNames();
        const auto found = std::ranges::find(names, name);
        ASSERT_NE(found, names.end()) << name;
        play("tap n15/n4[" + std::to_string(found - names.begin()) + "]\nwait 20\nwait-for lvadd");
    }
    static std::string shown(const char* part) { return ui::require(hub()->mainPage(), part)->getText(); }
};

// The list goes by level; choosing shows the general with doubled base values and the bar of his experience; the
// arrows go round the list; a second choice reuses the main view and redraws it through the hub's event.
TEST_F(HubView, ListsChoosesAndStepsRound) {
    for (int id = kAren; id <= kSefa; ++id) general(id).SetActorLv(10 + id);
    general(kBrisa).SetActorLv(30);
    open();
    const std::vector<std::string> byLevel = listedNames();
    ASSERT_EQ(byLevel.size(), 8u);
    EXPECT_EQ(byLevel.front(), "Brisa Vane");
    EXPECT_EQ(byLevel.back(), "Aren Holt");

    choose("Aren Holt");
    HistoryActor& aren = general(kAren);
    EXPECT_EQ(current_actor_yv, &aren);
    EXPECT_EQ(shown("name"), "Aren Holt");
    EXPECT_EQ(shown("lvmax"), "");
    const int units = modConst->IS_HALF_BASEABILITY != 0 ? 2 : 1;
    EXPECT_EQ(shown("wulinum"), std::to_string(aren.GetBasePower(true) * units));
    EXPECT_EQ(shown("gongnum"), std::to_string(aren.getAttackValue()));
    EXPECT_EQ(shown("xuenum"), std::to_string(aren.GetBaseHp() + aren.GetGoodsAddHp()));
    auto* bar = ui::require<ui::ProgressBar>(hub()->mainPage(), "progress_exp");
    EXPECT_EQ(ui::require(bar, "title")->getText(),
              std::to_string(aren.exp) + "/" + std::to_string(modConst->getLevelExp(1, aren.GetActorLv())));

    // Aren is last, so the next one is the first, and back again.
    play("tap n119\nwait 5");
    EXPECT_EQ(current_actor_yv, &general(kBrisa));
    EXPECT_EQ(shown("name"), "Brisa Vane");
    play("tap n118\nwait 5");
    EXPECT_EQ(current_actor_yv, &aren);

    // A change made elsewhere shows once a screen of the hub says it closed.
    aren.SetActorLv(40);
    EXPECT_NE(shown("lvnow"), "40");
    hub_events::post(hub_events::kRefreshMain);
    EXPECT_EQ(shown("lvnow"), "40");

    ui::Component* main = hub()->mainPage();
    play("tap btn_close\nwait 5");
    EXPECT_FALSE(main->isVisible());
    choose("Brisa Vane");
    EXPECT_EQ(hub()->mainPage(), main);
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(shown("name"), "Brisa Vane");
}

// A game loaded while the list stands takes the place of the one that it listed: the list shows and chooses the loaded
// game's generals, and the arrows go round them.
TEST_F(HubView, ListsTheGameLoadedUnderIt) {
    general(kBrisa).SetActorLv(30);
    ASSERT_TRUE(history->SaveHistory(1));
    general(kBrisa).SetActorLv(31);
    open();
    ASSERT_TRUE(history->LoadHistory(1));
    ui::require<ui::List>(hub()->selectPage(), "n15")->refreshVirtualList();
    EXPECT_THAT(listedNames(), testing::Contains("Brisa Vane"));
    choose("Brisa Vane");
    EXPECT_EQ(current_actor_yv, &general(kBrisa));
    EXPECT_EQ(shown("lvnow"), "30");
    play("tap n119\nwait 5\ntap n118\nwait 5");
    EXPECT_EQ(current_actor_yv, &general(kBrisa));
    EXPECT_EQ(shown("name"), "Brisa Vane");
}

// A filter that lists nobody is refused and leaves the list; closing the hub takes its listeners with it.
TEST_F(HubView, RefusesAnEmptyFilterAndClosesWhole) {
    open();
    const std::vector<std::string> before = listedNames();
    play("tap n10\nwait 5\ntap n18/n2/item_nation[2]\ntap n18/n9\nwait 5");
    play("expect text \"" + std::string("No general of that nation yet") + "\"\nexpect n18/n9");
    play("tap n18/lowToHigh\ntap n18/n8\nwait 5\nexpect not n18/n9");
    EXPECT_EQ(listedNames(), before);

    choose("Aren Holt");
    play("tap btn_close\nwait 5\ntap btn_close\nwait 5");
    EXPECT_EQ(hub(), nullptr);
    // Nobody hears these any more.
    hub_events::post(hub_events::kRefreshMain);
    hub_events::post(hub_events::kCharaEquip);
    open();
    EXPECT_NE(hub(), nullptr);
    EXPECT_EQ(hub()->mainPage(), nullptr);
}

// The fruit page offers the fruits that the item table holds, and leaves the cell of a missing one empty; a fruit
// used twice raises two levels, and the hub's level follows.
TEST_F(HubView, FruitPageFeedsAndLeavesOutMissingItems) {
    constexpr int kSunApple = 103;
    history->setConsumeGoodNum(kSunApple, 0, 2);
    open();
    choose("Aren Holt");
    const int level = general(kAren).GetActorLv();
    play("tap lvadd\nwait 5\nexpect n115/n2");
    auto* fruits = ui::require<ui::List>(ui::require(hub()->mainPage(), "n115"), "n3");
    ASSERT_EQ(fruits->numChildren(), 3);
    EXPECT_TRUE(fruits->getChildAt<ui::Object>(0)->isTouchable());
    EXPECT_TRUE(fruits->getChildAt<ui::Object>(1)->isTouchable());
    EXPECT_FALSE(fruits->getChildAt<ui::Object>(2)->isTouchable());
    play("tap n115 text Sun Apple\ntap n115/n2\nwait 5\ntap n115 text Sun Apple\ntap n115/n2\nwait 5");
    EXPECT_EQ(general(kAren).GetActorLv(), level + 2);
    EXPECT_EQ(history->getConsumeGoodNum(kSunApple), 0);
    EXPECT_EQ(shown("lvnow"), std::to_string(level + 2));
    play("tap mask\nwait 5");
}

// Two worn pieces of the Warden's Arms show as one suit of two, whose bonus the popup lists as awake; the slots show
// what is worn, and the talents come from the general's row.
TEST_F(HubView, RightPanelShowsSuitsSlotsAndTalents) {
    constexpr int kWardensPlate = 16, kWardensShield = 17, kWardensMark = 25;
    HistoryActor& aren = general(kAren);
    aren.coat = HistoryGood(kWardensPlate, 1);
    aren.assist = HistoryGood(kWardensShield, 1);
    aren.UpdataGoodEffect(0);
    open();
    choose("Aren Holt");
    ui::Component* main = hub()->mainPage();

    auto* suits = ui::require<ui::List>(main, "list_taozhuang");
    ASSERT_EQ(suits->numChildren(), 1);
    EXPECT_EQ(ui::require(suits->getChildAt<ui::Object>(0), "num")->getText(), "2");
    EXPECT_EQ(ui::require(ui::require(main, "btn_fangju"), "n3")->getText(), std::to_string(aren.coat.GetRealLevel()));
    EXPECT_EQ(ui::require(ui::require(main, "btn_wuqi"), "n3")->getText(),
              aren.weapon.isNormalGood() ? std::to_string(aren.weapon.GetRealLevel()) : "---");
    EXPECT_EQ(ui::require<ui::List>(main, "list_texing")->numChildren(), 1);

    play("tap list_taozhuang/item_suit[0]\nwait 5\nexpect n114/n23");
    auto* entries = ui::require<ui::List>(ui::require(main, "n114"), "n23");
    ASSERT_EQ(entries->numChildren(), 1);
    ui::Object* entry = entries->getChildAt<ui::Object>(0);
    EXPECT_EQ(ui::require(entry, "n2")->getText(), qvData->dicSeid.row(kWardensMark)->sename);
    auto* lines = ui::require<ui::List>(entry, "n3");
    ASSERT_EQ(lines->numChildren(), 1);
    EXPECT_THAT(ui::require(lines->getChildAt<ui::Object>(0), "n1")->getText(), testing::StartsWith("(set of 2) "));

    // Off with the shield: the suit has one piece, and its bonus sleeps.
    aren.assist = HistoryGood(HistoryGood::kNoItem);
    aren.UpdataGoodEffect(0);
    hub_events::post(hub_events::kCharaEquip);
    EXPECT_EQ(ui::require(suits->getChildAt<ui::Object>(0), "num")->getText(), "1");
    EXPECT_EQ(ui::require(ui::require(main, "btn_fuzhu"), "n3")->getText(), "---");
}

// The popup of abilities: the table's value, the doubled base, and no share from a slot without a quality row.
TEST_F(HubView, AbilityPopupBreaksEachAbilityDown) {
    open();
    choose("Aren Holt");
    const HistoryActor& aren = general(kAren);
    ui::Object* popup = ui::require(hub()->mainPage(), "n116");
    const auto text = [popup](const char* name) { return ui::require(popup, name)->getText(); };
    EXPECT_EQ(text("wulinum"), std::to_string(qvData->dicHero[kAren].atk));
    EXPECT_EQ(text("wulinow"), std::to_string(aren.GetBasePower(false) * (modConst->IS_HALF_BASEABILITY ? 2 : 1)));
    EXPECT_EQ(text("baojimax"), std::to_string(aren.GetMaxExtraAbility(5, true)));
    EXPECT_EQ(text("zhilifuzhu"), "0");
    play("tap n120\nwait 5\nexpect n116/mask\ntap 20 580\nwait 5\nexpect not n116/mask");
}

// The card's unit windows and the class page's each show one whole frame of the general's sheets: a rider's, whose
// plume and spear reach furthest.
TEST_F(HubView, UnitWindowsShowOneWholeFrame) {
    open();
    choose("Brisa Vane");
    ui::Object* card = ui::require(hub()->mainPage(), "chara_card");
    for (const char* name : {"n17", "n18", "n19", "n20", "n21", "n22"})
        support::expectOneWholeFrame(ui::require(card, name));
    play("tap btn_zhuanzhi\nwait-for classavatartitle\nwait 10");
    ASSERT_NE(ZhuanZhiViewNew::current(), nullptr);
    for (const char* name : {"a1", "a2", "a3", "a4", "a5", "a6"})
        support::expectOneWholeFrame(ui::require(ZhuanZhiViewNew::current()->page(), name));
}

}  // namespace
