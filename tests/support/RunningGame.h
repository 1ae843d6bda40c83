#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>

#include "Desktop.h"
#include "app/Chess.h"
#include "graphics/DRect.h"
#include "platform/engine/render/Image.h"
#include "play/Player.h"
#include "support/Paths.h"

namespace support {

/// The whole game in this process, headless, with an empty data folder and the local service, run until the main scene
/// has launched. The game starts once in a process: a second test is refused as it is made, before its `SetUp` or
/// `TearDown` can touch a game that was never started.
class RunningGame : public testing::Test {
protected:
    struct Setup {
        std::string variant = "classic";
        uint32_t seed = 1;
        int width = 1350;
        int height = 600;
        bool noService = false;
        /// Off, the test calls `launch()` itself, after changing `setup` or filling `data`.
        bool launch = true;
        /// On, the local service is stopped before the game starts, which finds it gone until the test starts it
        /// again on its port.
        bool serviceDown = false;
        /// The game's files, as the content's folder of a variant lays them out; empty, the variant's own.
        std::string resources;
    };

    explicit RunningGame(std::string_view variant = "classic") : RunningGame(Setup{.variant = std::string(variant)}) {}
    explicit RunningGame(Setup chosen);

    void SetUp() override;
    /// Up to the first frame, which shows the notice.
    void start();
    /// Up to the main scene.
    void launch();

    /// Steps as in docs/testing.md, one to a line. A failed step ends the test.
    void play(std::string_view steps) { player().run(steps); }
    void step(int ticks = 1) { runtime().step(ticks); }
    /// Writes "<name>.png" among the test's own files (`ownPath`), and gives that path.
    std::string shot(const std::string& name);
    /// The frame that `shot` writes, from memory: a test that checks its picture never reads a file back.
    engine::Image shotPicture(const std::string& name);

    /// A new playthrough with no screen open, and the title and the login out of the way.
    void startNewGame();
    /// A new playthrough's first story up to its menu, its choices taken and its talks read.
    void reachTheStoryMenu();

    /// Logs the player in as `token`, whose account in the local service is `account`. Not with `noService`.
    void logIn(const std::string& token, const nlohmann::json& account = {{"name", "Ada"}});
    /// The accounts of the local service that are bound to this device, as its visitor's logins bind them. Not with
    /// `noService`.
    size_t accountsOfTheDevice();

    /// What a saved game is made of in the save tests.
    struct StorySave {
        std::string scene;
        int level = 1;
        int money = 0;
    };
    /// A new playthrough in the story, of a player logged in with `token` whose account keeps its saves in the cloud.
    /// Not with `noService`.
    void startCloudStory(const std::string& token, const StorySave& save);

    /// The frame's pixel over a point of the hand-drawn screens.
    engine::Vec2 pixelAt(int x, int y) const;
    /// Taps there, and waits until a picture button has reported it.
    void tapAt(int x, int y);
    void tapAt(const DRect& area) { tapAt(area.x + area.width / 2, area.y + area.height / 2); }

    Chess& chess() { return *Chess::getInstance(); }
    engine::Runtime& runtime() { return desktop_->runtime(); }
    play::Player& player() { return *player_; }
    /// Not with `noService`.
    service::Service& service() { return *desktop_->service(); }
    /// Has the service make its modules' packages now, as its first check of one would: those of its content as it
    /// stands are linked from a run's own (`linkModulePackages`), and made only where they are not. Not with
    /// `noService`.
    void makeModulePackages();

    Setup setup;
    /// The game's writable folder.
    TempDir data;

private:
    std::unique_ptr<desktop::Desktop> desktop_;
    std::unique_ptr<play::Player> player_;
};

}  // namespace support
