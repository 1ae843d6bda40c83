#include "play/Monkey.h"

#include <fmt/format.h>

#include <functional>
#include <random>

#include "app/Chess.h"
#include "app/Localization.h"
#include "platform/engine/Director.h"
#include "platform/engine/input/LongPress.h"
#include "platform/engine/system/Log.h"
#include "play/Nodes.h"
#include "play/Player.h"
#include "play/Step.h"
#include "state/History.h"

namespace play {
namespace {

/// A long press, held as long as the game takes for one.
constexpr int kLongPressTicks = engine::LongPress::kTicks;
/// So many inputs in a row that change nothing on the screen or in the game mean the player is stuck.
constexpr int kMostIdleInputs = 800;
constexpr int kLongestPause = 40;
constexpr const char* kTexts[] = {
    "Ash", "7", "", "%s%n", "\"&=../", "青山", "a very long name that fits nowhere at all"};

class Monkey {
public:
    Monkey(Player& player, uint32_t seed) : player_(player), random_(seed) {}

    void act() {
        // Leaving is the player's own choice, not a fault to find: the question is answered No, and the inputs go on.
        if (findText(LL("quedingyaotuichuyouxima"))) {
            if (const engine::Node* no = findNode("Button_qx")) return player_.tap(pixelOf(*no));
        }
        const size_t percent = below(100);
        if (percent < 50) return player_.tap(aim());
        if (percent < 75) return player_.tap(anywhere());
        if (percent < 80) return player_.tap(aim(), kLongPressTicks);
        if (percent < 86) {
            const engine::Vec2 from = aim();
            return player_.drag(from, anywhere());
        }
        if (percent < 91) return player_.press(engine::KeyCode::Back);
        if (percent < 93) return player_.runtime().text(kTexts[below(std::size(kTexts))]);
        player_.wait(1 + static_cast<int>(below(kLongestPause)));
    }

private:
    size_t below(size_t bound) { return random_() % bound; }

    engine::Vec2 anywhere() {
        const engine::Size frame = engine::Director::getInstance()->getFrameSize();
        return {static_cast<float>(below(static_cast<size_t>(frame.width))),
                static_cast<float>(below(static_cast<size_t>(frame.height)))};
    }

    /// Favours what is drawn late, which is what lies on top.
    engine::Vec2 aim() {
        std::vector<engine::Node*> targets = visibleNodes();
        std::erase_if(targets, [](const engine::Node* node) { return node->getEventListeners().empty(); });
        if (targets.empty()) return anywhere();
        return pixelOf(*targets[std::max({below(targets.size()), below(targets.size())})]);
    }

    Player& player_;
    std::mt19937 random_;
};

}  // namespace

/// What the player can see or has: the visible names and texts, the hand-drawn screen and the game's counters.
size_t signature() {
    std::string seen = describeScene();
    if (history) {
        seen += fmt::format("|{}|{}|{}|{}|{}", fmt::ptr(Chess::getInstance()->getCurScreen()), history->game_scene,
                            history->GetCurRound(), history->GetMoney(), static_cast<int>(history->cur_action_side));
    }
    return std::hash<std::string>{}(seen);
}

void runMonkey(Player& player, int inputs, uint32_t seed) {
    Monkey monkey(player, seed);
    size_t last = signature();
    int idle = 0;
    int input = 0;
    for (; input < inputs && !player.runtime().hasQuit(); ++input) {
        monkey.act();
        const size_t now = signature();
        idle = now == last ? idle + 1 : 0;
        last = now;
        if (idle >= kMostIdleInputs)
            throw StepFailure(fmt::format("stuck: {} inputs in a row changed nothing\n{}", idle, describeScene()));
    }
    engine::log::info("the monkey made {} of its {} inputs", input, inputs);
}

}  // namespace play
