#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/engine/Director.h"
#include "support/Paths.h"
#include "support/RunningGame.h"
#include "ui/common/ComformScreenController.h"

namespace {

namespace fs = std::filesystem;

std::string steps(const char* name) {
    return "include " + (support::sourceDir() / "tests/play/steps" / name).string();
}

/// A game file that the first battle reads and that the installation lacks, and how the player leaves its word.
struct MissingCase {
    const char* variant;
    const char* name;
    /// What the paths of the files left out begin with, below the game's folder.
    const char* leftOut;
    /// The word shown, the text of the widget that shows it and the button that answers it.
    const char* words;
    const char* box;
    const char* button;
    /// Whether the answer ends the game; else the player is at the title, and plays on.
    bool ends;
};

std::string nameOf(const MissingCase& c) {
    return std::string(c.variant) + "_" + c.name;
}

void PrintTo(const MissingCase& c, std::ostream* out) {
    *out << nameOf(c);
}

std::vector<MissingCase> missingCases() {
    std::vector<MissingCase> cases;
    for (const char* variant : {"classic", "newest"}) {
        cases.push_back(
            {variant, "Map", "terrainJson/", "The map file was not found.", "text_xinXi", "btn_queDing", true});
        cases.push_back({variant, "Scene", "Scenes/S_", "A game file is missing or damaged.", "Text_ixon_name",
                         "Button_qd", false});
    }
    return cases;
}

/// The variant's content, linked file by file, but for the files left out.
void linkContent(const fs::path& from, const fs::path& to, const std::string& leftOut) {
    for (const auto& entry : fs::recursive_directory_iterator(from)) {
        const fs::path relative = fs::relative(entry.path(), from);
        if (entry.is_directory()) {
            fs::create_directories(to / relative);
            continue;
        }
        // Below "GameResources/<game>/".
        auto part = relative.begin();
        std::advance(part, std::min<std::ptrdiff_t>(2, std::distance(relative.begin(), relative.end())));
        fs::path inGame;
        for (; part != relative.end(); ++part) inGame /= *part;
        if (inGame.generic_string().starts_with(leftOut)) continue;
        fs::create_symlink(entry.path(), to / relative);
    }
}

class MissingFile : public support::RunningGame, public testing::WithParamInterface<MissingCase> {
protected:
    MissingFile() : RunningGame(Setup{.variant = GetParam().variant, .launch = false}) {}

    void SetUp() override {
        linkContent(support::contentDir(GetParam().variant), content.path(), GetParam().leftOut);
        setup.resources = content.path().string();
        launch();
    }

    support::TempDir content;
};

// A first battle whose map or scene file the installation lacks says so by a word with a button, which the player can
// press: the map's ends the game, the scene's leads to the title, where play goes on. Nothing holds him under a word
// that no tap, no Back and no wait can close.
TEST_P(MissingFile, IsToldByAWordThatThePlayerCanAnswer) {
    const MissingCase& c = GetParam();
    play(steps("new-game.play") + "\nuntil \"awaits choice\" " + steps("read.play") + "\nchoose 1\n" +
         steps("open-sortie.play") +
         "\ntap ListView_wujiang_all text Brisa\ntap ListView_wujiang_all text Corwen\n"
         "tap ListView_wujiang_all text Maeli\ntap Button_chuzhan\n" +
         "until \"" + c.box + "\" " + steps("read.play") + "\nwait-for text \"" + c.words + "\"\ntap " + c.button);
    if (c.ends) {
        EXPECT_TRUE(engine::Director::getInstance()->hasEnded());
        return;
    }
    play(std::string("wait 30\nexpect not text \"") + c.words + "\"");
    EXPECT_FALSE(ComformScreenController::getInstance()->isShown());
    EXPECT_FALSE(chess().isHalted());
}

INSTANTIATE_TEST_SUITE_P(Table, MissingFile, testing::ValuesIn(missingCases()),
                         [](const auto& info) { return nameOf(info.param); });

}  // namespace
