#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

#include "platform/engine/Application.h"
#include "platform/engine/scene/Scene.h"

class ChessLayer;
class GameHallLayer;
class LoginViewController;

/// The application object.
class ChessApplication : public engine::Application {
public:
    static constexpr int kLogoAnimationTag = 888;
    static constexpr const char* kBackgroundLayerName = "bglayer";
    /// The exit status of a start that its folder cannot serve.
    static constexpr int kCannotStartStatus = 3;

    ChessApplication();
    ~ChessApplication() override;
    /// Null until the application is made.
    static ChessApplication* getInstance();

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void applicationWillTerminate() override;
    bool isMainThread() const { return std::this_thread::get_id() == mainThread; }

    /// The main scene, parent of the game's layers.
    engine::Scene* getSceneBySelf() const { return mainScene; }
    /// A module of the game hall brings a main scene of its own.
    void setSceneBySelf(engine::Scene* scene);
    void addLayer(engine::Node* layer);
    void setVisibleLayer(int tag, bool visible);
    void showLoginLayer(bool show);

    /// Adds the background layer to the main scene, with the per-frame layer in it.
    void createChessLayer();
    /// Null until the layer is made; the setters do nothing until then.
    ChessLayer* getChessLayer() const;
    void setChessLayerPointX(float x);
    void setChessLayerPointY(float y);
    bool isChessLayerTouchAble() const;

    /// Null outside game-hall mode.
    GameHallLayer* getGameHallLayer() const;

private:
    bool launch();
    void endTheStart(const std::string& why);
    void launchGame();
    void launchGameHall();
    void enterGame();
    void enterGameHall();

    engine::Ref<engine::Scene> mainScene;
    engine::Ref<engine::Node> chessLayer;
    engine::Ref<engine::Node> gameHallLayer;
    LoginViewController* loginController = nullptr;
    std::int64_t enter_bg_time = 0;
    std::atomic<std::thread::id> mainThread;
};
