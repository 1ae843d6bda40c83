#include <fmt/format.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "Mutator.h"
#include "Screens.h"
#include "app/Chess.h"
#include "platform/engine/actions/Scheduler.h"
#include "platform/engine/text/Label.h"
#include "platform/engine/text/TextField.h"
#include "platform/widgets/TextField.h"
#include "play/Nodes.h"
#include "play/Step.h"
#include "support/RunningGame.h"

namespace {

using endurance::everyScreen;
using endurance::Screen;

/// The characters that the random inputs type into the text fields: whatever a player types is his own.
constexpr std::u32string_view kTyped = U"青山";

bool isChinese(char32_t code) {
    return code >= 0x4E00 && code <= 0x9FFF && kTyped.find(code) == kTyped.npos;
}

/// Whether the UTF-8 text holds an ideograph that nobody typed.
bool holdsChinese(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        if (length == 3 && i + 2 < text.size()) {
            const char32_t code = (lead & 0x0F) << 12 | (static_cast<unsigned char>(text[i + 1]) & 0x3F) << 6 |
                                  (static_cast<unsigned char>(text[i + 2]) & 0x3F);
            if (isChinese(code)) return true;
        }
        i += length;
    }
    return false;
}

bool isTyped(const engine::Node* node) {
    for (; node; node = node->getParent())
        if (dynamic_cast<const widgets::TextField*>(node) || dynamic_cast<const engine::TextField*>(node)) return true;
    return false;
}

/// The names of the node and of those above it that have one, outermost first.
std::string pathOf(const engine::Node* node) {
    std::string path;
    for (; node; node = node->getParent())
        if (!node->getName().empty()) path = node->getName() + (path.empty() ? "" : "/") + path;
    return path;
}

/// Opens a screen from its button under the English strings and gives it random inputs; every tick, each visible
/// label is read. What the player typed aside, none may hold a Chinese character.
class EnglishTexts : public support::RunningGame, public testing::WithParamInterface<std::tuple<int, uint32_t>> {
protected:
    EnglishTexts() : RunningGame(Setup{.variant = screen().variant, .seed = seed(), .launch = false}) {}
    static const Screen& screen() { return everyScreen()[std::get<0>(GetParam())]; }
    static uint32_t seed() { return std::get<1>(GetParam()); }

    void watchLabels() {
        engine::Scheduler::getInstance()->schedule([this](float) { readLabels(); }, this, 0, "english-texts");
    }

    void readLabels() {
        for (const engine::Node* node : play::visibleNodes()) {
            const auto* label = dynamic_cast<const engine::Label*>(node);
            if (!label || !holdsChinese(label->getString()) || isTyped(label)) continue;
            if (seen.insert(label->getString()).second)
                where.push_back(fmt::format("\"{}\" in {}", label->getString(), pathOf(node)));
        }
    }

    ~EnglishTexts() override { engine::Scheduler::getInstance()->unscheduleAllForTarget(this); }

    std::set<std::string> seen;
    std::vector<std::string> where;
};

TEST_P(EnglishTexts, NoVisibleLabelHoldsAChineseCharacter) {
    start();
    launch();
    watchLabels();
    play("patience 900");
    play(endurance::toTheMenu(screen()));
    play(endurance::openingSteps(screen()));
    try {
        play(fmt::format("monkey {} {}", endurance::mutationCount(800), seed()));
    } catch (const play::StepFailure& failure) {
        // Account data that cannot be read halts play on purpose; the texts up to there still count.
        if (chess().isDataValid && chess().isPlayAllowed) throw;
    }
    for (const std::string& shown : where) ADD_FAILURE() << shown;
}

std::string nameOf(const testing::TestParamInfo<std::tuple<int, uint32_t>>& info) {
    return fmt::format("{}_{}", everyScreen()[std::get<0>(info.param)].name, std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Screens, EnglishTexts,
                         testing::Combine(testing::Range(0, static_cast<int>(everyScreen().size())),
                                          testing::Range(1u, 1u + endurance::seedCount())),
                         nameOf);

}  // namespace
