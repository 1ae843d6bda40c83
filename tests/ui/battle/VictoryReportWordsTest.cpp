#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/Localization.h"
#include "platform/engine/text/Label.h"
#include "play/Nodes.h"
#include "service/Service.h"
#include "support/Paths.h"
#include "support/RunningGame.h"
#include "support/StandInAnswers.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/common/Popup.h"

namespace {

using support::Answer;
using support::steps;

/// A battle whose victory is reported, and how the player reaches it and fights it out.
struct Road {
    const char* name;
    const char* variant;
    /// The report's path.
    const char* path;
    /// The steps from the story's menu to the battle, or up to where the battle starts.
    std::string reach;
    /// The battle fought out and its victory answered, up to where the player has read what became of the report.
    std::string fight;
    /// The package's menu that the battle hands back to, over which the word stands its time; none where the player
    /// reads it before the story goes on.
    const char* menu = nullptr;
};

const Road kTarnFord{"TarnFord", "modern", "/updateUserGKReward2024", steps("march-to-tarn-ford.play"), ""};
const Road kOlderTarnFord{"OlderTarnFord", "classic", "/updateusergkreward", steps("march-to-tarn-ford.play"), ""};
const Road kTowerFloor{"TowerFloor", "newest", "/setTowerWarEnd", steps("tower-first-floor.play"),
                       steps("tower-first-floor-won.play")};
const Road kBossFight{"BossFight", "newest", "/setMwWorldBossWarEnd", steps("world-boss-battle.play"),
                      "auto-play\nuntil \"view_wb_main\" if \"Button_16\" tap Button_16\nwait 30"};

/// The Ember Gauntlet from the challenge screen: the battle's end loads the kept story and hands back to the package's
/// menu.
const Road kEmberGauntlet{"EmberGauntlet",
                          "modern",
                          "/updateUserGKReward2024",
                          steps("ember-gauntlet.play") + "\n" + steps("gauntlet-start.play") + R"(
until "awaits orders" if "awaits talk" tap 675 300
wait 30)",
                          steps("auto-battle.play") + "\nuntil \"screen RedeScreen\" " + steps("carry-on.play") +
                              "\nuntil \"btn_zhuXianJuQing\" if \"awaits talk\" tap 675 300",
                          "btn_zhuXianJuQing"};

/// A victory's report met by an answer.
struct Case {
    const Road* road;
    Answer answer;
    /// A 4:3 screen, where the word must fit as well.
    bool tall = false;
};

std::string nameOf(const Case& c) {
    return std::string(c.road->name) + "_" + support::nameOf(c.answer) + (c.tall ? "_tall" : "");
}

void PrintTo(const Case& c, std::ostream* out) {
    *out << nameOf(c);
}

/// The words that the player must read: the service's own where it refused, the game's word for a refusal without
/// any, and where no answer of the service came, that the goods that it owes reach the bag, as it owes every
/// victory's. Never a word that asks him to try again: a report is sent once.
std::string expectedWords(const Case& c) {
    if (const std::optional<std::string> words = support::refusalWordsOf(c.answer)) return *words;
    if (support::refusedByTheService(c.answer)) return LL("qingqiushibai");
    return LL("report_goods_owed");
}

const Case kCases[] = {
    {&kTarnFord, Answer::Refusal},
    {&kTarnFord, Answer::RefusalInMessage},
    {&kTarnFord, Answer::RefusalWithoutWords},
    {&kTarnFord, Answer::Lost},
    {&kTarnFord, Answer::Portal},
    {&kTarnFord, Answer::OtherJson},
    {&kTarnFord, Answer::Lost, true},
    {&kTarnFord, Answer::RefusalInMessage, true},
    {&kOlderTarnFord, Answer::Refusal},
    {&kOlderTarnFord, Answer::RefusalInMessage},
    {&kOlderTarnFord, Answer::Lost},
    {&kOlderTarnFord, Answer::Overdue},
    {&kOlderTarnFord, Answer::PageAfterActing},
    {&kOlderTarnFord, Answer::Refusal, true},
    {&kEmberGauntlet, Answer::Lost},
    {&kEmberGauntlet, Answer::Refusal},
    {&kTowerFloor, Answer::RefusalInMessage},
    {&kTowerFloor, Answer::Lost},
    {&kBossFight, Answer::Refusal},
    {&kBossFight, Answer::Lost},
};

class VictoryReportWords : public support::RunningGame, public testing::WithParamInterface<Case> {
protected:
    /// The box of the toast that shows the words, in the scene's space; none while none shows them.
    static std::optional<engine::Rect> toastOf(const std::string& words) {
        for (const engine::Node* node : play::visibleNodes())
            if (const auto* label = dynamic_cast<const engine::Label*>(node);
                label && label->getString() == words && ancestorToast(*label))
                return worldBox(*ancestorToast(*label)->getChildren().front());
        return std::nullopt;
    }
    static const GlobalPrompt* ancestorToast(const engine::Node& node) {
        for (const engine::Node* above = &node; above; above = above->getParent())
            if (const auto* toast = dynamic_cast<const GlobalPrompt*>(above)) return toast;
        return nullptr;
    }
    static engine::Rect worldBox(const engine::Node& node) {
        return node.getNodeToWorldTransform().apply(engine::Rect({}, node.getContentSize()));
    }

    VictoryReportWords()
        : RunningGame(Setup{.variant = GetParam().road->variant,
                            .width = GetParam().tall ? 1024 : 1350,
                            .height = GetParam().tall ? 768 : 600}) {}
};

// A battle won, its report met by the answer of the case: from the victory to the screen after it, the player reads
// once what became of the report, in the service's words or in a word of what follows, and never the network's plea to
// try again.
TEST_P(VictoryReportWords, TellOnceWhatBecameOfTheReport) {
    const Case& c = GetParam();
    const Road& road = *c.road;
    reachTheStoryMenu();
    play(road.reach);
    support::answerWith(service(), road.path, c.answer);
    support::Told told(support::Told::Looking::EveryTick);
    const std::string expected = expectedWords(c);
    if (road.fight.empty()) {
        // The story's battle: the word is looked at as it shows, before the story goes on.
        play(steps("auto-battle.play") + "\nuntil \"text \\\"" + expected + "\\\"\" " + steps("carry-on.play"));
        shot("told");
        // The word stands clear of the question that follows the victory, whose title the player reads too.
        play("wait 20");
        const Popup* question = Popup::newestShowing();
        const std::optional<engine::Rect> toast = toastOf(expected);
        if (question && question->view() && !question->component() && toast) {
            EXPECT_FALSE(toast->intersectsRect(worldBox(*question->view()))) << "the word over the question";
        }
        play("until \"screen RedeScreen\" " + steps("carry-on.play") + "\nwait 30");
    } else {
        play(road.fight);
    }
    if (road.menu) {
        // Handed back to the package's menu, which is built again after the battle, the word stands its time over it.
        play(std::string("wait-for ") + road.menu + "\nwait 60");
        shot("told");
        EXPECT_TRUE(toastOf(expected)) << "the word a second after the menu showed: " << expected;
    }
    support::answerNormally(service(), road.path);
    ASSERT_EQ(service().received(road.path).size(), 1u) << "the report, sent once";
    RecordProperty("told", fmt::format("{}", fmt::join(told.words(), " | ")));
    EXPECT_EQ(told.count(expected), 1) << expected << "\ntold: " << fmt::format("{}", fmt::join(told.words(), " | "));
    EXPECT_EQ(told.count(LL("wangluocuowuqingchongshi")), 0) << "a report that is not sent again";
    EXPECT_EQ(told.count(LL("wanluocuowuqingchongshi")), 0) << "a report that is not sent again";
}

INSTANTIATE_TEST_SUITE_P(Table, VictoryReportWords, testing::ValuesIn(kCases),
                         [](const auto& info) { return nameOf(info.param); });

}  // namespace
