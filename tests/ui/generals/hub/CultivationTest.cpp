#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "HubGame.h"
#include "app/Localization.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/codes/ItemKind.h"
#include "data/tables/TrainingMission.h"
#include "net/HttpManager.h"
#include "platform/engine/system/UserDefault.h"
#include "platform/ui/Ui.h"
#include "screens/classic/generals/ActorInfoController_yv.h"
#include "service/Call.h"
#include "service/Service.h"
#include "service/Store.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "state/save/CheckedSave.h"
#include "state/save/DSaveHistory.h"
#include "support/RecordingSink.h"
#include "support/RowsForTests.h"
#include "support/SampleWorld.h"
#include "support/ScreenBoxes.h"
#include "support/StandInAnswers.h"
#include "ui/generals/CharactorDetailsViewNew.h"
#include "ui/generals/hub/cultivation/PeiYangViewNew.h"

namespace {

using namespace support::sample;

constexpr int kIronroot = 27, kHealingHerb = 20;
constexpr const char* kToken = "cultivation-token";

class Cultivation : public support::HubGame {
protected:
    Cultivation() : HubGame(12, kToken) {}

    static HistoryActor& aren() { return *history->actor(kAren); }
    static std::string shown(const char* part) {
        return ui::require(PeiYangViewNew::current()->page(), part)->getText();
    }
    void open() {
        CharactorDetailsViewNew::getInstance();
        play("wait-for n15\nwait 10");
        const std::string names = "Aren Holt";
        auto* list = ui::require<ui::List>(CharactorDetailsViewNew::current()->selectPage(), "n15");
        for (int i = 0; i < list->getNumItems(); ++i)
            if (ui::require(list->getItem(i), "n14")->getText() == names)
                play("tap n15/n4[" + std::to_string(i) + "]\nwait-for lvadd\nwait 5");
        play("tap btn_peiyang\nwait-for rest_point\nwait 10");
        ASSERT_NE(PeiYangViewNew::current(), nullptr);
    }
};

// A point adds one stored, two shown, and is reported; the reset pays back the points of the completed tasks and puts
// the five bases back to the table's start values.
TEST_F(Cultivation, SpendsPointsAndResets) {
    support::RecordingSink sink;
    aren().SetCurTrainingPoints(3);
    const int power = aren().GetBasePower(false);
    open();
    EXPECT_EQ(shown("rest_point"), "3");
    play("tap gongjiadd\nwait 5");
    EXPECT_EQ(aren().GetBasePower(false), power + 1);
    EXPECT_EQ(aren().GetCurTrainingPoints(), 2);
    EXPECT_EQ(shown("rest_point"), "2");
    const auto reports = sink.named("hero_power_up");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].at("power_change_after").asNumber() - reports[0].at("power_change_before").asNumber(), 2);
    play("tap jingshenall\nwait 5");
    EXPECT_EQ(aren().GetCurTrainingPoints(), 0);

    aren().setMissionStatus(0);
    play("tap btn_chongzhi\nwait 5\ntap Button_qd\nwait 5");
    const int taskPoints = qvData->dicMission->findHeroItem("Aren Holt")->getMissionItem(0)->power;
    EXPECT_EQ(aren().GetCurTrainingPoints(), taskPoints);
    EXPECT_EQ(aren().GetBasePower(false), qvData->dicHero[kAren].atk / 2);
    EXPECT_EQ(shown("rest_point"), std::to_string(taskPoints));
}

// Three fruit through the slider go on at once; the wash then gives them back as fruit, for the gold that the
// service charges, and the five bases go back to their start values.
// Each ability's name stands whole in its cell of the two tables, the longest too, at the letters' own size.
TEST_F(Cultivation, TheAbilitiesNamesFitTheirCells) {
    open();
    const auto names =
        support::textsReading(PeiYangViewNew::current()->page(), {"Power", "Wits", "Command", "Agility", "Luck"});
    EXPECT_EQ(names.size(), 10u);
    for (const widgets::Text* name : names) EXPECT_FALSE(support::isShrunk(*name)) << name->getText();
}

TEST_F(Cultivation, FruitGoesOnAndTheWashGivesItBack) {
    history->setConsumeGoodNum(kIronroot, 0, 5);
    // Below the level of his task, whose award is an Ironroot too.
    aren().SetActorLv(5);
    const int power = aren().GetBasePower(false);
    open();
    play("tap list_item text Ironroot\nwait 5\nexpect n181/btn");
    play("tap btn_shuLiangJia\ntap btn_shuLiangJia\ntap btn_shuLiangJia\ntap btn_shuLiangJian\ntap n181/btn\nwait 5");
    EXPECT_EQ(aren().GetBasePower(false), power + 3 * 2);
    EXPECT_EQ(history->getConsumeGoodNum(kIronroot), 2);

    play("tap btn_xiguo\nwait 10\nexpect node text_powerBefore text \"" + std::to_string((power + 6) * 2) + "\"");
    play("tap n60\nwait 5\ntap btn_queDing\nwait 20");
    EXPECT_EQ(aren().GetBasePower(false), qvData->dicHero[kAren].atk / 2);
    EXPECT_EQ(history->getConsumeGoodNum(kIronroot), 2 + 3);
    // Twelve shown points at two gold a point.
    EXPECT_EQ(serviceGold(), 500 - 12 * 2);
}

/// The fates of a wash's answer: the service's yes, late too, its refusal, none of its word, and each way in which its
/// answer does not reach the game after it charged.
std::vector<support::Answer> washAnswers() {
    using support::Answer;
    std::vector<Answer> answers(support::kEveryAnswer.begin(), support::kEveryAnswer.end());
    answers.insert(answers.end(), {Answer::Overdue, Answer::PageAfterActing, Answer::RefusalAfterActing});
    return answers;
}

class WashAnswered : public Cultivation, public testing::WithParamInterface<support::Answer> {};

// Whatever came of the wash's answer, it is told by the rule of purchases, never as the network's error: the service's
// refusal in its words, and no word of its by what the terms read after it showed: a wash never made, or, where they
// bring the wash, the fruit that it brought alone. The terms are read again before the same
// wash is offered, so that one charged unheard comes then, and a second try of the same points finds nothing to wash
// where the first went through, or goes through itself where it did not: one charge, the fruit back once, the general
// at his start values, and nothing left owed once the terms are read again.
TEST_P(WashAnswered, IsToldByTheRuleOfPurchasesAndChargedOnceWhenTriedAgain) {
    const support::Answer answer = GetParam();
    history->setConsumeGoodNum(kIronroot, 0, 3);
    aren().SetActorLv(5);
    open();
    play("tap list_item text Ironroot\nwait 5\ntap btn_shuLiangJia\ntap btn_shuLiangJia\ntap n181/btn\nwait 5");
    ASSERT_EQ(history->getConsumeGoodNum(kIronroot), 0);

    support::answerWith(service(), "/reduceUserXiguoGold", answer);
    const bool refused = answer == support::Answer::Refusal || answer == support::Answer::RefusalAfterActing;
    const bool unheard = !refused && answer != support::Answer::Late;
    // One word of a wash that no answer told of, once the terms read after it are heard: the fruit that came with
    // them, where it went through, as an answered wash's, and else what the service's list showed, that it was never
    // made. That word, or the service's refusal, stands its time, taken away by no popup: the Received of a wash that
    // the service made though it said no holds the refusal's words until it is closed.
    const bool cameWithTheTerms = unheard && support::actsUnheard(answer);
    const bool saysNotMade = unheard && !cameWithTheTerms;
    const support::Told told(support::Told::Looking::EveryTick);
    play("tap btn_xiguo\nwait 10\ntap n60\nwait 5\ntap btn_queDing");
    const std::string word = refused ? support::kRefusalWords : LL("wash_not_made");
    if (refused || saysNotMade) {
        for (int tick = 0; tick < 2000 && told.count(word) == 0; ++tick) play("wait 1");
    } else {
        play("wait-for text \"" + LL("popup_received_title") + "\"");
    }
    play("wait 10");
    if (refused || saysNotMade) {
        EXPECT_TRUE(told.stillShows(word)) << "taken away";
    }
    play("shot told.png\nwait 230");
    if (answer == support::Answer::RefusalAfterActing) {
        play("expect view_lingQuJieGuo\ntap view_lingQuJieGuo/btn_queDing\nwait 10\nexpect text \"" +
             std::string(support::kRefusalWords) + "\"\nwait 200");
    }
    support::answerNormally(service(), "/reduceUserXiguoGold");
    EXPECT_EQ(told.count(LL("wash_not_made")), saysNotMade ? 1 : 0) << "that the service never made it";
    EXPECT_EQ(told.count(LL("wash_unheard")), 0) << "no word that it may have gone through, once the service is heard";
    EXPECT_EQ(told.count(support::kRefusalWords), refused ? 1 : 0) << "the service's refusal in its words";
    for (const std::string& words : support::networkWords()) EXPECT_EQ(told.count(words), 0) << words;

    play(
        "if \"btn_queDing\" tap btn_queDing\nwait 10\ntap btn_xiguo\nwait 10\ntap n60\nwait 5\n"
        "if \"btn_queDing\" tap btn_queDing\nwait 60\nif \"btn_queDing\" tap btn_queDing\nwait 10");
    EXPECT_EQ(serviceGold(), 500 - 12 * 2) << "one charge";
    EXPECT_EQ(history->GetGold(), serviceGold()) << "the purse";
    EXPECT_EQ(aren().GetBasePower(false), qvData->dicHero[kAren].atk / 2);
    EXPECT_EQ(history->getConsumeGoodNum(kIronroot), 3) << "the fruit back once";

    // Off the wash's page, where the retry found nothing to wash, by a tap beside it. Saved, the game holds the wash:
    // the next read of the terms tells the service so.
    play("tap 20 580\nwait 5\ntap btn_close\nwait 10\ntap btn_close\nwait 10");
    ASSERT_TRUE(history->SaveHistory(1));
    open();
    play("wait 20\nif \"btn_queDing\" tap btn_queDing\nwait 10");
    EXPECT_EQ(history->getConsumeGoodNum(kIronroot), 3) << "not again at the next opening";
    service().withStore([](service::Store& store) {
        EXPECT_EQ(service::RowsForTests(store).accounts()[kToken].value("washesOwed", nlohmann::json::array()).size(),
                  0u);
    });
    expectLedgersAgree();
}

INSTANTIATE_TEST_SUITE_P(Fates, WashAnswered, testing::ValuesIn(washAnswers()),
                         [](const auto& info) { return support::nameOf(info.param); });

// Terms that did not come offer no wash: a tap on Wash reads them again, and tells why where they do not come, in the
// service's words or the network's, rather than opening the page empty; once they come, it opens with them.
TEST_F(Cultivation, WashWithoutItsTermsReadsThemAgainAndTellsWhyTheyDidNotCome) {
    using support::Answer;
    history->setConsumeGoodNum(kIronroot, 0, 1);
    aren().SetActorLv(5);
    support::answerWith(service(), "/getXiguoConfig", Answer::None);
    open();
    play("tap list_item text Ironroot\nwait 5\ntap n181/btn\nwait 5");
    for (const Answer answer : {Answer::None, Answer::TimeOut, Answer::ErrorPage, Answer::OtherJson, Answer::Refusal}) {
        support::answerWith(service(), "/getXiguoConfig", answer);
        const support::Told told(support::Told::Looking::EveryTick);
        play("tap btn_xiguo\nwait 120\nexpect not n60");
        EXPECT_FALSE(told.words().empty()) << support::nameOf(answer);
        EXPECT_EQ(told.count(support::kRefusalWords), answer == Answer::Refusal ? 1 : 0) << support::nameOf(answer);
        support::answerNormally(service(), "/getXiguoConfig");
    }
    play("tap btn_xiguo\nwait 20\nexpect n60\ntap n60\nwait 5\ntap btn_queDing\nwait 20");
    EXPECT_EQ(aren().GetBasePower(false), qvData->dicHero[kAren].atk / 2);
    EXPECT_EQ(history->getConsumeGoodNum(kIronroot), 1);
}

// A wash lost under one account and another lost under a second, the player switching between them before the terms
// are next read: each comes once, and neither account's read lets go of the other's word that its wash was had.
TEST_F(Cultivation, WashesLostUnderTwoAccountsComeOnceEach) {
    constexpr const char* kOtherToken = "cultivation-other-token";
    // A switch back to an account that the service already holds, as a login leaves it.
    const auto switchTo = [](const char* token) {
        qvData->playerToken = qvData->loadedSaveToken = token;
        HttpManager::getInstance()->setToken(token);
    };
    const auto loseAWash = [this] {
        open();
        play("tap list_item text Ironroot\nwait 5\ntap btn_shuLiangJia\ntap btn_shuLiangJia\ntap n181/btn\nwait 5");
        ASSERT_EQ(history->getConsumeGoodNum(kIronroot), 0);
        service().setFault("/reduceUserXiguoGold", service::Service::Fault::Lost);
        // The terms, read again at once, bring it.
        play(
            "tap btn_xiguo\nwait 10\ntap n60\nwait 5\ntap btn_queDing\nwait-for view_lingQuJieGuo\nwait 120\n"
            "tap btn_queDing\nwait 10\ntap btn_close\nwait 10\ntap btn_close\nwait 10");
        service().setFault("/reduceUserXiguoGold", service::Service::Fault::None);
    };
    const auto reopen = [this](const char* why) {
        open();
        play("wait 20\nif \"btn_queDing\" tap btn_queDing\nwait 10");
        EXPECT_EQ(history->getConsumeGoodNum(kIronroot), 3) << why;
        play("tap btn_close\nwait 10\ntap btn_close\nwait 10");
    };
    history->setConsumeGoodNum(kIronroot, 0, 3);
    aren().SetActorLv(5);
    loseAWash();
    reopen("the first account's wash");
    logIn(kOtherToken);
    loseAWash();
    reopen("the second account's wash");
    // Saved, the game holds both washes: each account's next read of the terms tells the service so.
    ASSERT_TRUE(history->SaveHistory(1));
    switchTo(kToken);
    reopen("the first account's wash, not again");
    switchTo(kOtherToken);
    reopen("the second account's wash, not again");
    service().withStore([&](service::Store& store) {
        for (const char* token : {kToken, kOtherToken})
            EXPECT_EQ(
                service::RowsForTests(store).accounts()[token].value("washesOwed", nlohmann::json::array()).size(), 0u)
                << token;
    });
}

// A wash that the service never made, whose answer did not come, and the terms' read after it a portal's page: the
// player hears that it may have gone through. The next read that is heard, as the page opens again, lists nothing
// owed and the purse unchanged, and the player is told so in place of that word.
TEST_F(Cultivation, AWashNeverMadeIsToldSoOnceTheServiceIsHeard) {
    history->setConsumeGoodNum(kIronroot, 0, 3);
    aren().SetActorLv(5);
    open();
    play(
        "tap list_item text Ironroot\nwait 5\ntap btn_shuLiangJia\ntap btn_shuLiangJia\ntap n181/btn\nwait 5\ntap "
        "btn_xiguo\nwait 10");
    const int power = aren().GetBasePower(false);
    support::answerWith(service(), "/reduceUserXiguoGold", support::Answer::None);
    support::answerWith(service(), "/getXiguoConfig", support::Answer::Portal);
    const support::Told told(support::Told::Looking::EveryTick);
    play("tap n60\nwait 5\ntap btn_queDing\nwait 120");
    EXPECT_EQ(told.count(LL("wash_unheard")), 1) << "that it may have gone through";
    EXPECT_EQ(told.count(LL("wash_not_made")), 0);
    support::answerNormally(service(), "/reduceUserXiguoGold");
    support::answerNormally(service(), "/getXiguoConfig");
    play("wait 200\ntap btn_xiguo\nwait 60");
    EXPECT_EQ(told.count(LL("wash_not_made")), 1) << "what the service's answer showed";
    EXPECT_EQ(told.count(LL("wash_unheard")), 1) << "not told again";
    EXPECT_EQ(serviceGold(), 500);
    EXPECT_EQ(history->GetGold(), 500);
    EXPECT_EQ(aren().GetBasePower(false), power) << "Aren as he was";
}

/// What becomes of the settings' word that a wash was had, between the save that holds the wash and its load: the
/// settings removed, or another device's, which never heard of it.
struct WashWordLost {
    const char* name;
    void (*lose)();
};

void PrintTo(const WashWordLost& lost, std::ostream* out) {
    *out << lost.name;
}

const WashWordLost kWashWordsLost[] = {
    {"Removed", [] { engine::UserDefault::remove("washesHad"); }},
    {"AnotherDevices",
     [] { engine::UserDefault::setString("washesHad", R"({"another-devices-owner":["another-wash"]})"); }},
};

class WashSavedWithoutItsWord : public Cultivation, public testing::WithParamInterface<WashWordLost> {};

// A wash answered and saved, the terms' read after it, which tells the service that it is had, lost on the way, and
// the settings' word of it then lost: the save, loaded, holds the wash, and the terms read as the page opens again
// list it as owed, but it is not applied again. The next read tells the service that it is had.
TEST_P(WashSavedWithoutItsWord, TheSavedWashComesOnce) {
    history->setConsumeGoodNum(kIronroot, 0, 3);
    aren().SetActorLv(5);
    open();
    play("tap list_item text Ironroot\nwait 5\ntap btn_shuLiangJia\ntap btn_shuLiangJia\ntap n181/btn\nwait 5");
    service().setFault("/getXiguoConfig", service::Service::Fault::Drop);
    play(
        "tap btn_xiguo\nwait 10\ntap n60\nwait 5\ntap btn_queDing\nwait 120\nif \"btn_queDing\" tap btn_queDing\nwait "
        "10");
    ASSERT_EQ(history->getConsumeGoodNum(kIronroot), 3) << "the fruit back";
    play("tap 20 580\nwait 5\ntap btn_close\nwait 10\ntap btn_close\nwait 10");
    service().setFault("/getXiguoConfig", service::Service::Fault::None);
    service().withStore([](service::Store& store) {
        ASSERT_EQ(service::RowsForTests(store).accounts()[kToken].value("washesOwed", nlohmann::json::array()).size(),
                  1u)
            << "the service has not heard that it is had";
    });
    ASSERT_TRUE(history->SaveHistory(1));

    // The playthrough goes on with what the save holds: its grants as it names them.
    GetParam().lose();
    history->held_grants.assign(CheckedSave::fromSlot(1).value().record().grants_held);
    ASSERT_EQ(history->held_grants.all().size(), 1u) << "the save names the wash";
    open();
    play("wait 20\nif \"btn_queDing\" tap btn_queDing\nwait 10");
    EXPECT_EQ(history->getConsumeGoodNum(kIronroot), 3) << "the wash that the save holds, once";
    EXPECT_EQ(serviceGold(), 500 - 12 * 2) << "one charge";
    play("tap btn_close\nwait 10\ntap btn_close\nwait 10");
    open();
    play("wait 20\nif \"btn_queDing\" tap btn_queDing\nwait 10");
    EXPECT_EQ(history->getConsumeGoodNum(kIronroot), 3);
    service().withStore([](service::Store& store) {
        EXPECT_EQ(service::RowsForTests(store).accounts()[kToken].value("washesOwed", nlohmann::json::array()).size(),
                  0u);
    });
}

INSTANTIATE_TEST_SUITE_P(Settings, WashSavedWithoutItsWord, testing::ValuesIn(kWashWordsLost),
                         [](const auto& info) { return std::string(info.param.name); });

// Goods of the kinds that do nothing here are listed all the same, and the slider uses them up. The sample has none:
// the herb stands in for one.
TEST_F(Cultivation, ItemsOfNoEffectAreUsedUp) {
    qvData->dicItem.find(kHealingHerb)->ueid = ItemKind::MaxHpUp;
    history->setConsumeGoodNum(kHealingHerb, 0, 3);
    const int power = aren().GetBasePower(false), hp = aren().GetCurHp(), points = aren().GetCurTrainingPoints();
    open();
    play("tap list_item text \"Healing Herb\"\nwait 5\ntap btn_shuLiangJia\ntap n181/btn\nwait 5");
    EXPECT_EQ(history->getConsumeGoodNum(kHealingHerb), 1);
    EXPECT_EQ(aren().GetBasePower(false), power);
    EXPECT_EQ(aren().GetCurHp(), hp);
    EXPECT_EQ(aren().GetCurTrainingPoints(), points);
    play("expect node list_item text \"Healing Herb\"");
}

// Damaged terms or a damaged answer to a wash change nothing: no gold, no fruit, the general as he was.
TEST_F(Cultivation, DamagedWashRepliesChangeNothing) {
    const char* damaged[] = {
        R"({"status": "1", "data": {"configList": 5}})",
        R"({"status": 1, "data": {"configList": [{"isdisplay": 1, "hid": "x", "power_order": {"a": 1}}],
             "goldNum": "lots", "spItemList": [7, null]}})",
        R"([1, 2, 3])",
        "not json at all",
    };
    for (const char* reply : damaged) {
        service().setHandler("/getXiguoConfig", [reply](service::Call&) {
            service::Reply answer(nlohmann::json(nullptr));
            answer.body = reply;
            return answer;
        });
        const int gold = history->GetGold();
        open();
        play("tap btn_xiguo\nwait 10\ntap 20 580\nwait 5\ntap btn_close\nwait 10\ntap btn_close\nwait 10");
        EXPECT_EQ(history->GetGold(), gold) << reply;
        EXPECT_EQ(serviceGold(), 500) << reply;
    }

    service().setHandler("/getXiguoConfig", {});
    service().setHandler("/reduceUserXiguoGold", [](service::Call&) {
        service::Reply answer(nlohmann::json(nullptr));
        answer.body = R"({"status": [1], "message": {"deep": true}})";
        return answer;
    });
    history->setConsumeGoodNum(kIronroot, 0, 2);
    aren().SetActorLv(5);
    open();
    play("tap list_item text Ironroot\nwait 5\ntap n181/btn\nwait 5");
    const int power = aren().GetBasePower(false), held = history->getConsumeGoodNum(kIronroot);
    play("tap btn_xiguo\nwait 10\ntap n60\nwait 5\ntap btn_queDing\nwait 20");
    EXPECT_EQ(aren().GetBasePower(false), power);
    EXPECT_EQ(history->getConsumeGoodNum(kIronroot), held);
    EXPECT_EQ(serviceGold(), 500);
    expectLedgersAgree();
}

}  // namespace
