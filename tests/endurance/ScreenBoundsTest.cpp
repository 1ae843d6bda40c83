#include <fmt/format.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "Openings.h"
#include "Screens.h"
#include "platform/engine/Director.h"
#include "platform/engine/text/Label.h"
#include "platform/engine/tiled/TiledMap.h"
#include "platform/widgets/Widget.h"
#include "play/Nodes.h"
#include "support/RunningGame.h"
#include "support/ScreenBoxes.h"

namespace {

using endurance::Opening;
using endurance::Screen;
using endurance::withSteps;

/// The panels of the first battle, in each variant: the details of a long-pressed general, the strategies, and the
/// battle bar with what it opens. `way` leads to the place where `open` opens the panel.
struct BattlePanel {
    const char* name;
    const char* way;
    const char* open;
};
constexpr const char* kMarch = "include {steps}/march-to-tarn-ford.play";
constexpr const char* kBar = "include {steps}/march-to-tarn-ford.play\ninclude {steps}/battle-menu.play";
constexpr BattlePanel kBattlePanels[] = {
    {"Details", kMarch, "hold-cell 5 4"},
    {"Strategies", kMarch, "tap-general maeli\ntap-cell 4 5\ntap-action strategy"},
    {"Bar", kMarch, "include {steps}/battle-menu.play"},
    {"Save", kBar, "tap Button_bc"},
    {"Load", kBar, "tap Button_dq"},
    {"Army", kBar, "tap Button_dw"},
    {"Goals", kBar, "tap Button_tj"},
    {"Bag", kBar, "tap Button_bb"},
    {"Notes", kBar, "tap Button_qb"},
    {"Codex", kBar, "tap Button_touxiang"},
    {"Settings", kBar, "tap Button_sz"},
    {"EndTurn", kBar, "tap Button_js"},
};
constexpr const char* kVariants[] = {"classic", "oldest", "modern", "newest"};

std::string capitalised(std::string word) {
    word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
    return word;
}

const std::vector<Opening>& everyOpening() {
    static const std::vector<Opening> openings = [] {
        std::vector<Opening> all;
        for (const Screen& screen : endurance::everyScreen())
            all.push_back({screen.name, screen.variant, screen.menu, "", screen.open});
        for (const char* variant : kVariants) {
            const std::string menu = std::string_view(variant) == "classic" || std::string_view(variant) == "oldest"
                                         ? "awaits menu"
                                         : "btn_zhuXianJuQing";
            for (const BattlePanel& panel : kBattlePanels)
                all.push_back({capitalised(variant) + "Battle" + panel.name, variant, menu, panel.way, panel.open});
        }
        return all;
    }();
    return openings;
}

bool covers(const engine::Rect& outer, const engine::Rect& inner) {
    return outer.minX() <= inner.minX() && outer.minY() <= inner.minY() && outer.maxX() >= inner.maxX() &&
           outer.maxY() >= inner.maxY();
}

engine::Rect overlap(const engine::Rect& a, const engine::Rect& b) {
    const float left = std::max(a.minX(), b.minX()), right = std::min(a.maxX(), b.maxX());
    const float bottom = std::max(a.minY(), b.minY()), top = std::min(a.maxY(), b.maxY());
    if (left >= right || bottom >= top) return {};
    return {{left, bottom}, {right - left, top - bottom}};
}

/// What the player reads or presses: a text, or a widget that takes touches. A shade that covers the whole screen is
/// none.
bool isControl(const engine::Node& node, const engine::Rect& screen) {
    if (const auto* label = dynamic_cast<const engine::Label*>(&node)) return !label->getString().empty();
    const auto* widget = dynamic_cast<const widgets::Widget*>(&node);
    if (!widget || !widget->isTouchEnabled()) return false;
    return !covers(support::screenBoxOf(&node), screen);
}

/// A control on a map that the player drags, such as the big map, goes wherever he drags it. A panel larger than the
/// screen is no such world: what it holds beyond the edges is cut off.
bool isOnADraggedMap(const engine::Node& node, const engine::Rect& screen) {
    for (const engine::Node* above = node.getParent(); above; above = above->getParent()) {
        if (!dynamic_cast<const engine::TiledMap*>(above)) continue;
        const engine::Rect box = support::screenBoxOf(above);
        if (box.size.width > screen.size.width + 1 || box.size.height > screen.size.height + 1) return true;
    }
    return false;
}

/// The part of the node that the nodes above it that clip let through; empty when they hide it all.
engine::Rect shownPart(const engine::Node& node) {
    engine::Rect shown = support::screenBoxOf(&node);
    for (const engine::Node* above = node.getParent(); above; above = above->getParent()) {
        if (above->clipsToBounds()) shown = overlap(shown, support::screenBoxOf(above));
    }
    return shown;
}

/// A label's box may be wider than its text, which stands at one side of it or in its middle: the part of the box on
/// the screen must have room for the text.
void expectOnScreen(const engine::Label& label, const engine::Rect& shown, const engine::Rect& room,
                    const std::string& name) {
    const engine::Size text = label.getNodeToWorldTransform().apply(engine::Rect({}, label.getTextSize())).size;
    const engine::Rect onScreen = overlap(shown, room);
    EXPECT_GE(onScreen.size.width, std::min(text.width, shown.size.width) - 0.5f) << name;
    EXPECT_GE(onScreen.size.height, std::min(text.height, shown.size.height) - 0.5f) << name;
}

/// The names of the node and of those above it that have one, outermost first, and its text.
std::string describe(const engine::Node& node) {
    std::string path;
    for (const engine::Node* step = &node; step; step = step->getParent())
        if (!step->getName().empty()) path = step->getName() + (path.empty() ? "" : "/") + path;
    if (const auto* label = dynamic_cast<const engine::Label*>(&node)) path += " \"" + label->getString() + "\"";
    return path;
}

/// Opens a screen from its button, as the player does, at each size; every visible control that the opening brought
/// must stand within the screen. A close button beyond an edge leaves the player only Back.
class ScreenBounds : public endurance::OpenedAtEachSize<everyOpening> {
protected:
    static engine::Rect screen() {
        const engine::Director* director = engine::Director::getInstance();
        const engine::Size frame = director->getFrameSize();
        const engine::Vec2 bottomLeft = director->frameToWorld({0, frame.height});
        const engine::Vec2 topRight = director->frameToWorld({frame.width, 0});
        return {bottomLeft, {topRight.x - bottomLeft.x, topRight.y - bottomLeft.y}};
    }
};

TEST_P(ScreenBounds, EveryControlOfTheOpenScreenStandsWithinIt) {
    start();
    launch();
    play("patience 900");
    play(fmt::format(fmt::runtime(endurance::kToTheMenu), opening().menu));
    if (!opening().way.empty()) play(withSteps(opening().way) + "\nwait 30");
    // Of a menu itself every control counts; of a screen that a button opens, those that came with it.
    std::set<const engine::Node*> before;
    if (!opening().open.empty()) {
        for (const engine::Node* node : play::visibleNodes()) before.insert(node);
        play(withSteps(opening().open));
    }
    play("wait 60");

    // Half a unit for the rounding of the boxes.
    const engine::Rect bounds = screen();
    const engine::Rect room({bounds.minX() - 0.5f, bounds.minY() - 0.5f},
                            {bounds.size.width + 1, bounds.size.height + 1});
    // The hand-drawn screens paint into the frame buffer, which is as large as the screen.
    for (const engine::Node* node : play::visibleNodes()) {
        if (before.contains(node) || node->getDisplayedOpacity() == 0 || !isControl(*node, bounds) ||
            isOnADraggedMap(*node, bounds))
            continue;
        const engine::Rect shown = shownPart(*node);
        if (shown.size.width <= 0 || shown.size.height <= 0) continue;
        if (const auto* label = dynamic_cast<const engine::Label*>(node))
            expectOnScreen(*label, shown, room, describe(*node));
        else
            support::expectWithin(shown, room, describe(*node));
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenBounds, ScreenBounds::parameters(), ScreenBounds::nameOf);

}  // namespace
