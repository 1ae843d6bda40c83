#pragma once

#include "battle/BattleScreen.h"
#include "core/ChessFile.h"
#include "data/ChessData.h"
#include "data/FunctionConst.h"
#include "data/ModConst.h"
#include "platform/engine/system/FileUtils.h"
#include "scenes/RedeScreen.h"
#include "scenes/RichLabelController.h"
#include "screens/classic/menu/MenuBarController_yv.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "support/RunningGame.h"
#include "support/SampleWorld.h"
#include "support/Scenes.h"

/// A camp whose menu, "Camp", is offered after a free walk of Aren Holt alone round the fire, set up once a game.
inline constexpr const char* kCampWalk = R"(list "Camp"
    if flags off=1 {
        set-flag 1
        background floor=42
        appear aren-holt 45 64
        free-walk aren-holt
    })";

/// The same walk with `other` standing at (70, 75), a little way from the fire: the opening of the camp's list, whose
/// tests follow it.
inline std::string campWalkWith(std::string_view other) {
    return std::string(R"(list "Camp"
    if flags off=1 {
        set-flag 1
        background floor=42
        appear aren-holt 45 64
        appear )") +
           std::string(other) + R"( 70 75
        free-walk aren-holt
    }
)";
}

/// A click on Corwen, where he stands in such a camp, pays 5.
inline constexpr const char* kCorwenPays5 = R"(    if clicked corwen {
        purse value=5
    })";

/// A new game whose first scene the test writes.
class StoryGame : public support::RunningGame {
protected:
    using RunningGame::RunningGame;

    void SetUp() override {
        RunningGame::SetUp();
        startNewGame();
        history->setSetting(Setting::ManualPaging, 1);
        history->setSetting(Setting::MessageSpeed, Speed::Medium);
        history->setSetting(Setting::MoveSpeed, Speed::Medium);
    }

    /// As the variant keeps its scenes: in the encrypted container where its resources are.
    void putScene(char kind, std::string_view text, int scene = 0) {
        const std::string name = funConst->GamePath + "/" + ScriptHandler::sceneFileName(kind, scene);
        const std::string bytes = support::assemble(text);
        scenes.write(name, bytes);
        if (ChessFile::resourcesAreEncrypted()) {
            ASSERT_TRUE(ChessFile::encryptWriteFile(scenes.path() / name, bytes));
        }
        engine::FileUtils::addSearchPath(scenes.path().string(), true);
        engine::FileUtils::purgeCachedEntries();
    }

    RedeScreen& openStory(std::string_view text) {
        putScene('R', text);
        return *chess().open<RedeScreen>();
    }

    /// The story of scene `scene`, opened as in a game that has come to that scene.
    RedeScreen& openStoryAt(int scene, std::string_view text) {
        putScene('R', text, scene);
        history->game_scene = scene;
        return *chess().open<RedeScreen>();
    }

    /// Taps Corwen where `campWalkWith` puts him, and lets the tap's list run.
    void tapCorwen() {
        const DPoint corwen = RedeScreen::spritePoint(70, 75);
        MenuBarController_yv::getInstance()->setViewVisible(false);  // He stands behind it.
        tapAt(corwen.x + 20, corwen.y + 30);
        step(60);
    }

    /// A battle in which nothing happens until the player acts: Aren, who must have joined the army, against Grask, who
    /// holds his ground across the map. Opened, and waiting for orders.
    BattleScreen& openQuietBattle() {
        putScene('S', R"(list "Opening"
            background map=1
            battle rounds=15 enemyLeader=grask ownLeader=aren-holt
            place 0 6 5
            enemies {
                unit grask 17 5 ai=hold
            }
            open-battle
        list "Events"
        list "After")");
        history->AddBattleOwn(support::sample::kAren);
        BattleScreen& battle = *chess().open<BattleScreen>();
        play("wait-for awaits orders");
        return battle;
    }

    [[nodiscard]] bool stepUntil(auto done, int most = 600) {
        for (; most > 0 && !done(); --most) step();
        return done();
    }

    static HistoryActor& general(int id) { return *history->actor(id); }

    support::TempDir scenes;
};
