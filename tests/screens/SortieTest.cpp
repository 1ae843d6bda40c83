#include <gmock/gmock.h>

#include "data/FunctionConst.h"
#include "data/ModConst.h"
#include "net/HttpManager.h"
#include "platform/engine/system/FileUtils.h"
#include "platform/engine/system/Log.h"
#include "scenes/RedeScreen.h"
#include "screens/classic/sortie/DispatchController_yv.h"
#include "screens/classic/sortie/DispatchScreenImpl_yv.h"
#include "screens/classic/sortie/SortieRoster.h"
#include "screens/classic/sortie/older/DispatchScreen.h"
#include "service/Ledger.h"
#include "service/Service.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "support/RunningGame.h"
#include "support/SampleWorld.h"
#include "support/Scenes.h"

namespace {

using namespace support::sample;
using testing::ElementsAre;

constexpr int kLimitedScene = 5;

class Sortie : public support::RunningGame {
protected:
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
            service().withStore([](service::Store& store) { store.accounts()["sortie"] = service::Json::object(); });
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
        service::addGold(store.accounts()[qvData->playerToken], 10 - service::kStartingGold);
    });
    openCountedStage();
    play("tap Button_chuzhan\n expect Status_1_buy");
    shot("sortie-purchase");
    play("tap btn_qd\n wait-for text enough gold");
    service().withStore([](service::Store& store) { service::addGold(store.accounts()[qvData->playerToken], 30); });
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

// With no connection at all the battle is fought offline, whether the service was gone when the sortie opened or went
// between its opening and the march; a service that answers, if only with an error, still stops it (above).
TEST_F(Sortie, WithoutAConnectionItMarchesOffline) {
    const std::string address = service().address();
    const int port = std::stoi(address.substr(address.rfind(':') + 1));
    const auto registrations = [&] { return service().received("/userstartgkinfo").size(); };

    service().stop();
    openCountedStage();
    play(
        "wait-for text fought offline\n expect not Button_Rewardtime\n tap Button_chuzhan\n"
        "wait-for not Button_chuzhan");
    EXPECT_THAT(party(), ElementsAre(kAren, kMaeli, kBrisa));
    EXPECT_TRUE(history->reward_name.empty());

    ASSERT_TRUE(service().start(port));
    openCountedStage();
    play("wait 10\n expect Button_Rewardtime");
    service().stop();
    play("tap Button_chuzhan\n wait-for not Button_chuzhan\n expect text fought offline");
    EXPECT_EQ(registrations(), 0u);
    EXPECT_TRUE(history->reward_name.empty()) << "the sign of the reading is no start's";
    ASSERT_TRUE(service().start(port));
}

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

}  // namespace
