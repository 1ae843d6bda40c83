#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/Localization.h"
#include "platform/engine/Director.h"
#include "platform/engine/actions/Scheduler.h"
#include "platform/engine/base/Ref.h"
#include "platform/engine/text/Label.h"
#include "service/Service.h"
#include "support/Paths.h"
#include "support/RunningGame.h"
#include "support/StandInAnswers.h"
#include "ui/common/GlobalPrompt.h"

namespace {

using support::Answer;

std::string steps(const char* name) {
    return "include " + (support::sourceDir() / "tests/play/steps" / name).string();
}

/// Every word that the game tells while it runs, each toast once and the notice once for each time that it opens, in
/// the order told.
class Told {
public:
    Told() {
        engine::Scheduler::getInstance()->schedule([this](float) { look(); }, this, 0, "told");
    }
    ~Told() { engine::Scheduler::getInstance()->unschedule("told", this); }
    Told(const Told&) = delete;
    Told& operator=(const Told&) = delete;

    const std::vector<std::string>& words() const { return words_; }
    long count(const std::string& words) const { return std::ranges::count(words_, words); }

private:
    void look() {
        if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene()) lookBelow(*scene);
        const std::optional<std::string> notice = support::noticeWords();
        if (notice && notice != notice_) words_.push_back(*notice);
        notice_ = notice;
    }
    void lookBelow(engine::Node& node) {
        if (auto* toast = dynamic_cast<GlobalPrompt*>(&node);
            toast && std::ranges::count(seen_, toast, &engine::Ref<GlobalPrompt>::get) == 0) {
            seen_.emplace_back(toast);
            if (const engine::Label* caption = firstLabel(*toast)) words_.push_back(caption->getString());
        }
        for (engine::Node* child : node.getChildren()) lookBelow(*child);
    }
    static const engine::Label* firstLabel(const engine::Node& node) {
        for (const engine::Node* child : node.getChildren()) {
            if (const auto* label = dynamic_cast<const engine::Label*>(child)) return label;
            if (const engine::Label* below = firstLabel(*child)) return below;
        }
        return nullptr;
    }

    std::vector<engine::Ref<GlobalPrompt>> seen_;
    std::optional<std::string> notice_;
    std::vector<std::string> words_;
};

/// A victory's report, as the variant sends it, met by an answer.
struct Case {
    const char* variant;
    /// The report's path: the newer screens report a start that the service signed, whose goods it owes.
    const char* path;
    Answer answer;
    /// A 4:3 screen, where the word must fit as well.
    bool tall = false;
};

std::string nameOf(const Case& c) {
    return std::string(c.variant) + "_" + support::nameOf(c.answer) + (c.tall ? "_tall" : "");
}

void PrintTo(const Case& c, std::ostream* out) {
    *out << nameOf(c);
}

/// The words that the player must read: the service's own where it refused, the game's word for a refusal without
/// any, and where no answer of the service came, that the goods that it owes reach the bag, or the network's words
/// where it owes none. Never a word that asks him to try again: a report is sent once.
std::string expectedWords(const Case& c) {
    if (const std::optional<std::string> words = support::refusalWordsOf(c.answer)) return *words;
    if (support::refusedByTheService(c.answer)) return LL("qingqiushibai");
    if (c.path == std::string("/updateUserGKReward2024")) return LL("report_goods_owed");
    return c.answer == Answer::Lost ? LL("net_unreachable") : LL("wangluocuowu");
}

const Case kCases[] = {
    {"modern", "/updateUserGKReward2024", Answer::Refusal},
    {"modern", "/updateUserGKReward2024", Answer::RefusalInMessage},
    {"modern", "/updateUserGKReward2024", Answer::RefusalWithoutWords},
    {"modern", "/updateUserGKReward2024", Answer::Lost},
    {"modern", "/updateUserGKReward2024", Answer::Portal},
    {"modern", "/updateUserGKReward2024", Answer::OtherJson},
    {"modern", "/updateUserGKReward2024", Answer::Lost, true},
    {"modern", "/updateUserGKReward2024", Answer::RefusalInMessage, true},
    {"classic", "/updateusergkreward", Answer::Refusal},
    {"classic", "/updateusergkreward", Answer::RefusalInMessage},
    {"classic", "/updateusergkreward", Answer::Lost},
};

class VictoryReportWords : public support::RunningGame, public testing::WithParamInterface<Case> {
protected:
    VictoryReportWords()
        : RunningGame(Setup{.variant = GetParam().variant,
                            .width = GetParam().tall ? 1024 : 1350,
                            .height = GetParam().tall ? 768 : 600}) {}
};

// Tarn Ford won, its report met by the answer of the case: from the victory to the story after it, the player reads
// once what became of the report, in the service's words or in a word of what follows, and never the network's plea to
// try again.
TEST_P(VictoryReportWords, TellOnceWhatBecameOfTheReport) {
    const Case& c = GetParam();
    reachTheStoryMenu();
    play(steps("march-to-tarn-ford.play"));
    support::answerWith(service(), c.path, c.answer);
    Told told;
    const std::string expected = expectedWords(c);
    play(steps("auto-battle.play") + "\nuntil \"text \\\"" + expected + "\\\"\" " + steps("carry-on.play"));
    shot("told");
    play("until \"screen RedeScreen\" " + steps("carry-on.play") + "\nwait 30");
    support::answerNormally(service(), c.path);
    ASSERT_EQ(service().received(c.path).size(), 1u) << "the report, sent once";
    RecordProperty("told", fmt::format("{}", fmt::join(told.words(), " | ")));
    EXPECT_EQ(told.count(expected), 1) << expected << "\ntold: " << fmt::format("{}", fmt::join(told.words(), " | "));
    EXPECT_EQ(told.count(LL("wangluocuowuqingchongshi")), 0) << "a report that is not sent again";
    EXPECT_EQ(told.count(LL("wanluocuowuqingchongshi")), 0) << "a report that is not sent again";
}

INSTANTIATE_TEST_SUITE_P(Table, VictoryReportWords, testing::ValuesIn(kCases),
                         [](const auto& info) { return nameOf(info.param); });

}  // namespace
