#include "play/Monkey.h"

#include <random>

#include "platform/engine/Director.h"
#include "play/Nodes.h"
#include "play/Player.h"

namespace play {
namespace {

constexpr int kLongPressTicks = 25;
constexpr int kLongestPause = 40;
constexpr const char* kTexts[] = {
    "Ash", "7", "", "%s%n", "\"&=../", "青山", "a very long name that fits nowhere at all"};

class Monkey {
public:
    Monkey(Player& player, uint32_t seed) : player_(player), random_(seed) {}

    void act() {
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

void runMonkey(Player& player, int inputs, uint32_t seed) {
    Monkey monkey(player, seed);
    for (int input = 0; input < inputs && !player.runtime().hasQuit(); ++input) monkey.act();
}

}  // namespace play
