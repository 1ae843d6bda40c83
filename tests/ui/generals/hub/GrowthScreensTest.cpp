#include <gmock/gmock.h>

#include "HubGame.h"
#include "app/Localization.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/codes/ItemKind.h"
#include "data/tables/TrainingMission.h"
#include "platform/engine/system/Log.h"
#include "platform/ui/Ui.h"
#include "screens/classic/equipment/rules/GoodsUse.h"
#include "screens/classic/generals/ActorInfoController_yv.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "state/HistoryGood.h"
#include "support/RecordingSink.h"
#include "support/SampleWorld.h"
#include "ui/account/saves/SlotActions.h"
#include "ui/generals/CharactorDetailsViewNew.h"
#include "ui/generals/hub/inlay/XiangqianViewNew.h"
#include "ui/generals/hub/skills/TejiViewNew.h"

namespace {

using namespace support::sample;

// Item ids of the sample (its "good_id" less one).
constexpr int kIronSword = 0, kWardensPlate = 16, kWardensShield = 17, kEmberJade = 33, kTideJade = 34;
constexpr int kSidestepManual = 119, kPathfinderManual = 120, kHearthCodex = 121, kBrassFitting = 122,
              kSpiritBead = 123;
constexpr int kSidestep = 10, kPathfinder = 12;
constexpr int kNameScroll = 30;
/// The item that the reset button names.
constexpr int kResetItem = 185;

class GrowthScreens : public support::HubGame {
protected:
    explicit GrowthScreens(const char* variant = "newest") : HubGame(5, nullptr, variant) {}

    static void addResetItem() { history->setConsumeGoodNum(kResetItem, 1, 0); }

    /// The hub's list goes by level: the one put highest comes first.
    void openHubOn(int id) {
        general(id).SetActorLv(60);
        CharactorDetailsViewNew::getInstance();
        play("wait-for n15\nwait 10\ntap n15/n4[0]\nwait 10\nwait-for lvadd");
        ASSERT_EQ(current_actor_yv, &general(id));
    }
    static ui::Component* teji() { return TejiViewNew::current()->page(); }
    static ui::Component* inlays() { return XiangqianViewNew::current()->page(); }
    static int page(ui::Component* view, const char* controller) {
        return view->getController(controller)->getSelectedIndex();
    }
    static std::vector<std::string> bookNames() {
        auto* list = ui::require<ui::List>(teji(), "list_equip");
        std::vector<std::string> names;
        for (int i = 0; i < list->getNumItems(); ++i)
            if (ui::Object* cell = list->getItem(i)) names.push_back(ui::require(cell, "name")->getText());
        return names;
    }
    static std::vector<int> listed() {
        std::vector<int> ids;
        for (const auto& [row, id] : XiangqianViewNew::current()->listed()) ids.push_back(id);
        return ids;
    }
    static int rowLength(const char* list) {
        return ui::require<ui::List>(ui::require(teji(), "view_info"), list)->numChildren();
    }
};

// The left list holds the books that the general may read, once each with its count; a book read goes into his row
// of learnt books and out of the bag, a second reading of it is refused and costs nothing, and the record outlives
// a save.
TEST_F(GrowthScreens, SpecialSkillsTeachEachBookOnce) {
    for (const int book : {kSidestepManual, kPathfinderManual, kHearthCodex}) history->setConsumeGoodNum(book, 2, 0);
    modConst->NEW_XITEJI = 1;
    addResetItem();
    openHubOn(kBrisa);
    play("tap btn_texing\nwait 10\nwait-for list_equip");
    ASSERT_NE(TejiViewNew::current(), nullptr);
    // The codex is for Aren alone.
    EXPECT_THAT(bookNames(), testing::ElementsAre("Sidestep Manual", "Pathfinder Manual"));
    EXPECT_EQ(rowLength("tejishulist"), 1);  // the add button alone
    shot("special-skills");

    play(
        "tap list_equip/item_book[0]\nwait 5\nexpect erji_shiyong/btn\nexpect node erji_shiyong text \"Sidestep "
        "Manual\"");
    EXPECT_EQ(page(teji(), "c4"), 1);
    play("tap erji_shiyong/btn\nwait 5");
    EXPECT_EQ(page(teji(), "c4"), 0);
    EXPECT_EQ(history->getConsumeGoodNum(kSidestepManual), 1);
    EXPECT_EQ(rowLength("tejishulist"), 2);
    const auto learnt = general(kBrisa).seidList;
    ASSERT_FALSE(learnt.empty());
    EXPECT_EQ(learnt[0], kSidestep);
    EXPECT_EQ(std::ssize(learnt), modConst->MAX_COMSUME_SEID_NUM);

    // Again: the dialog says why, and the bag keeps its book.
    play("tap list_equip/item_book[0]\nwait 5\ntap erji_shiyong/btn\nwait 5");
    EXPECT_EQ(history->getConsumeGoodNum(kSidestepManual), 1);
    EXPECT_EQ(rowLength("tejishulist"), 2);

    // The learnt book opens its popup, and a second tap closes it.
    play("tap Button_qd\nwait 5\ntap tejishulist/item_talent[0]\nwait 5");
    EXPECT_EQ(page(teji(), "c3"), 1);
    EXPECT_EQ(ui::require(ui::require(teji(), "n13"), "n2")->getText(), qvData->dicSeid.row(kSidestep)->sename);
    play("tap tejishulist/item_talent[0]\nwait 5");
    EXPECT_EQ(page(teji(), "c3"), 0);

    // The reset item gives the book back; read again, it stays for good.
    play("tap n17\nwait 5\nexpect node erji_shiyong text \"Blank Slate\"\ntap erji_shiyong/btn\nwait 5");
    EXPECT_EQ(history->getConsumeGoodNum(kSidestepManual), 2);
    EXPECT_EQ(history->getConsumeGoodNum(kResetItem), 0);
    EXPECT_EQ(rowLength("tejishulist"), 1);
    play("tap list_equip/item_book[0]\nwait 5\ntap erji_shiyong/btn\nwait 5");
    EXPECT_EQ(rowLength("tejishulist"), 2);

    play("tap btn_close\nwait 5");
    EXPECT_EQ(TejiViewNew::current(), nullptr);
    ASSERT_TRUE(saves::saveToSlot(1));
    general(kBrisa).seidList.clear();
    ASSERT_TRUE(saves::loadFromSlot(1, [] {}));
    step(5);
    ASSERT_FALSE(general(kBrisa).seidList.empty());
    EXPECT_EQ(general(kBrisa).seidList[0], kSidestep);
}

// The record of books by the rules of the special-skill screen, in both of its forms.
TEST_F(GrowthScreens, BookRecordFillsGapsRefusesRepeatsAndResets) {
    HistoryActor& aren = general(kAren);
    const auto use = [&](int book) {
        history->setConsumeGoodNum(book, 1, 0);
        const int before = history->getConsumeGoodNum(book);
        const GoodsUse::Refusal refusal =
            GoodsUse(aren, ScreenGeneration::Newer, OutfitRules::generalDetails(), BookRules::specialSkills())
                .useOne(book);
        // Only a learnt book leaves the bag.
        EXPECT_EQ(history->getConsumeGoodNum(book), refusal ? before : before - 1) << book;
        return refusal.value_or("");
    };

    modConst->SEIDLIST_TO_ITEMLIST = 1;
    aren.seidItemList = {{0, kSidestepManual}, {1, 0}, {2, kHearthCodex}};
    EXPECT_EQ(use(kHearthCodex), LL("yishiyongguo"));  // after the gap, and still found
    EXPECT_EQ(use(kPathfinderManual), "");
    EXPECT_EQ(aren.seidItemList,
              (HistoryActor::IntMap{{0, kSidestepManual}, {1, kPathfinderManual}, {2, kHearthCodex}}));
    modConst->MAX_COMSUME_SEID_NUM = 3;
    aren.seidItemList.erase(1);
    aren.seidItemList[3] = kPathfinderManual;
    aren.seidItemList[4] = kHearthCodex + 1;
    EXPECT_EQ(use(kSidestepManual), LL("yishiyongguo"));
    aren.seidItemList = {{0, kSidestepManual}, {1, kHearthCodex}, {2, kHearthCodex}};
    EXPECT_EQ(use(kPathfinderManual), LL("tejishushangxian"));

    // The array form, with a gap before a learnt effect.
    modConst->SEIDLIST_TO_ITEMLIST = 0;
    modConst->MAX_COMSUME_SEID_NUM = 100;
    aren.seidList = std::vector<int16_t>(100, 0);
    aren.seidList[2] = kPathfinder;
    EXPECT_EQ(use(kPathfinderManual), LL("yishiyongguo"));
    EXPECT_EQ(use(kSidestepManual), "");
    EXPECT_EQ(aren.seidList[0], kSidestep);
    aren.seidList.back() = kSidestep + 1;
    EXPECT_EQ(use(kPathfinderManual), LL("tejishushangxian"));

    // A reset gives each read book back once and leaves the slots empty.
    addResetItem();
    aren.seidList = std::vector<int16_t>(100, 0);
    aren.seidList[0] = kSidestep;
    aren.seidList[1] = kPathfinder;
    const int sidestep = history->getConsumeGoodNum(kSidestepManual);
    const int pathfinder = history->getConsumeGoodNum(kPathfinderManual);
    use(kResetItem);
    EXPECT_EQ(history->getConsumeGoodNum(kSidestepManual), sidestep + 1);
    EXPECT_EQ(history->getConsumeGoodNum(kPathfinderManual), pathfinder + 1);
    EXPECT_EQ(aren.seidList, std::vector<int16_t>(100, 0));
    EXPECT_TRUE(aren.seidItemList.empty());
}

/// The variant whose generals keep the items of the books they read.
class BookItems : public GrowthScreens {
protected:
    BookItems() : GrowthScreens("books") {}
};

// The cultivation records each book both as an item and as an effect; its reset gives back the recorded items, and
// the record outlives a save.
TEST_F(BookItems, CultivationRecordsBooksAsItemsAndEffects) {
    ASSERT_EQ(modConst->SEIDLIST_TO_ITEMLIST, 1);
    HistoryActor& brisa = general(kBrisa);
    const auto use = [&](int book) {
        history->setConsumeGoodNum(book, 1, 0);
        const int before = history->getConsumeGoodNum(book);
        const GoodsUse::Refusal refusal =
            GoodsUse(brisa, ScreenGeneration::Newer, OutfitRules::generalDetails(), BookRules::cultivation())
                .useMany(book, 1);
        EXPECT_EQ(history->getConsumeGoodNum(book), refusal ? before : before - 1) << book;
        return refusal.value_or("");
    };
    EXPECT_EQ(use(kSidestepManual), "");
    EXPECT_EQ(use(kPathfinderManual), "");
    EXPECT_EQ(use(kSidestepManual), LL("yishiyongguo"));
    EXPECT_EQ(brisa.seidItemList, (HistoryActor::IntMap{{0, kSidestepManual}, {1, kPathfinderManual}}));
    ASSERT_EQ(std::ssize(brisa.seidList), modConst->MAX_COMSUME_SEID_NUM);
    EXPECT_EQ(brisa.seidList[0], kSidestep);
    EXPECT_EQ(brisa.seidList[1], kPathfinder);
    EXPECT_EQ(brisa.seidList[2], 0);

    // An effect that the slots already hold takes its item out of the book list again.
    const std::vector<int16_t> slots = brisa.seidList;
    brisa.seidItemList.erase(1);
    EXPECT_EQ(use(kPathfinderManual), LL("yishiyongguo"));
    EXPECT_EQ(brisa.seidItemList, (HistoryActor::IntMap{{0, kSidestepManual}}));
    EXPECT_EQ(brisa.seidList, slots);
    brisa.seidItemList[1] = kPathfinderManual;

    // A full book list refuses before anything is recorded.
    modConst->MAX_COMSUME_SEID_NUM = 2;
    EXPECT_EQ(use(kSidestepManual), LL("tejishushangxian"));
    modConst->MAX_COMSUME_SEID_NUM = 100;

    ASSERT_TRUE(saves::saveToSlot(1));
    brisa.seidItemList.clear();
    ASSERT_TRUE(saves::loadFromSlot(1, [] {}));
    step(5);
    HistoryActor& loaded = general(kBrisa);
    EXPECT_EQ(loaded.seidItemList, (HistoryActor::IntMap{{0, kSidestepManual}, {1, kPathfinderManual}}));

    // The reset gives back one of each recorded item, whatever the slots say, and empties both lists.
    loaded.seidList.assign(100, 0);
    const int sidestep = history->getConsumeGoodNum(kSidestepManual);
    const int pathfinder = history->getConsumeGoodNum(kPathfinderManual);
    addResetItem();
    GoodsUse(loaded, ScreenGeneration::Newer, OutfitRules::generalDetails(), BookRules::cultivation())
        .useMany(kResetItem, 1);
    EXPECT_EQ(history->getConsumeGoodNum(kSidestepManual), sidestep + 1);
    EXPECT_EQ(history->getConsumeGoodNum(kPathfinderManual), pathfinder + 1);
    EXPECT_TRUE(loaded.seidItemList.empty());
    EXPECT_EQ(loaded.seidList, std::vector<int16_t>(100, 0));
}

// A rename card reaching the goods use changes nothing, stays in the bag and says why in the log.
TEST_F(GrowthScreens, RenameCardIsKeptAndLogged) {
    std::vector<std::string> lines;
    engine::log::setListener([&](engine::log::Level, const std::string& line) { lines.push_back(line); });
    HistoryActor& aren = general(kAren);
    const int level = aren.GetActorLv();
    history->setConsumeGoodNum(kNameScroll, 2, 0);
    GoodsUse use(aren, ScreenGeneration::Newer, OutfitRules::generalDetails(), BookRules::cultivation());
    EXPECT_EQ(use.useMany(kNameScroll, 2), "");
    EXPECT_EQ(use.useOne(kNameScroll), "");
    engine::log::setListener({});
    EXPECT_EQ(history->getConsumeGoodNum(kNameScroll), 2);
    EXPECT_EQ(aren.GetActorLv(), level);
    EXPECT_EQ(std::ranges::count(lines, "error: wrong step for RenameLayer"), 2);
}

// A promotion pays the training points of the mission for the new job once: its amount, not its kind of award.
TEST_F(GrowthScreens, APromotionPaysItsMissionsPointsOnce) {
    constexpr int kSealOfRank = 24, kPointsAward = 4, kMissionPoints = 12;
    HistoryActor& aren = general(kAren);
    aren.SetActorLv(60);
    TrainingMission::MissionType mission;
    mission.type = 3;
    mission.value.push_back(aren.jobId + 2);
    mission.award = kPointsAward;
    mission.power = kMissionPoints;
    const TrainingMission::MissionHero* hero = qvData->dicMission->findHeroItem("Aren Holt");
    ASSERT_NE(hero, nullptr);
    const_cast<TrainingMission::MissionHero*>(hero)->missions.push_back(mission);
    aren.SetCurTrainingPoints(3);
    history->setConsumeGoodNum(kSealOfRank, 2, 0);
    GoodsUse use(aren, ScreenGeneration::Newer, OutfitRules::generalDetails());
    ASSERT_EQ(use.useOne(kSealOfRank), std::nullopt);
    EXPECT_EQ(aren.GetCurTrainingPoints(), 3 + kMissionPoints);
    EXPECT_EQ(aren.GetCurIsEndType3(), 1);
}

// Six talents fill a row and show its "more" button, whose long list shows them all; the popup of an entry picked
// there keeps its number in the short row's count once the list is closed.
TEST_F(GrowthScreens, RowsCapAndTheLongListShowsAll) {
    HistoryActor& brisa = general(kBrisa);
    brisa.ownSeids = {1, 4, 5, 6, 7, 9, 12};
    openHubOn(kBrisa);
    play("tap btn_texing\nwait 10\nwait-for list_equip");
    EXPECT_EQ(rowLength("tianfulist"), 6);
    ui::Object* info = ui::require(teji(), "view_info");
    EXPECT_TRUE(ui::require(info, "tianfubtn")->isVisible());
    play("tap tianfubtn\nwait 5\nexpect jinenglist");
    EXPECT_EQ(ui::require<ui::List>(info, "jinenglist")->numChildren(), static_cast<int>(brisa.ownSeids.size()));
    play("tap jinenglist/item_talent[6]\nwait 5");
    EXPECT_EQ(page(teji(), "c3"), 1);
    EXPECT_EQ(ui::require(ui::require(teji(), "n13"), "n2")->getText(), qvData->dicSeid.row(12)->sename);
    play("tap 30 300\nwait 5\ntap jinengbtn\nwait 5");
    EXPECT_FALSE(ui::require(info, "jinenglist")->isVisible());
    EXPECT_EQ(page(teji(), "c3"), 0);
    play("tap tianfulist/item_talent[0]\nwait 5");
    EXPECT_EQ(page(teji(), "c3"), 1);
    shot("special-skills-popup");
}

// A position lists the inlays of the bag that it takes, by the filter; fitting one takes it from the bag and tells
// the analytics, replacing gives the old one back, and taking it out returns it.
TEST_F(GrowthScreens, InlaysFitReplaceAndComeOut) {
    support::RecordingSink sink;
    HistoryActor& brisa = general(kBrisa);
    brisa.weapon = HistoryGood(kIronSword, 1);
    brisa.coat = HistoryGood(kWardensPlate, 1);
    brisa.assist = HistoryGood(kWardensShield, 1);
    brisa.UpdataGoodEffect(1);
    for (const int inlay : {kEmberJade, kTideJade, kBrassFitting, kSpiritBead}) history->setConsumeGoodNum(inlay, 2, 0);
    openHubOn(kBrisa);
    play("tap btn_xiangqian\nwait 10\nwait-for btn_shaiXuan3");
    ASSERT_NE(XiangqianViewNew::current(), nullptr);
    EXPECT_TRUE(XiangqianViewNew::current()->listed().empty());
    EXPECT_EQ(page(inlays(), "c1"), 2);
    shot("inlays");

    // The plate's first position takes the fitting and the Ember Jade; the jades' filter leaves the fitting out.
    play("tap n30/item_inlay_cell[0]\nwait 5");
    EXPECT_EQ(page(inlays(), "c1"), 0);
    EXPECT_THAT(listed(), testing::ElementsAre(kEmberJade, kBrassFitting));
    play("tap btn_shaiXuan3\nwait 5\ntap list_shaiXuan2 text Jades\nwait 5");
    EXPECT_THAT(listed(), testing::ElementsAre(kEmberJade));
    EXPECT_EQ(ui::require(inlays(), "btn_shaiXuan3")->getText(), "Jades");

    play("tap list_equip/item_book[0]\nwait 5\nexpect node view_info/n32 text Fit\ntap view_info/n32\nwait 5");
    EXPECT_EQ(brisa.coat.accessory(0), kEmberJade + 1);
    EXPECT_EQ(history->getConsumeGoodNum(kEmberJade), 1);
    ASSERT_EQ(sink.named("equipment_enchantment").size(), 1u);
    EXPECT_EQ(sink.named("equipment_enchantment")[0].at("old_first_position").asText(), "0");
    EXPECT_EQ(sink.named("equipment_enchantment")[0].at("new_first_position").asText(), std::to_string(kEmberJade + 1));

    // Chosen again, the position shows its jade with the button that takes it out; under "all" the fitting replaces
    // it, and the jade comes back.
    play("tap n30/item_inlay_cell[0]\nwait 5\nexpect node view_info/n32 text \"Take off\"");
    play("tap btn_shaiXuan3\nwait 5\ntap list_shaiXuan2/item_filter[3]\nwait 5");
    play("tap list_equip/item_book[1]\nwait 5\nexpect node view_info/n32 text Replace\ntap view_info/n32\nwait 5");
    EXPECT_EQ(brisa.coat.accessory(0), kBrassFitting + 1);
    EXPECT_EQ(history->getConsumeGoodNum(kEmberJade), 2);
    EXPECT_EQ(history->getConsumeGoodNum(kBrassFitting), 1);

    play("tap n30/item_inlay_cell[0]\nwait 5\ntap view_info/n32\nwait 5");
    EXPECT_EQ(brisa.coat.accessory(0), 0);
    EXPECT_EQ(history->getConsumeGoodNum(kBrassFitting), 2);
    EXPECT_EQ(sink.named("equipment_enchantment").size(), 2u);

    // The set of two shows its bonus as awake.
    auto* suits = ui::require<ui::List>(inlays(), "n20");
    ASSERT_EQ(suits->numChildren(), 1);
    auto* lines = ui::require<ui::List>(suits->getChildAt<ui::Object>(0), "n3");
    ASSERT_GE(lines->numChildren(), 1);
    EXPECT_THAT(ui::require(lines->getChildAt<ui::Object>(0), "n1")->getText(), testing::StartsWith("(set of 2) "));

    play("tap btn_close\nwait 5");
    EXPECT_EQ(XiangqianViewNew::current(), nullptr);
}

// A piece that is not an item shows dashes and four closed cells that take no tap; a closed position of a real
// piece shows its marks and can still be chosen.
TEST_F(GrowthScreens, ClosedPositions) {
    HistoryActor& brisa = general(kBrisa);
    brisa.weapon = HistoryGood(kIronSword, 1);
    brisa.assist.SetGoodID(-1);
    openHubOn(kBrisa);
    play("tap btn_xiangqian\nwait 10\nwait-for btn_shaiXuan3");
    ui::Object* cell = ui::require<ui::List>(inlays(), "n31")->getChildAt<ui::Object>(0);
    EXPECT_TRUE(ui::require(cell, "n7")->isVisible());
    EXPECT_EQ(ui::require(ui::require(inlays(), "btn_fuzhu"), "n3")->getText(), "---");
    play("tap n31/item_inlay_cell[0]\nwait 5");
    EXPECT_EQ(page(inlays(), "c1"), 2);
    ui::Object* closed = ui::require<ui::List>(inlays(), "n28")->getChildAt<ui::Object>(3);
    EXPECT_TRUE(ui::require(closed, "n7")->isVisible());
    play("tap n28/item_inlay_cell[3]\nwait 5");
    EXPECT_EQ(page(inlays(), "c1"), 0);
    EXPECT_TRUE(XiangqianViewNew::current()->listed().empty());
    play("tap n28/item_inlay_cell[3]\nwait 5");
    EXPECT_EQ(page(inlays(), "c1"), 2);
}

}  // namespace
