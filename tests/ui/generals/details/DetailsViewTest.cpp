#include <fmt/format.h>
#include <gmock/gmock.h>

#include "app/Localization.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "net/data/TaskFile.h"
#include "platform/ui/Ui.h"
#include "screens/classic/generals/ActorInfoController_yv.h"
#include "service/Service.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "support/RecordingSink.h"
#include "support/RowsForTests.h"
#include "support/RunningGame.h"
#include "support/SampleWorld.h"
#include "support/UnitWindows.h"
#include "ui/account/saves/SlotActions.h"
#include "ui/generals/CharactorDetailsView.h"

namespace {

using namespace support::sample;

constexpr int kSteelSword = 1, kSealOfRank = 24, kIronroot = 27, kRidersWrit = 31;
constexpr int kSunPear = 28, kEmberJade = 33, kTideJade = 34;
constexpr int kGuardsman = kFootman + 1;

class DetailsView : public support::RunningGame {
protected:
    DetailsView() : RunningGame("modern") {}
    explicit DetailsView(Setup setup) : RunningGame(std::move(setup)) {}

    void SetUp() override {
        RunningGame::SetUp();
        startNewGame();
        for (int general = kAren; general <= kSefa; ++general) history->DealActorJoin(general, 5, false);
        history->goods.clear();
        player().setPatience(300);
    }

    static HistoryActor& general(int id) { return *history->actor(id); }
    static void give(int id, int count) { history->setConsumeGoodNum(id, count, 0); }
    static int held(int id) { return history->getConsumeGoodNum(id); }
    static CharactorDetailsView& view() { return *CharactorDetailsView::current(); }

    void open() {
        CharactorDetailsView::getInstance();
        play("wait-for n15\nwait 20");
    }
    /// The names on the select page, in their order.
    static std::vector<std::string> listedNames() {
        auto* list = ui::require<ui::List>(view().selectPage(), "n15");
        std::vector<std::string> names;
        for (int i = 0; i < list->getNumItems(); ++i)
            if (ui::Object* entry = list->getItem(i)) names.push_back(ui::require(entry, "n14")->getText());
        return names;
    }
    /// Touches the face of a general on the select page, and waits for the main view.
    void choose(const std::string& name) {
        const auto names = listedNames();
        const auto found = std::ranges::find(names, name);
        ASSERT_NE(found, names.end()) << name;
        play("tap n15/n4[" + std::to_string(found - names.begin()) + "]\nwait 20\nwait-for chara_typeBtnList");
    }
    void tab(const std::string& caption) { play("tap chara_typeBtnList text \"" + caption + "\"\nwait 5"); }
    void answer(bool yes) { play(yes ? "wait 20\ntap text OK\nwait 20" : "wait 20\ntap text Cancel\nwait 20"); }
};

// The select page lists the army by level; a filter that lists nobody is refused and changes nothing; the main view
// shows the chosen general, and the strip's buttons go round.
TEST_F(DetailsView, PicksAGeneralAndStepsRoundTheStrip) {
    for (int id = kAren; id <= kSefa; ++id) general(id).SetActorLv(10 + id);
    general(kBrisa).SetActorLv(30);
    open();
    const std::vector<std::string> byLevel = listedNames();
    ASSERT_EQ(byLevel.size(), 8u);
    EXPECT_EQ(byLevel.front(), "Brisa Vane");
    EXPECT_EQ(byLevel.back(), "Aren Holt");
    shot("details-select");

    play("tap n10\nwait 5\ntap n18/n2/item_nation[2]\ntap n18/n9\nwait 5");
    play("expect text \"" + std::string("No general of that nation yet") + "\"\nexpect n18/n9");
    play("tap n18/n6 text Attack\ntap n18/lowToHigh\ntap n18/n8\nwait 5\nexpect not n18/n9");
    EXPECT_EQ(listedNames(), byLevel);

    choose("Brisa Vane");
    ASSERT_TRUE(view().mainPage()->isVisible());
    EXPECT_EQ(current_actor_yv, &general(kBrisa));
    const HistoryActor& brisa = general(kBrisa);
    play("expect node n41/n3\nexpect node n41/n4\nexpect not n41/n5");
    play("expect text \"" + std::to_string(brisa.GetCurHp()) + "/" + std::to_string(brisa.getTotalHP()) + "\"");
    play("expect text " + std::to_string(brisa.GetBasePower(true) * (modConst->IS_HALF_BASEABILITY ? 2 : 1)));
    play("expect node chara_detailsPanel/n27 text " +
         std::to_string(qvData->dicJob[brisa.jobId].spe + brisa.GetGoodsAddSpeed()));
    // Under Base each row names the ability of the table that it shows, under Now the figure that it grows into.
    const auto labelBefore = [](const char* value) {
        auto* panel = ui::require<ui::Object>(view().mainPage(), "chara_detailsPanel");
        return panel->getChildAt(panel->getChildIndex(ui::require<ui::Object>(panel, value)) - 1)->getText();
    };
    const std::pair<const char*, const char*> rows[] = {
        {"n22", "wuli"},     {"n23", "zhili"},      {"n24", "tongshuai"}, {"n25", "minjie"},  {"n26", "yunqi"},
        {"n34", "gongjili"}, {"n36", "jingshenli"}, {"n37", "fangyuli"},  {"n38", "baofali"}, {"n39", "shiqi"}};
    for (const auto& [value, name] : rows) EXPECT_EQ(labelBefore(value), LL(name)) << value;
    shot("details-main");

    play("tap n11\nwait 5");
    EXPECT_EQ(current_actor_yv, &general(kAren));
    play("tap n12\nwait 5");
    EXPECT_EQ(current_actor_yv, &general(kBrisa));
}

// The general's own pieces come first; a worn piece goes to the bag in the place of the new one, and one taken off
// goes last.
TEST_F(DetailsView, WearsFromTheBagAndTakesOff) {
    support::RecordingSink sink;
    for (const int id : {int{kSteelSword}, int{kAshSpear}, int{kDawnbrand}}) history->addGood(HistoryGood(id, 1));
    open();
    choose("Aren Holt");
    tab("Equipment");
    play("expect node n25/n2/item_row[0] text Dawnbrand\nexpect node n25/n2/item_row[1] text \"Steel Sword\"");
    play("expect not node n25 text \"Ash Spear\"");
    shot("details-equipment");

    // The action is a verb of its own, not the noun that names the codex's tab of equipment.
    play("tap n25 text Dawnbrand\nwait 5\nexpect node n29 text Dawnbrand\nexpect node n28 text Equip");
    play("expect not node n28 text Equipment");
    shot("details-wear");
    play("tap n28\nwait 10");
    EXPECT_EQ(general(kAren).weapon.GetGoodID(), kDawnbrand);
    ASSERT_EQ(history->goods.size(), 3u);
    EXPECT_EQ(history->goods[2]->GetGoodID(), kIronSword);
    ASSERT_EQ(sink.named("hero_equipment_change").size(), 1u);
    EXPECT_EQ(sink.named("hero_equipment_change")[0].at("new_equipment").asText(), std::to_string(kDawnbrand + 1));
    play("tap btn_close\nwait 5\ntap btn_close\nwait 5");
    ASSERT_EQ(CharactorDetailsView::current(), nullptr);
    ASSERT_TRUE(saves::saveToSlot(1));
    general(kAren).weapon.SetGoodID(kIronSword);
    ASSERT_TRUE(saves::loadFromSlot(1, [] {}));
    step(5);
    EXPECT_EQ(general(kAren).weapon.GetGoodID(), kDawnbrand);
    open();
    choose("Aren Holt");
    tab("Equipment");

    // Without a detail the button does nothing, though the last selection pointed into the bag.
    view().mainPage()->getChild("n20")->getChild("n28")->click();
    step(5);
    EXPECT_EQ(general(kAren).weapon.GetGoodID(), kDawnbrand);

    play("tap text \"Leather Mail\"\nwait 5\ntap n28\nwait 10");
    EXPECT_FALSE(general(kAren).coat.isNormalGood());
    EXPECT_EQ(history->goods.back()->GetGoodID(), kLeatherMail);
    EXPECT_EQ(sink.named("hero_equipment_change").size(), 1u);
}

// Fruit through the count popup, a level by a pear, and a promotion that takes one seal only when the player agrees.
TEST_F(DetailsView, UsesGrowthItems) {
    give(kIronroot, 5);
    give(kSunPear, 2);
    give(kSealOfRank, 2);
    HistoryActor& aren = general(kAren);
    aren.SetActorLv(15);
    const int power = aren.GetBasePower(false), level = aren.GetActorLv();
    open();
    choose("Aren Holt");
    tab("Equipment");
    play("tap btn_chengZhang\nwait 5");
    shot("details-growth");

    play(
        "tap n26 text Ironroot\nwait 5\ntap n35\nwait 20\ntap btn_shuLiangJia\ntap btn_shuLiangJia\ntap text OK\nwait "
        "20");
    EXPECT_EQ(held(kIronroot), 2);
    EXPECT_EQ(aren.GetBasePower(false), power + 3 * (4 >> 1));

    // The pear's level reaches the service with the task progress.
    Json::Value progress;
    ASSERT_TRUE(js::parse(R"([{"actID": 1, "endTime": 2000000000, "taskList": [
        {"taskID": 1, "taskEvent": 5, "endTime": 2000000000, "tpList": [{"cid": 21, "num": 0}]}]}])",
                          progress));
    ASSERT_TRUE(taskfile::write(taskfile::kLegacyProgress, progress));
    modConst->OPEN_NEWTASKS = 1;
    play("tap n26 text \"Sun Pear\"\nwait 5\ntap n35\nwait 20\ntap text OK\nwait 20");
    EXPECT_EQ(aren.GetActorLv(), level + 1);
    EXPECT_EQ(held(kSunPear), 1);
    service::Json uploaded;
    service().withStore(
        [&](service::Store& store) { uploaded = service::RowsForTests(store).accounts()[qvData->playerToken]; });
    EXPECT_TRUE(uploaded.contains("taskProgress"));
    modConst->OPEN_NEWTASKS = 0;

    play("tap n26 text \"Seal of Rank\"\nwait 5\ntap n35");
    answer(false);
    EXPECT_EQ(held(kSealOfRank), 2);
    play("tap n26 text \"Seal of Rank\"\nwait 5\ntap n35");
    answer(true);
    EXPECT_EQ(aren.jobId, kGuardsman);
    EXPECT_EQ(held(kSealOfRank), 1);
}

// A job card takes off what the new job may not wear, at the level it came with.
TEST_F(DetailsView, AJobCardMakesARider) {
    give(kRidersWrit, 1);
    open();
    choose("Aren Holt");
    const int swordLevel = general(kAren).weapon.GetGoodLevel();
    tab("Equipment");
    play("tap btn_chengZhang\nwait 5\ntap n26 text Writ\nwait 5\ntap n35");
    play("wait 20\nexpect text \"" + LL("quedingyaozhuanzhima") + "\"");
    answer(true);
    HistoryActor& aren = general(kAren);
    EXPECT_EQ(aren.jobId, kRider);
    EXPECT_EQ(aren.jobChosen, 1);
    EXPECT_FALSE(aren.weapon.isNormalGood());
    EXPECT_EQ(aren.coat.GetGoodID(), kLeatherMail);
    ASSERT_EQ(history->goods.size(), 1u);
    EXPECT_EQ(history->goods[0]->GetGoodID(), kIronSword);
    EXPECT_EQ(history->goods[0]->GetGoodLevel(), swordLevel);
    EXPECT_EQ(held(kRidersWrit), 0);
}

// An accessory goes from the held ones into a position, and back; the button of a closed popup does nothing.
TEST_F(DetailsView, InlaysAndTakesOut) {
    support::RecordingSink sink;
    give(kEmberJade, 2);
    give(kTideJade, 1);
    open();
    choose("Aren Holt");
    tab("Inlay");
    play("expect node n22/n32 text \"Tide Jade\"\ntap n27/item_position[1]\nwait 5");
    play("expect node n22/n32 text \"Ember Jade\"\nexpect not node n22/n32 text \"Tide Jade\"");
    play("tap n22/n32 text \"Ember Jade\"\nwait 5\ntap n22/n28\nwait 10");
    EXPECT_EQ(general(kAren).weapon.accessory(1), kEmberJade + 1);
    EXPECT_EQ(held(kEmberJade), 1);
    ASSERT_EQ(sink.named("equipment_enchantment").size(), 1u);
    EXPECT_EQ(sink.named("equipment_enchantment")[0].at("new_second_position").asText(),
              std::to_string(kEmberJade + 1));
    shot("details-inlay");

    // The tab went back to the first position: the second is chosen, then its accessory shown, then taken out.
    play("tap n27/item_position[1]\nwait 5\ntap n27/item_position[1]\nwait 5\ntap n22/n28\nwait 10");
    EXPECT_EQ(general(kAren).weapon.accessory(1), 0);
    EXPECT_EQ(held(kEmberJade), 2);
    const auto before = history->getConsumeGoodList();
    view().mainPage()->getChild("n22")->getChild("n28")->click();
    step(5);
    EXPECT_EQ(history->getConsumeGoodList(), before);
    EXPECT_EQ(general(kAren).weapon.getGoodsAccessory(), (std::array<int16_t, 4>{}));
}

// Its placeholder rows say why they are empty: no jade held fits the chosen slot.
TEST_F(DetailsView, TheInlayListSaysWhenNoJadeFits) {
    open();
    choose("Aren Holt");
    tab("Inlay");
    play("expect node n22/n32 text \"No jade that you hold fits this slot.\"");
    shot("details-inlay-none");
    give(kTideJade, 1);
    play("tap n27/item_position[1]\nwait 5\ntap n27/item_position[0]\nwait 5");
    play("expect node n22/n32 text \"Tide Jade\"\nexpect not node n22/n32 text \"No jade\"");
}

// The four switches make a click act at once, with no detail in between; "ZB_WORE" counts only as 1.
TEST_F(DetailsView, TheSwitchesActOnTheClick) {
    history->addGood(HistoryGood(kSteelSword, 1));
    give(kEmberJade, 1);
    modConst->XQ_WORE = modConst->XQ_RM = 1;
    modConst->ZB_WORE = 2;
    modConst->ZB_RM = 5;
    open();
    choose("Aren Holt");
    tab("Inlay");
    ui::Controller* popup = widgets::require<ui::Component>(view().mainPage(), "n22")->getController("c2");
    play("tap n22/n32 text \"Ember Jade\"\nwait 10");
    EXPECT_EQ(popup->getSelectedIndex(), 0);
    EXPECT_EQ(general(kAren).weapon.accessory(0), kEmberJade + 1);
    play("tap n27/item_position[0]\nwait 10");
    EXPECT_EQ(popup->getSelectedIndex(), 0);
    EXPECT_EQ(general(kAren).weapon.accessory(0), 0);
    EXPECT_EQ(held(kEmberJade), 1);

    tab("Equipment");
    play("tap n25 text \"Steel Sword\"\nwait 5\nexpect n29");
    EXPECT_EQ(general(kAren).weapon.GetGoodID(), kIronSword);
    modConst->ZB_WORE = 1;
    play("tap n20/n31\nwait 5\ntap n25 text \"Steel Sword\"\nwait 10\nexpect not n29");
    EXPECT_EQ(general(kAren).weapon.GetGoodID(), kSteelSword);
    play("tap text \"Leather Mail\"\nwait 10\nexpect not n29");
    EXPECT_FALSE(general(kAren).coat.isNormalGood());
    modConst->ZB_WORE = modConst->ZB_RM = modConst->XQ_WORE = modConst->XQ_RM = 0;
}

// Six entries of a kind fill the tab and show its "more" button; its popup counts from 0, and the tab's choice
// comes back to it.
TEST_F(DetailsView, TheSkillPopupListsAKindWhole) {
    HistoryActor& maeli = general(kMaeli);
    maeli.SetActorLv(99);
    maeli.UpdateSkills();
    open();
    choose("Maeli");
    play("tap chara_detailsTypeBtnList text Skills\nwait 5");
    auto* magic = widgets::require<ui::List>(view().mainPage(), "n21/n20/n26");
    const int strategies = std::min(magic->numChildren(), 6);
    ASSERT_GT(strategies, 0);
    const bool more = widgets::require(view().mainPage(), "n21/n20/n27")->isVisible();
    EXPECT_EQ(more, strategies == 6);
    play("tap n20/n26/item_skill[0]\nwait 5\nexpect n23/n0/n8");
    if (more) {
        ui::Controller* popup = widgets::require<ui::Component>(view().mainPage(), "n21")->getController("c3");
        play("tap text More\nwait 5");
        EXPECT_EQ(popup->getSelectedIndex(), 1);
        // The chosen first strategy is the popup's first entry: a click on it closes the tip, a second opens it.
        ui::Object* entry =
            view().mainPage()->getChild("n21")->getChild("n21")->getChild<ui::List>("n4")->getChildAt<ui::Object>(0);
        entry->click();
        play("wait 5\nexpect not n23/n0/n8");
        entry->click();
        play("wait 5\nexpect n23/n0/n8");
        play("tap n21/n21/n5\nwait 5");
        EXPECT_EQ(popup->getSelectedIndex(), 0);
    } else {
        play("tap n20/n26/item_skill[0]\nwait 5\nexpect not n23/n0/n8");
    }
}

class TallDetailsView : public DetailsView {
protected:
    TallDetailsView() : DetailsView(Setup{.variant = "modern", .width = 1024, .height = 768}) {}
};

// Gale reaches three cells, as every strategy of the sample does: its tip tells what sets it apart, the ground that it
// blows over, beside the reach that its grid shows.
TEST_F(DetailsView, GalesTipTellsTheGroundItBlowsOverAndNoReachItLacks) {
    general(kIlvane).UpdateSkills();
    open();
    choose("Ilvane");
    play("tap chara_detailsTypeBtnList text Skills\nwait 5\ntap n20/n26/item_skill[1]\nwait 5");
    play("expect text \"almost any ground\"\nexpect not text anywhere");
    shot("details-gale");
}

TEST_F(TallDetailsView, GalesTipTellsTheGroundItBlowsOverAndNoReachItLacks) {
    general(kIlvane).UpdateSkills();
    open();
    choose("Ilvane");
    play("tap chara_detailsTypeBtnList text Skills\nwait 5\ntap n20/n26/item_skill[1]\nwait 5");
    play("expect text \"almost any ground\"");
    shot("details-gale-tall");
}

// The level in up to three digit pictures, and the portrait's page: by the missing picture, and by "NEW_FACE".
TEST_F(DetailsView, DrawsTheLevelInDigitsAndChoosesThePortraitPage) {
    open();
    choose("Aren Holt");
    ui::Object* details = view().mainPage()->getChild("n21");
    ui::Object* digits = details->getChild("n41");
    struct Case {
        int level;
        std::vector<std::string> shown;
    };
    for (const auto& [level, shown] : {Case{7, {"7"}}, Case{45, {"4", "5"}}, Case{120, {"1", "2", "0"}}, Case{0, {}}}) {
        general(kAren).SetActorLv(level);
        view().initListFromResponse();
        EXPECT_EQ(digits->isVisible(), !shown.empty()) << level;
        for (size_t i = 0; i < shown.size(); ++i) {
            auto* loader = digits->getChild<ui::Loader>("n" + std::to_string(i + 3));
            EXPECT_TRUE(loader->isVisible());
            EXPECT_EQ(loader->getURL(), "Number/dengji_" + shown[i] + ".png") << level;
        }
        if (shown.size() < 3 && !shown.empty()) {
            EXPECT_FALSE(digits->getChild("n5")->isVisible()) << level;
        }
    }

    ui::Controller* page = dynamic_cast<ui::Component*>(details)->getController("c4");
    current_actor_yv = &general(kCorwen);
    view().initListFromResponse();
    EXPECT_EQ(page->getSelectedIndex(), 1);
    EXPECT_TRUE(details->getChild("n4")->isGrayed());
    modConst->NEW_FACE = 2;
    view().initListFromResponse();
    EXPECT_EQ(page->getSelectedIndex(), 0);
    EXPECT_FALSE(details->getChild("n4")->isVisible());
    modConst->NEW_FACE = 3;
    current_actor_yv = &general(kAren);
    view().initListFromResponse();
    EXPECT_EQ(page->getSelectedIndex(), 1);
    modConst->NEW_FACE = 1;
}

// A refused or broken answer to the upload leaves the level where the pear put it, and the screen usable.
TEST_F(DetailsView, ABrokenUploadKeepsTheLevel) {
    Json::Value progress;
    ASSERT_TRUE(js::parse(R"([{"actID": 1, "endTime": 2000000000, "taskList": [
        {"taskID": 1, "taskEvent": 5, "endTime": 2000000000, "tpList": [{"cid": 21, "num": 0}]}]}])",
                          progress));
    modConst->OPEN_NEWTASKS = 1;
    give(kSunPear, 3);
    open();
    choose("Aren Holt");
    tab("Equipment");
    play("tap btn_chengZhang\nwait 5");
    for (const auto fault : {service::Service::Fault::Garbage, service::Service::Fault::ServerError}) {
        ASSERT_TRUE(taskfile::write(taskfile::kLegacyProgress, progress));
        service().setFault("*", fault);
        const int level = general(kAren).GetActorLv();
        play("tap n26 text \"Sun Pear\"\nwait 5\ntap n35\nwait 20\ntap text OK\nwait 60");
        EXPECT_EQ(general(kAren).GetActorLv(), level + 1);
        service().setFault("*", service::Service::Fault::None);
        play("wait 150\ntap chara_typeBtnList text Details\nwait 5\nexpect node chara_name text \"Aren Holt\"");
        tab("Equipment");
    }
    EXPECT_EQ(held(kSunPear), 1);
    modConst->OPEN_NEWTASKS = 0;
}

/// Everything that a use, a wear or an inlay could create or destroy.
std::string holdings() {
    std::string text;
    for (const auto& [id, count] : history->getConsumeGoodList()) text += fmt::format("held {} x{};", id, count);
    for (const auto& item : history->goods)
        text += fmt::format("bag {} lv{};", item->GetGoodID(), item->GetGoodLevel());
    for (HistoryActor* general : history->armyActors()) {
        text += fmt::format("general {} lv{} job{} points{} seids{};", general->actorId, general->GetActorLv(),
                            general->jobId, general->assignedPoints, general->seidList.size());
        for (const HistoryGood* worn : {&general->weapon, &general->coat, &general->assist}) {
            text += fmt::format("worn {} lv{}", worn->GetGoodID(), worn->GetGoodLevel());
            for (const int16_t inlay : worn->getGoodsAccessory()) text += fmt::format(" {}", inlay);
            text += ";";
        }
    }
    return text;
}

// Opening, cancelling, closing and going back on every tab, and the action buttons of closed details, change nothing.
TEST_F(DetailsView, NoWayOutOfADialogCreatesOrDestroysGoods) {
    for (const int id : {kIronroot, kSunPear, kSealOfRank, kRidersWrit, kEmberJade}) give(id, 2);
    general(kAren).SetActorLv(15);
    history->addGood(HistoryGood(kSteelSword, 2));
    open();
    choose("Aren Holt");
    const std::string before = holdings();

    play("tap chara_detailsTypeBtnList text Skills\nwait 5\ntap chara_detailsTypeBtnList text Numbers\nwait 5");
    play("tap text \"Iron Sword\"\nwait 5\nkey back\nwait 10");
    tab("Equipment");
    play("tap n25 text \"Steel Sword\"\nwait 5\ntap n20/n31\nwait 5");
    play("tap text \"Iron Sword\"\nwait 5\ntap n20/n31\nwait 5");
    ui::Object* equipAction = view().mainPage()->getChild("n20")->getChild("n28");
    equipAction->click();
    play("tap btn_chengZhang\nwait 5");
    for (const std::string item : {"Seal of Rank", "Rider's Writ"}) {
        play("tap n26 text \"" + item + "\"\nwait 5\ntap n35");
        answer(false);
    }
    play("tap n26 text Ironroot\nwait 5\ntap n35\nwait 20\ntap text Cancel\nwait 20");
    play(
        "tap n26 text \"Sun Pear\"\nwait 5\ntap n35\nwait 20\nkey back\nwait 20\nif \"btn_quXiao\" tap "
        "btn_quXiao\nwait 20");
    view().mainPage()->getChild("n20")->getChild("n35")->click();
    step(30);
    equipAction->click();
    tab("Inlay");
    play("tap n22/n32 text \"Ember Jade\"\nwait 5\ntap n22/n31\nwait 5");
    view().mainPage()->getChild("n22")->getChild("n28")->click();
    play("tap n27/item_position[3]\nwait 5\nkey back\nwait 10\ntap btn_close\nwait 10");
    EXPECT_EQ(holdings(), before);

    play("tap btn_close\nwait 10");
    EXPECT_EQ(CharactorDetailsView::current(), nullptr);
    EXPECT_EQ(holdings(), before);
}

// The unit windows beside the portrait each show one whole frame of the general's sheets.
TEST_F(DetailsView, UnitWindowsShowOneWholeFrame) {
    open();
    choose("Aren Holt");
    ui::Object* panel = ui::require(view().mainPage(), "chara_charaPanel");
    for (const char* name : {"n17", "n18", "n19", "n20", "n21", "n22"})
        support::expectOneWholeFrame(ui::require(panel, name));
}

}  // namespace
