#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include <string>

#include "app/Localization.h"
#include "data/ChessData.h"
#include "service/Service.h"
#include "service/Store.h"
#include "support/RowsForTests.h"
#include "support/RunningGame.h"
#include "support/StandInAnswers.h"

namespace {

using support::Answer;

/// The newer world boss's sortie, from the menu bar up to its March with a company of four.
constexpr const char* kToTheSortie = R"(tap btn_shiJieBoss
wait-for node pb_wb_hp text "200000/200000"
wait 30
tap chuzhan
patience 20000
until "btn_tiaoZhan" if "awaits talk" tap 675 300
wait 30
if "btn_tiaoZhan" tap btn_tiaoZhan
wait-for Button_chuzhan
wait 60
tap ListView_wujiang_all text Brisa
tap ListView_wujiang_all text Corwen
tap ListView_wujiang_all text Maeli)";

class BossFightStart : public support::RunningGame, public testing::WithParamInterface<Answer> {
protected:
    BossFightStart() : RunningGame("newest") {}

    bool fightBegun() {
        bool begun = false;
        service().withStore([&begun](service::Store& store) {
            begun = service::RowsForTests(store).accounts()[qvData->playerToken].contains("bossFight");
        });
        return begun;
    }
};

// The boss's battle begins only on the service's yes to its start, which the battle's report names: a start that the
// service refused or that no answer of it reached is told, in the service's words or the network's, and the sortie
// stays open; once the service answers, March begins the battle.
TEST_P(BossFightStart, BeginsOnlyOnTheServicesYes) {
    const Answer answer = GetParam();
    reachTheStoryMenu();
    play(kToTheSortie);
    support::answerWith(service(), "/setMwWorldBossWarStart", answer);
    support::Told told(support::Told::Looking::EveryTick);
    play("tap Button_chuzhan\nwait 30\nif \"btn_queDing\" tap btn_queDing\nwait 150");
    support::answerNormally(service(), "/setMwWorldBossWarStart");
    const std::string heard = fmt::format("{}", fmt::join(told.words(), " | "));
    if (support::refusedByTheService(answer)) {
        EXPECT_EQ(told.count(support::refusalWordsOf(answer).value_or(LL("qingqiushibai"))), 1) << heard;
    } else {
        long network = 0;
        for (const std::string& words : support::networkWords()) network += told.count(words);
        EXPECT_EQ(network, 1) << "the network's words, once: " << heard;
    }
    play("expect Button_chuzhan\nexpect not screen BattleScreen");
    EXPECT_FALSE(fightBegun()) << "a start that the service did not take";

    play(
        "tap Button_chuzhan\nwait 30\nif \"btn_queDing\" tap btn_queDing\nuntil \"awaits orders\" if \"awaits talk\" "
        "tap 675 300");
    EXPECT_TRUE(fightBegun());
}

INSTANTIATE_TEST_SUITE_P(Answers, BossFightStart,
                         testing::Values(Answer::Refusal, Answer::RefusalWithoutWords, Answer::Portal,
                                         Answer::ErrorPage),
                         [](const auto& info) { return support::nameOf(info.param); });

}  // namespace
