#include <gmock/gmock.h>

#include "app/Localization.h"
#include "data/FunctionConst.h"
#include "data/ModConst.h"
#include "net/HttpManager.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/engine/system/Log.h"
#include "platform/widgets/Widgets.h"
#include "play/Nodes.h"
#include "scenes/RedeScreen.h"
#include "screens/classic/sortie/DispatchController_yv.h"
#include "screens/classic/sortie/DispatchScreenImpl_yv.h"
#include "screens/classic/sortie/SortieRoster.h"
#include "screens/classic/sortie/older/DispatchScreen.h"
#include "service/Ledger.h"
#include "service/Service.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "support/RowsForTests.h"
#include "support/RunningGame.h"
#include "support/SampleWorld.h"
#include "support/Scenes.h"
#include "support/StandInAnswers.h"

namespace {

using namespace support::sample;
using testing::ElementsAre;

constexpr int kLimitedScene = 5;

class Sortie : public support::RunningGame {
protected:
    using RunningGame::RunningGame;

    void SetUp() override {
        RunningGame::SetUp();
        startNewGame();
        for (const int general : {kAren, kBrisa, kCorwen, kIlvane, kMaeli, kDunmarr, kTovik})
            history->DealActorJoin(general, 2 + general, false);
        history->force_limit_value = 4;
        history->force_must = {kMaeli, kMaeli};
        history->force_forbid = {kTovik};
    }

    void open() {
        DispatchController_yv::getInstance()->addParent(mainScene());
        DispatchController_yv::getInstance()->show(true);
        step(4);
    }

    /// Opens a stage whose starts the service counts, with a party that may march.
    void openCountedStage() {
        modConst->LEVEL_GIFT_SWITCH = 1;
        history->game_scene = kLimitedScene;
        if (!HttpManager::getInstance()->hasToken()) {
            service().withStore([](service::Store& store) {
                service::RowsForTests(store).accounts()["sortie"] = service::Json::object();
            });
            HttpManager::getInstance()->setToken(qvData->playerToken = "sortie");
        }
        open();
        play("tap text Brisa");
    }

    static std::vector<int> party() {
        std::vector<int> ids;
        for (const HistoryActor* general : history->battle_own) ids.push_back(general->actorId);
        return ids;
    }
};

TEST_F(Sortie, TheBattleHoldsTheForcedAndThenExactlyTheChosen) {
    modConst->OPEN_KMZ = 1;
    open();
    play(R"(expect not text Tovik
            tap Button_chuzhan
            tap Image_dj)");
    ASSERT_TRUE(DispatchScreenImpl_yv::current()) << "two are too few";
    EXPECT_EQ(DispatchScreenImpl_yv::current()->roster().offered().front()->actorId, kDunmarr);

    play(R"(tap text Maeli
            tap text Brisa
            tap text Dunmarr
            tap text Ilvane
            tap ListView_wujiang_out/Panel_1[2]
            tap text Corwen)");
    shot("sortie");
    play("tap Button_chuzhan\n expect not Button_chuzhan");
    EXPECT_THAT(party(), ElementsAre(kAren, kMaeli, kDunmarr, kCorwen));

    history->game_scene = 9999;
    EXPECT_EQ(SortieRoster::requiredBattleValue(), 0) << "a stage without a record asks for nothing";
}

TEST_F(Sortie, AStartIsFreeThenBoughtThenWithoutReward) {
    std::string log;
    engine::log::setListener([&log](auto, const std::string& line) { log += line + '\n'; });
    openCountedStage();
    play("tap Button_Rewardtime\n expect Status_1_free_buy");
    shot("sortie-rewards");
    play("tap button_qd\n tap Button_chuzhan\n wait-for not Button_chuzhan");
    engine::log::setListener({});
    ASSERT_FALSE(history->reward_name.empty());
    EXPECT_THAT(log, testing::HasSubstr("getRewardInfoBeforeStart = "));
    EXPECT_THAT(log, testing::Not(testing::HasSubstr(history->reward_name))) << "the sign is shown to the service only";

    service().withStore([](service::Store& store) {
        service::addGold(service::RowsForTests(store).accounts()[qvData->playerToken], 10 - service::kStartingGold);
    });
    openCountedStage();
    play("tap Button_chuzhan\n expect Status_1_buy");
    shot("sortie-purchase");
    play("tap btn_qd\n wait-for text enough gold");
    service().withStore([](service::Store& store) {
        service::addGold(service::RowsForTests(store).accounts()[qvData->playerToken], 30);
    });
    play("wait 200\n tap Button_chuzhan\n tap btn_qd\n wait-for not Button_chuzhan");

    openCountedStage();
    play("tap Button_chuzhan\n expect text without a reward\n tap Button_qd\n wait-for not Button_chuzhan");
    EXPECT_TRUE(history->reward_name.empty());
}

TEST_F(Sortie, WithTheServiceDownItClosesAndOpensAgain) {
    service().setFault("/getuserstartgkinfo", service::Service::Fault::ServerError);
    openCountedStage();
    play("tap Button_qd\n wait-for not Button_chuzhan");
    service().setFault("/getuserstartgkinfo", service::Service::Fault::None);
    openCountedStage();
    play("tap Button_chuzhan\n wait-for not Button_chuzhan");
    EXPECT_THAT(party(), ElementsAre(kAren, kMaeli, kBrisa));
}

// With no connection at all the battle does not begin, whether the service was gone when the sortie opened or went
// between its opening and the march: the player reads that the network erred, the failed read closes the sortie, and
// a start not registered leaves it open. Once the service answers, the start is registered and the party marches.
TEST_F(Sortie, WithoutAConnectionItDoesNotMarch) {
    const std::string address = service().address();
    const int port = std::stoi(address.substr(address.rfind(':') + 1));
    const auto registrations = [&] { return service().received("/userstartgkinfo").size(); };
    const std::string networkError = LL("wangluocuowuqingchongshi");

    service().stop();
    openCountedStage();
    play("wait-for text \"" + networkError + "\"\n tap Button_chuzhan\n tap Button_qd\n wait-for not Button_chuzhan");
    EXPECT_TRUE(party().empty()) << "a battle begun without the read";

    ASSERT_TRUE(service().start(port));
    openCountedStage();
    play("wait 10\n expect Button_Rewardtime");
    service().stop();
    {
        const support::Told told(support::Told::Looking::EveryTick);
        play("tap Button_chuzhan\n wait 60\n expect Button_chuzhan");
        const std::vector<std::string> network = support::networkWords();
        ASSERT_EQ(told.words().size(), 1u);
        EXPECT_THAT(network, testing::Contains(told.words().front()));
    }
    EXPECT_TRUE(party().empty()) << "a battle begun without its start";

    ASSERT_TRUE(service().start(port));
    play("tap Button_chuzhan\n wait-for not Button_chuzhan");
    EXPECT_EQ(registrations(), 1u);
    EXPECT_THAT(party(), ElementsAre(kAren, kMaeli, kBrisa));
    EXPECT_FALSE(history->reward_name.empty()) << "the start's sign";
}

// The read of a counted stage met by an answer that is not the service's word on its starts: before anything can
// march, the player reads why, in the service's words where it refused in words, "The request failed." where it
// refused without, and the network's for anything else. Confirmed, the sortie closes as by its close button, with no
// battle begun and the tower floor's given up; once the service answers, it opens with its rewards and marches.
class SortieReadNotHad : public Sortie, public testing::WithParamInterface<support::Answer> {};

TEST_P(SortieReadNotHad, TellsWhyAndMarchesOnceTheServiceAnswers) {
    const support::Answer answer = GetParam();
    support::answerWith(service(), "/getuserstartgkinfo", answer);
    history->battle_mode = BattleKind::Tower;
    {
        const support::Told told(support::Told::Looking::EveryTick);
        openCountedStage();
        play("wait 30\n tap Button_chuzhan\n wait 30");
        const std::string expected = support::refusedByTheService(answer)
                                         ? support::refusalWordsOf(answer).value_or(LL("qingqiushibai"))
                                         : LL("wangluocuowuqingchongshi");
        EXPECT_THAT(told.words(), ElementsAre(expected));
    }
    play("tap Button_qd\n wait-for not Button_chuzhan");
    EXPECT_TRUE(service().received("/userstartgkinfo").empty()) << "a start without the read";
    EXPECT_TRUE(party().empty()) << "a battle begun without the read";
    EXPECT_EQ(history->battle_mode, BattleKind::Ordinary) << "the tower floor's battle, left pending";

    support::answerNormally(service(), "/getuserstartgkinfo");
    openCountedStage();
    play("wait 10\n expect Button_Rewardtime\n tap Button_chuzhan\n wait-for not Button_chuzhan");
    EXPECT_EQ(service().received("/userstartgkinfo").size(), 1u);
    EXPECT_THAT(party(), ElementsAre(kAren, kMaeli, kBrisa));
}

INSTANTIATE_TEST_SUITE_P(EveryAnswer, SortieReadNotHad, testing::ValuesIn(support::answersThatAreNoYes()),
                         [](const auto& info) { return support::nameOf(info.param); });

// A scene that names no seats, as a hub whose menu offers the sortie with no battle to follow, lets nobody march: the
// start would register a stage with the service and lead nowhere. Both screens keep their start button off.
TEST_F(Sortie, ASceneWithoutSeatsLetsNobodyMarch) {
    history->force_limit_value = 0;
    openCountedStage();
    play("wait 10\n tap Button_chuzhan\n wait 30\n expect Button_chuzhan");
    EXPECT_FALSE(DispatchScreenImpl_yv::current()->roster().canStart());
    play("tap close\n expect not Button_chuzhan");

    chess().appendScreen(std::make_unique<DispatchScreen>());
    tapAt(545, 380);
    EXPECT_TRUE(chess().getScreenByID(ScreenId::Dispatch)) << "the older screen stays too";
    EXPECT_TRUE(party().empty());
    EXPECT_TRUE(service().received("/userstartgkinfo").empty());
}

TEST_F(Sortie, BothScreensPreviewTheDeploymentAndTheOlderOneChoosesToo) {
    chess().appendScreen(std::make_unique<RedeScreen>());
    RedeScreen::find()->paused = true;
    open();
    play("tap Button_yulan\n expect Image_XiangSu\n expect text 4");
    shot("sortie-preview");
    play("tap Image_XiangSu\n expect not Image_XiangSu\n tap close");

    chess().appendScreen(std::make_unique<DispatchScreen>());
    tapAt(545, 380);
    tapAt(90, 45);
    shot("sortie-older");
    tapAt(460, 380);
    play("expect screen PreBattleScreen");
    shot("sortie-older-preview");
    chess().removeScreen(chess().getScreenByID(ScreenId::PreBattle), true);
    tapAt(545, 380);
    EXPECT_THAT(party(), ElementsAre(kAren, kMaeli, kBrisa));
}

TEST_F(Sortie, ABattleWithoutAMapPictureHasNoPreview) {
    support::TempDir scenes;
    scenes.write(funConst->GamePath + "/" + ScriptHandler::sceneFileName('S', history->game_scene),
                 support::assemble("background map=97\nplace 0 1 1"));
    engine::FileUtils::addSearchPath(scenes.path().string(), true);
    engine::FileUtils::purgeCachedEntries();
    chess().appendScreen(std::make_unique<RedeScreen>());
    RedeScreen::find()->paused = true;
    open();
    play("tap Button_yulan\n expect text no preview\n expect not Image_XiangSu\n tap text OK\n tap close");

    chess().appendScreen(std::make_unique<DispatchScreen>());
    tapAt(460, 380);
    play("expect text no preview\n expect not screen PreBattleScreen");
}

// Seven seats in a panel of six rows of seats: the chosen figures and the frames of the seats beneath them scroll
// together, by the wheel or by a drag, and the frame of a seat still empty comes into view with them.
class SortieSeats : public Sortie, public testing::WithParamInterface<std::tuple<const char*, int, int>> {
protected:
    SortieSeats()
        : Sortie(Setup{.variant = std::get<0>(GetParam()),
                       .width = std::get<1>(GetParam()),
                       .height = std::get<2>(GetParam())}) {}
};

TEST_P(SortieSeats, TheFiguresAndTheirFramesScrollTogether) {
    for (const int general : {kSefa, kReeve}) history->DealActorJoin(general, 2 + general, false);
    history->force_limit_value = 7;
    history->force_forbid = {};
    open();
    const auto* list = dynamic_cast<widgets::ListView*>(play::findNode("ListView_wujiang_out"));
    ASSERT_NE(list, nullptr);
    const auto middle = [](const engine::Node& node) {
        return node.convertToWorldSpace(node.getContentSize().center());
    };
    const auto inView = [&](const engine::Node& node) {
        const engine::Vec2 point = middle(node), low = list->convertToWorldSpace({}),
                           high = list->convertToWorldSpace({list->getWidth(), list->getHeight()});
        return point.x > low.x && point.x < high.x && point.y > low.y && point.y < high.y;
    };
    // The frame of each seat, and the picture of the general who sits in it, or none.
    struct Seat {
        const engine::Node* frame;
        const engine::Node* figure;
    };
    const auto seats = [&] {
        std::vector<Seat> all;
        for (const widgets::Widget* row : list->getItems()) {
            for (const engine::Node* frame : row->getChildren()) {
                const engine::Node* figure = frame->getChildByName("Panel_1");
                all.push_back({frame->getChildren().front(), figure ? figure->getChildByName("Image_icon") : nullptr});
            }
        }
        return all;
    };
    engine::Vec2 lift;
    const auto together = [&](const char* how) {
        const std::vector<Seat> all = seats();
        ASSERT_EQ(all.size(), 7u) << how;
        // Each figure stands where it stood on its frame before anything scrolled.
        for (const Seat& seat : all) {
            if (!seat.figure) continue;
            EXPECT_EQ(middle(*seat.figure) - middle(*seat.frame), lift) << how;
        }
        EXPECT_TRUE(inView(*all[6].frame)) << how << " leaves the last seat out of view";
    };
    // Six of the seven: the last frame, still empty, waits below for the wheel.
    play("tap text Brisa\n tap text Corwen\n tap text Ilvane\n tap text Dunmarr");
    ASSERT_EQ(seats().size(), 7u);
    EXPECT_FALSE(inView(*seats()[6].frame));
    lift = middle(*seats()[0].figure) - middle(*seats()[0].frame);
    const float rested = middle(*seats()[0].frame).y;
    play("wheel -2 ListView_wujiang_out\n wait 60");
    EXPECT_NE(middle(*seats()[0].frame).y, rested);
    together("the wheel over six");
    const std::string size =
        fmt::format("{}-{}x{}", std::get<0>(GetParam()), std::get<1>(GetParam()), std::get<2>(GetParam()));
    shot("sortie-seats-six-" + size);
    play("tap text Tovik\n wheel -2 ListView_wujiang_out\n wait 60");
    together("the wheel over seven");
    play("drag ListView_wujiang_out 0 20\n drag ListView_wujiang_out 0 -60\n wait 60");
    together("a drag");
    shot("sortie-seats-" + size);
    EXPECT_EQ(play::findNode("ListView_wujiang_stand")->getChildrenCount(), 0)
        << "a frame beneath the list would stay where it is";
}

INSTANTIATE_TEST_SUITE_P(, SortieSeats,
                         testing::Values(std::tuple("classic", 1350, 600), std::tuple("classic", 1024, 768),
                                         std::tuple("oldest", 1024, 768), std::tuple("oldest", 1350, 600)));

// The day's first start of a counted stage, which the service granted, while what reached the game was not its word on
// it, or nothing: its answer lost, or come after the game gave up on it. The battle does not begin on that tap; the
// sortie's next sends the same try, and the battle begins with the start counted once and no gold taken.
class SortieStartAgain : public Sortie, public testing::WithParamInterface<support::Answer> {};

TEST_P(SortieStartAgain, IsCountedOnce) {
    openCountedStage();
    play("wait 30");
    support::answerWith(service(), "/userstartgkinfo", GetParam());
    play("tap Button_chuzhan\n wait 60");
    support::answerNormally(service(), "/userstartgkinfo");
    ASSERT_EQ(service().received("/userstartgkinfo").size(), 1u);
    EXPECT_TRUE(party().empty()) << "a battle begun on a start whose grant was not heard";
    play("if \"Button_qd\" tap Button_qd\n wait 10");
    if (!DispatchScreenImpl_yv::current()) openCountedStage();
    play("wait 30\n tap Button_chuzhan\n wait-for not Button_chuzhan");
    EXPECT_FALSE(history->reward_name.empty()) << "the start's sign";
    const std::vector<service::Request> starts = service().received("/userstartgkinfo");
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[1].field("startTry"), starts[0].field("startTry")) << "the same try, sent again";
    service().withStore([](service::Store& store) {
        const service::Json& account = service::RowsForTests(store).accounts()[qvData->playerToken];
        EXPECT_EQ(account["stageStarts"]["6"].value("count", 0), 1) << "one start of the day";
        EXPECT_EQ(service::goldOf(account), service::kStartingGold) << "the free start, taken once";
    });
}

INSTANTIATE_TEST_SUITE_P(NoWord, SortieStartAgain, testing::ValuesIn(support::kNoWordAfterActing),
                         [](const auto& info) { return support::nameOf(info.param); });
INSTANTIATE_TEST_SUITE_P(NoAnswer, SortieStartAgain, testing::Values(support::Answer::Lost, support::Answer::Overdue),
                         [](const auto& info) { return support::nameOf(info.param); });

}  // namespace
