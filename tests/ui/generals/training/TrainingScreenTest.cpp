#include <gmock/gmock.h>

#include <array>
#include <string>
#include <utility>

#include "app/Localization.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/records/JobRecords.h"
#include "data/tables/TrainingMission.h"
#include "platform/ui/Ui.h"
#include "screens/classic/generals/ActorInfoController_yv.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "state/HistoryGood.h"
#include "support/RecordingSink.h"
#include "support/RunningGame.h"
#include "support/SampleWorld.h"
#include "support/ScreenBoxes.h"
#include "ui/account/saves/SlotActions.h"
#include "ui/generals/CharactorTrainView.h"
#include "ui/generals/hub/rules/SkinChange.h"
#include "ui/generals/training/CharactorTrainViewImpl.h"

namespace {

using namespace support::sample;

constexpr int kLancer = 4, kLancerImage = 2;
/// What Corwen's mission of points asks: the damage that his first arrows deal.
constexpr int kCorwenMissionDamage = 30;

class TrainingScreen : public support::RunningGame {
protected:
    TrainingScreen() : RunningGame("newest") {}
    explicit TrainingScreen(Setup chosen) : RunningGame(std::move(chosen)) {}

    void SetUp() override {
        RunningGame::SetUp();
        startNewGame();
        for (int general = kAren; general <= kSefa; ++general) history->DealActorJoin(general, 12, false);
        player().setPatience(300);
    }

    static HistoryActor& general(int id) { return *history->actor(id); }
    static CharactorTrainViewImpl* screen() {
        return dynamic_cast<CharactorTrainViewImpl*>(CharactorTrainView::current());
    }
    void open() {
        CharactorTrainView::getInstance()->init();
        play("wait-for n21\nwait 10");
    }
    /// The picker lists by level, so the general put highest comes first.
    void train(int id) {
        general(id).SetActorLv(60);
        open();
        ASSERT_EQ(screen()->owned().front(), &general(id));
        play("tap n21/n4[0]\nwait 10\nwait-for chara_typeBtnList");
        ASSERT_EQ(current_actor_yv, &general(id));
    }
    static ui::Component* view() { return screen()->trainingView(); }
    static std::string text(const char* panel, const char* part) {
        return ui::require(ui::require(view(), panel), part)->getText();
    }
};

// The army comes first by level, then the generals not yet joined, greyed, whose face tells about them; the close
// button ends the screen. Those whom the stage makes march are in the army, and listed once.
TEST_F(TrainingScreen, PickerListsTheArmyThenTheOthers) {
    general(kBrisa).SetActorLv(30);
    history->force_must[0] = kAren;
    history->force_must[1] = kBrisa;
    open();
    const auto& owned = screen()->owned();
    ASSERT_EQ(owned.size(), 8u);
    EXPECT_EQ(owned.front(), &general(kBrisa));
    for (size_t i = 1; i < owned.size(); ++i) EXPECT_GE(owned[i - 1]->GetActorLv(), owned[i]->GetActorLv());
    ASSERT_FALSE(screen()->others().empty());
    for (const HistoryActor* other : screen()->others())
        EXPECT_EQ(std::ranges::count(history->armyActors(), other), 0) << other->actorId;
    shot("training-picker");

    auto* list = ui::require<ui::List>(screen()->picker(), "n21");
    list->scrollToView(static_cast<int>(owned.size()));
    step(2);
    ui::Object* stranger = list->getItem(static_cast<int>(owned.size()));
    ASSERT_NE(stranger, nullptr);
    EXPECT_TRUE(stranger->isGrayed());
    EXPECT_EQ(ui::require(stranger, "n5")->getText(), "");
    play("tap n21/n4[" + std::to_string(owned.size()) + "]\nwait 5\nexpect n22/n1");
    EXPECT_EQ(screen()->trainingView(), nullptr);
    play("tap 20 580\nwait 5\nexpect not n22/n1");

    // A nation that none of the army belongs to is refused, and the layer stays open.
    play("tap n20\nwait 5\ntap n25/n2/item_nation[" + std::to_string(qvData->dicNation.size() - 1) +
         "]\ntap n25/n9\nwait 5");
    play("expect text \"No general of that nation yet\"\nexpect n25/n9\ntap n25/n8\nwait 5");
    EXPECT_EQ(screen()->owned().size(), 8u);

    play("tap btn_close\nwait 5");
    EXPECT_EQ(CharactorTrainView::current(), nullptr);
}

// One point shows as two under halved abilities and is stored as one; all the points go at once; the reset gives back
// only what missions awarding points gave, and the table's values; a save keeps what was trained.
// Each ability's name stands whole in its cell of the grades, the longest too, at the letters' own size.
TEST_F(TrainingScreen, TheAbilitiesNamesFitTheirCells) {
    train(kAren);
    const auto names = support::textsReading(view(), {"Power", "Wits", "Command", "Agility", "Luck"});
    EXPECT_EQ(names.size(), 5u);
    for (const widgets::Text* name : names) EXPECT_FALSE(support::isShrunk(*name)) << name->getText();
}

// An ability's three bars stand one over another: those above the first draw no track of their own, which would
// hide the value below.
TEST_F(TrainingScreen, EachAbilitysValueShowsThroughTheBarsAboveIt) {
    train(kAren);
    for (const char* row : {"n39", "n42", "n45", "n48", "n51"}) {
        const auto* value = ui::require<ui::ProgressBar>(ui::require(view(), row), "n3");
        EXPECT_GT(value->getPercent(), 0) << row;
        for (const char* above : {"n2", "n1"}) {
            const auto* bar = ui::require<ui::ProgressBar>(ui::require(view(), row), above);
            EXPECT_FALSE(bar->getPicture()) << row << "/" << above << " hides the value";
        }
    }
}

/// The training tab on a wide screen and a 4:3 one.
class TrainingTab : public TrainingScreen, public testing::WithParamInterface<std::pair<int, int>> {
protected:
    TrainingTab()
        : TrainingScreen(Setup{.variant = "newest", .width = GetParam().first, .height = GetParam().second}) {}
};

// Each ability's bar stands level with the row that names it and gives its grades, all five, top to bottom.
TEST_P(TrainingTab, EachBarStandsLevelWithItsAbilitysRow) {
    constexpr float kLevel = 1;
    constexpr std::array<const char*, 5> kBars{"n39", "n42", "n45", "n48", "n51"};
    train(kAren);
    const auto names = support::textsReading(view(), {"Power", "Wits", "Command", "Agility", "Luck"});
    ASSERT_EQ(names.size(), kBars.size());
    for (size_t i = 0; i < kBars.size(); ++i) {
        const engine::Rect name = support::screenBoxOf(names[i]);
        const engine::Rect bar = support::screenBoxOf(ui::require(ui::require(view(), kBars[i]), "n3"));
        EXPECT_NEAR((bar.minY() + bar.maxY()) / 2, (name.minY() + name.maxY()) / 2, kLevel) << names[i]->getText();
    }
    shot("training-bars-" + std::to_string(GetParam().first));
}

INSTANTIATE_TEST_SUITE_P(Sizes, TrainingTab, testing::Values(std::pair(1350, 600), std::pair(1024, 768)),
                         [](const auto& info) { return std::to_string(info.param.first); });

TEST_F(TrainingScreen, MissionsTabSpendsAndResetsTrainingPoints) {
    support::RecordingSink sink;
    HistoryActor& corwen = general(kCorwen);
    // His mission of points asks for the damage of a first battle; opening completes it.
    corwen.SetCurTotalHurtNum(kCorwenMissionDamage);
    train(kCorwen);
    const int points = corwen.GetCurTrainingPoints();
    ASSERT_GT(points, 1);
    shot("training-missions");
    const int stored = corwen.GetBasePower(false);
    const int units = modConst->IS_HALF_BASEABILITY ? 2 : 1;
    const auto shownPower = [] {
        return std::stoi(ui::require(ui::require(ui::require(view(), "n7"), "n39"), "title")->getText());
    };
    const int before = shownPower();
    play("tap n40\nwait 5");
    EXPECT_EQ(corwen.GetBasePower(false), stored + 1);
    EXPECT_EQ(corwen.GetCurTrainingPoints(), points - 1);
    EXPECT_EQ(shownPower(), before + units);
    EXPECT_EQ(text("n7", "n56"), std::to_string(points - 1));
    ASSERT_EQ(sink.named("hero_power_up").size(), 1u);
    EXPECT_EQ(sink.named("hero_power_up")[0].at("power_change_before"), host::Property(before));
    EXPECT_EQ(sink.named("hero_power_up")[0].at("power_change_after"), host::Property(before + units));
    EXPECT_EQ(sink.named("hero_power_up")[0].at("power_change_num"), host::Property(1));

    const int intelligence = corwen.GetBaseIntellegence(false);
    play("tap n44\nwait 5");
    EXPECT_EQ(corwen.GetCurTrainingPoints(), 0);
    EXPECT_EQ(corwen.GetBaseIntellegence(false), intelligence + points - 1);
    EXPECT_EQ(sink.named("hero_power_up").size(), 2u);

    ASSERT_TRUE(saves::saveToSlot(1));
    corwen.SetBasepower(1, 0);
    ASSERT_TRUE(saves::loadFromSlot(1, [] {}));
    RunningGame::step(5);
    EXPECT_EQ(general(kCorwen).GetBasePower(false), stored + 1);

    // The reset gives back what the mission of points gave.
    int awarded = 0;
    const TrainingMission::MissionHero* missions = qvData->dicMission->findHeroItem("Corwen");
    ASSERT_NE(missions, nullptr);
    for (int i = 0; i < missions->getMissonSize(); ++i)
        if (missions->missions[i].award == 1 && general(kCorwen).getMissionStatus(i) == 1)
            awarded += missions->missions[i].power;
    ASSERT_GT(awarded, 0);
    play("tap btn_close\nwait 5\ntap btn_close\nwait 5");
    train(kCorwen);
    play("tap n55\nwait 5\ntap Button_qd\nwait 5");
    EXPECT_EQ(general(kCorwen).GetCurTrainingPoints(), awarded);
    EXPECT_EQ(general(kCorwen).GetBasePower(false) * units, qvData->dicHero[kCorwen].atk);
}

// A new camp: the generals as the story has them at its first menu, with no mission done.
class NewCampTraining : public support::RunningGame {
protected:
    NewCampTraining() : RunningGame("newest") {}

    void SetUp() override {
        RunningGame::SetUp();
        startNewGame();
        for (int general : {kAren, kBrisa, kCorwen, kMaeli}) history->DealActorJoin(general, 1, false);
        player().setPatience(300);
    }
    void openAren() {
        CharactorTrainView::getInstance()->init();
        play("wait-for n21\nwait 10");
        ASSERT_EQ(dynamic_cast<CharactorTrainViewImpl*>(CharactorTrainView::current())->owned().front(),
                  history->actor(kAren));
        play("tap n21/n4[0]\nwait-for node chara_name text \"Aren Holt\"\nwait 20");
    }
    void close() { play("tap btn_close\nwait-for n21\ntap btn_close\nwait 5"); }
};

// Nobody's mission is done when the camp begins, so the training screen announces none; once Corwen has dealt the
// damage that his asks for, the next check announces and pays it, and no later one does again.
TEST_F(NewCampTraining, AnnouncesAMissionOnceItIsDone) {
    HistoryActor& corwen = *history->actor(kCorwen);
    openAren();
    play("expect not text gains");
    EXPECT_EQ(corwen.GetCurTrainingPoints(), 0);
    EXPECT_FALSE(corwen.isMissionCompleted(0));
    close();

    corwen.SetCurTotalHurtNum(kCorwenMissionDamage - 1);
    openAren();
    play("expect not text gains");
    close();

    corwen.SetCurTotalHurtNum(kCorwenMissionDamage);
    openAren();
    play("expect text \"Corwen gains 6 points\"");
    EXPECT_TRUE(corwen.isMissionCompleted(0));
    EXPECT_EQ(corwen.GetCurTrainingPoints(), 6);
    shot("training-announced");
    play("wait-for not text gains");
    close();

    openAren();
    play("wait 60\nexpect not text gains");
    EXPECT_EQ(corwen.GetCurTrainingPoints(), 6);
}

// A change whose requirements are met is taken from the tab: the job, the image and the worn pieces go as the hub's
// rules say, and the list greys what is no longer open.
TEST_F(TrainingScreen, ClassTabChangesTheClass) {
    HistoryActor& aren = general(kAren);
    aren.weapon = HistoryGood(kIronSword, 1);
    aren.UpdataGoodEffect(1);
    const size_t stored = history->goods.size();
    const auto worn =
        static_cast<size_t>(std::ranges::count_if(std::array{&aren.weapon, &aren.coat, &aren.assist},
                                                  [](const HistoryGood* piece) { return piece->isNormalGood(); }));
    train(kAren);
    play("tap chara_typeBtnList text Class\nwait 5\nexpect n6/n132");
    play("tap n132/item_unit[0]\nwait 5\nexpect n6/n128");
    shot("training-class");
    play("tap n128\nwait 10");
    EXPECT_EQ(aren.jobId, kLancer);
    EXPECT_EQ(aren.unitImageId, kLancerImage);
    EXPECT_FALSE(aren.weapon.isNormalGood());
    EXPECT_EQ(history->goods.size(), stored + worn);
    EXPECT_EQ(text("n6", "n60"), qvData->dicJob[kLancer].name);
}

// A skin that he may wear is worn from the tab, and the general's record and image follow.
TEST_F(TrainingScreen, SkinsTabWearsASkin) {
    train(kAren);
    play("tap chara_typeBtnList text Skins\nwait 5\nexpect n5/n132");
    play("tap n5/n132/item_unit[0]\nwait 5\nexpect n5/n133");
    shot("training-skins");
    play("tap n133\nwait 10");
    const HeroSkin* worn = skins::wornSkin(general(kAren));
    ASSERT_NE(worn, nullptr);
    EXPECT_EQ(general(kAren).unitImageId, worn->skin[0]);
    EXPECT_EQ(text("n5", "n60"), worn->name);
}

}  // namespace
