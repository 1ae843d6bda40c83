#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Director.h"
#include "support/Paths.h"
#include "support/RunningGame.h"
#include "ui/common/ComformScreenController.h"

namespace {

namespace fs = std::filesystem;
using support::steps;

/// What lies in the place of the files that a case takes away.
enum class Fault { Missing, Emptied, CutShort, FirstByteChanged };

const char* nameOf(Fault fault) {
    switch (fault) {
        case Fault::Missing: return "Missing";
        case Fault::Emptied: return "Emptied";
        case Fault::CutShort: return "CutShort";
        case Fault::FirstByteChanged: return "FirstByteChanged";
    }
    return "";
}

/// The bytes of a file as the fault leaves them, as a write that the system ended or a fault of the storage would.
std::string damaged(std::string bytes, Fault fault) {
    switch (fault) {
        case Fault::Emptied: return {};
        case Fault::CutShort: return bytes.substr(0, bytes.size() / 2);
        // The first byte opens the document, or the container's mark.
        case Fault::FirstByteChanged: bytes[0] = static_cast<char>(bytes[0] ^ 0x5a); return bytes;
        case Fault::Missing: break;
    }
    return bytes;
}

/// A game file that the first battle reads and that the installation lacks or holds damaged, and how the player
/// leaves its word.
struct FileCase {
    const char* variant;
    const char* name;
    /// What the paths of the files taken away begin with, below the game's folder.
    const char* takenAway;
    Fault fault;
    /// The word shown, the text of the widget that shows it and the button that answers it.
    const char* words;
    const char* box;
    const char* button;
    /// Whether the answer ends the game; else the player is at the title, and plays on.
    bool ends;
    /// Whether the word comes as the story stands at its hub, before any sortie.
    bool atTheHub = false;
};

std::string nameOf(const FileCase& c) {
    return std::string(c.variant) + "_" + c.name + "_" + nameOf(c.fault);
}

void PrintTo(const FileCase& c, std::ostream* out) {
    *out << nameOf(c);
}

std::vector<FileCase> fileCases() {
    std::vector<FileCase> cases;
    for (const char* variant : {"classic", "newest"})
        for (const Fault fault : {Fault::Missing, Fault::Emptied, Fault::CutShort, Fault::FirstByteChanged}) {
            cases.push_back({variant, "Map", "terrainJson/", fault,
                             fault == Fault::Missing ? "The map file was not found."
                                                     : "The map file terrainJson/terrainMap_1.json is damaged",
                             "text_xinXi", "btn_queDing", true});
            // A plain scene file opens with a header that no reader reads, so that a first byte changed there plays
            // as before; newest keeps it in its container, whose check finds the change.
            // With no battle file at all, the chapter reads as a passage whose story has nowhere to go, which the hub
            // tells before any march: the game cannot tell a battle that the installation lost from one never written.
            if (fault == Fault::Missing)
                cases.push_back({variant, "Scene", "Scenes/S_", fault, "The story cannot go on: R_00.scene",
                                 "Text_ixon_name", "Button_qd", false, true});
            else if (fault != Fault::FirstByteChanged || variant == std::string_view("newest"))
                cases.push_back({variant, "Scene", "Scenes/S_", fault, "A game file is missing or damaged.",
                                 "Text_ixon_name", "Button_qd", false});
        }
    return cases;
}

/// The variant's content, linked file by file, but for the files taken away, which the fault leaves out or writes
/// damaged in their place.
void linkContent(const fs::path& from, const fs::path& to, const std::string& takenAway, Fault fault) {
    for (const auto& entry : fs::recursive_directory_iterator(from)) {
        const fs::path relative = entry.path().lexically_relative(from);
        if (entry.is_directory()) {
            fs::create_directories(to / relative);
            continue;
        }
        // Below "GameResources/<game>/".
        auto part = relative.begin();
        std::advance(part, std::min<std::ptrdiff_t>(2, std::distance(relative.begin(), relative.end())));
        fs::path inGame;
        for (; part != relative.end(); ++part) inGame /= *part;
        if (!inGame.generic_string().starts_with(takenAway)) {
            fs::create_symlink(entry.path(), to / relative);
        } else if (fault != Fault::Missing) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::ofstream(to / relative, std::ios::binary) << damaged({std::istreambuf_iterator<char>(in), {}}, fault);
        }
    }
}

class UnreadableFile : public support::RunningGame, public testing::WithParamInterface<FileCase> {
protected:
    UnreadableFile() : RunningGame(Setup{.variant = GetParam().variant, .launch = false}) {}

    void SetUp() override {
        linkContent(support::contentDir(GetParam().variant), content.path(), GetParam().takenAway, GetParam().fault);
        setup.resources = content.path().string();
        launch();
    }

    support::TempDir content;
};

// A first battle whose map or scene file the installation lacks, or holds emptied, cut short or changed, says so by a
// word with a button, which the player can press: the map's ends the game, the scene's leads to the title, where play
// goes on. A map file that lies there is named as damaged, not as one to be looked for. Nothing holds him under a word
// that no tap, no Back and no wait can close.
TEST_P(UnreadableFile, IsToldByAWordThatThePlayerCanAnswer) {
    const FileCase& c = GetParam();
    const std::string march = c.atTheHub ? std::string()
                                         : steps("open-sortie.play") +
                                               "\ntap ListView_wujiang_all text Brisa\ntap ListView_wujiang_all text "
                                               "Corwen\ntap ListView_wujiang_all text Maeli\ntap Button_chuzhan\n";
    play(steps("new-game.play") + "\nuntil \"awaits choice\" " + steps("read.play") + "\nchoose 1\n" + march +
         "until \"" + c.box + "\" " + steps("read.play") + "\nwait-for text \"" + c.words + "\"\ntap " + c.button);
    if (c.ends) {
        EXPECT_TRUE(engine::Director::getInstance()->hasEnded());
        return;
    }
    play(std::string("wait 30\nexpect not text \"") + c.words + "\"");
    EXPECT_FALSE(ComformScreenController::getInstance()->isShown());
    EXPECT_FALSE(chess().isHalted());
}

INSTANTIATE_TEST_SUITE_P(Table, UnreadableFile, testing::ValuesIn(fileCases()),
                         [](const auto& info) { return nameOf(info.param); });

}  // namespace
