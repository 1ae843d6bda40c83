#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/engine/Director.h"
#include "service/Service.h"
#include "support/Paths.h"
#include "support/RunningGame.h"
#include "support/StandInAnswers.h"

namespace {

using support::Answer;

constexpr const char* kDamagedWords = "Your account data is damaged";

using support::steps;

/// Up to the sortie of the first battle, whose opening then reads the purchase record.
const std::string kToTheSortie =
    steps("new-game.play") + "\nuntil \"awaits choice\" " + steps("read.play") + "\nchoose 1";

struct RecordCase {
    const char* variant;
    Answer answer;
};

std::string nameOf(const RecordCase& c) {
    return std::string(c.variant) + "_" + support::nameOf(c.answer);
}

void PrintTo(const RecordCase& c, std::ostream* out) {
    *out << nameOf(c);
}

std::vector<RecordCase> recordCases() {
    std::vector<RecordCase> cases;
    for (const char* variant : {"classic", "newest"})
        for (const Answer answer : support::kEveryAnswer) cases.push_back({variant, answer});
    return cases;
}

class OpeningRecord : public support::RunningGame {
protected:
    explicit OpeningRecord(const char* variant) : RunningGame(Setup{.variant = variant}) {}

    /// From the sortie, the march to the first battle, whose opening asks for the record once more: up to the player's
    /// first orders, or to the word of damaged data.
    void marchToTheBattle(bool orders = true) {
        const size_t asked = service().received("/Download").size();
        play(steps("open-sortie.play") +
             "\ntap ListView_wujiang_all text Brisa\ntap ListView_wujiang_all text Corwen\n"
             "tap ListView_wujiang_all text Maeli\ntap Button_chuzhan\n" +
             "until \"" + (orders ? "awaits orders" : "text_xinXi") + "\" " + steps("read.play"));
        EXPECT_GT(service().received("/Download").size(), asked) << "the opening reads the record";
    }
};

class EveryRecordAnswer : public OpeningRecord, public testing::WithParamInterface<RecordCase> {
protected:
    EveryRecordAnswer() : OpeningRecord(GetParam().variant) {}
};

// Whatever comes back in place of the record as a battle opens, a refusal in words, a page that is not the service's,
// JSON of another shape or nothing, is a read that failed: the battle plays on, and says nothing of damaged data.
TEST_P(EveryRecordAnswer, LetsTheBattlePlayOn) {
    play(kToTheSortie);
    support::answerWith(service(), "/Download", GetParam().answer);
    marchToTheBattle();
    support::answerNormally(service(), "/Download");
    play(std::string("expect not text \"") + kDamagedWords +
         "\"\ntap-general maeli\nwait-for battle-state MoveRegionShown");
}

INSTANTIATE_TEST_SUITE_P(Table, EveryRecordAnswer, testing::ValuesIn(recordCases()),
                         [](const auto& info) { return nameOf(info.param); });

class DamagedRecord : public OpeningRecord {
protected:
    DamagedRecord() : OpeningRecord("classic") {}
};

// A record that the service sent and that reads as none is damaged data: the word of it has a button, which ends the
// game.
TEST_F(DamagedRecord, IsToldByAWordThatEndsTheGame) {
    play(kToTheSortie);
    service().setHandler("/Download", [](service::Call&) {
        return service::Reply(service::Json{{"code", 1}, {"ver", 1}, {"info", "{\"gold\": 5"}});
    });
    marchToTheBattle(false);
    play(std::string("wait-for text \"") + kDamagedWords + "\"\ntap btn_queDing");
    EXPECT_TRUE(engine::Director::getInstance()->hasEnded());
}

}  // namespace
