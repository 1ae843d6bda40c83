#include <fmt/format.h>

#include <set>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "Openings.h"
#include "Screens.h"
#include "platform/engine/Director.h"
#include "platform/engine/Runtime.h"
#include "platform/ui/Button.h"
#include "play/Nodes.h"
#include "support/RunningGame.h"
#include "support/ScreenBoxes.h"

namespace {

using endurance::Opening;
using endurance::Screen;
using endurance::withSteps;

/// The camp's own view, which shows the camp with the bar's row still live beneath it, shades nothing.
bool showsTheCamp(const Opening& opening) {
    return opening.open == "tap btn_qieHuan";
}

const std::vector<Opening>& everyOpening() {
    static const std::vector<Opening> openings = [] {
        std::vector<Opening> all;
        for (const std::span<const Screen> list :
             {std::span<const Screen>(endurance::kScreens), std::span<const Screen>(endurance::kMenuButtons)})
            for (const Screen& screen : list)
                if (std::string_view(screen.menu) == "btn_zhuXianJuQing" && *screen.open)
                    all.push_back({screen.name, screen.variant, screen.menu, "", screen.open});
        // The windows that a screen over the bar opens over itself, and the offers' recommended packs.
        all.push_back({"TowerEffect", "newest", "btn_zhuXianJuQing", "",
                       "tap btn_tower\nwait-for view_TowerMainUI\nwait 30\ntap item_tower[0]\n"
                       "wait-for node n12 text \"Floor 1: The Gate\"\nwait 30\ntap n27/n3\nwait-for n30"});
        all.push_back({"CodexTip", "newest", "btn_zhuXianJuQing", "",
                       "tap btn_shouJi\nwait-for text \"Whole Codex\"\nwait 30\ntap n5 text Generals\nwait 20\ntap "
                       "n10\nwait 10\ntap text \"Their Foes\"\ntap n9\nwait 10\ntap item_entry[0]/n4\nwait-for n40"});
        all.push_back({"RecommendedPacks", "gifts", "view_liBao", "tap btn_close\nwait 30",
                       "tap btn_popGift\nwait-for view_liBaoTuiJianUI"});
        return all;
    }();
    return openings;
}

/// Whether the node stands in the package menu bar's view.
bool isOnTheBar(const engine::Node& node) {
    for (const engine::Node* above = &node; above; above = above->getParent())
        if (above->getName().starts_with("view_mainUI")) return true;
    return false;
}

/// Opens each screen over the package menu bar from its button, at both sizes: wherever a button of the bar still
/// shows beneath it, in the bands of a screen of another shape than the window or where the window is clear, it is
/// shaded, as the bar's touches are taken there; only the camp's own view leaves the bar as it was.
class BarShade : public endurance::OpenedAtEachSize<everyOpening> {};

TEST_P(BarShade, WhatShowsOfTheBarBeneathAWindowIsShaded) {
    start();
    launch();
    play("patience 900");
    play(fmt::format(fmt::runtime(endurance::kToTheMenu), opening().menu));
    if (!opening().way.empty()) play(opening().way);
    // A few pixels of each button, kept clear of its edges.
    struct Probe {
        const engine::Node* button;
        std::vector<engine::Vec2> pixels;
    };
    std::vector<Probe> probes;
    for (const engine::Node* node : play::visibleNodes()) {
        if (!dynamic_cast<const ui::Button*>(node) || !isOnTheBar(*node)) continue;
        const engine::Rect box = support::screenBoxOf(node);
        Probe& probe = probes.emplace_back(Probe{node, {}});
        for (const float across : {0.25f, 0.5f, 0.75f})
            for (const float up : {0.25f, 0.5f, 0.75f})
                probe.pixels.push_back(engine::Director::getInstance()->worldToFrame(
                    {box.minX() + box.size.width * across, box.minY() + box.size.height * up}));
    }
    ASSERT_FALSE(probes.empty());
    const engine::Image before = runtime().capture().value();

    play(withSteps(opening().open));
    play("wait 60");
    const engine::Image after = runtime().capture().value();
    const std::vector<engine::Node*> shown = play::visibleNodes();
    const std::set<const engine::Node*> stillShown(shown.begin(), shown.end());
    int kept = 0;
    for (const Probe& probe : probes) {
        // A bar that hides itself, as for a stage's story, shows nothing to shade.
        if (!stillShown.contains(probe.button)) continue;
        int unchanged = 0;
        for (const engine::Vec2 pixel : probe.pixels) {
            const engine::Color4B was = before.at(static_cast<int>(pixel.x), static_cast<int>(pixel.y));
            const engine::Color4B is = after.at(static_cast<int>(pixel.x), static_cast<int>(pixel.y));
            unchanged += std::abs(was.r - is.r) <= 3 && std::abs(was.g - is.g) <= 3 && std::abs(was.b - is.b) <= 3;
        }
        // A shade barely changes a pixel that is nearly black, and the screen's own art may match a few by chance.
        const bool bright = unchanged == static_cast<int>(probe.pixels.size());
        kept += bright;
        if (!showsTheCamp(opening())) {
            EXPECT_FALSE(bright) << probe.button->getName() << " shows bright beneath the screen";
        }
    }
    if (showsTheCamp(opening())) {
        EXPECT_GT(kept, 0) << "the camp's view shades the bar";
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, BarShade, BarShade::parameters(), BarShade::nameOf);

}  // namespace
