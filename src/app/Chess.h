#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/ScreenId.h"
#include "core/DList.h"
#include "graphics/DRect.h"

class DBufferGraphics;
class DThreadRun;
class Screen;
class ScreenResponse;
class StatConfig;
struct Message;

/// The stack of hand-drawn screens, and the router of their input. Making it makes `qvData`, `modConst` and `history`,
/// unless they exist already.
class Chess {
public:
    static Chess* getInstance();
    /// Deletes it with its screens. The global records stay.
    static void destroyInstance();
    /// For `getInstance`.
    Chess();
    ~Chess();

    /// Makes a screen and appends it: `open<PromptScreen>(text, this, kSold)`.
    template <class Kind, class... Args>
    Kind* open(Args&&... args) {
        auto screen = std::make_unique<Kind>(std::forward<Args>(args)...);
        Kind* opened = screen.get();
        appendScreen(std::move(screen));
        return opened;
    }
    /// It becomes the current screen.
    void appendScreen(std::unique_ptr<Screen> screen);
    /// Removes that screen or, when it is not stacked, the lowest with its id. It is deleted in the next frame.
    /// If it was current, the top of the stack takes over with `selectTop`, and none without.
    void removeScreen(Screen* screen, bool selectTop);
    void removeAllScreen();
    /// Spares the current screen as well.
    void removeAllScreen(ScreenId keepId);
    /// The first from the bottom of the stack, or null.
    Screen* getScreenByID(ScreenId id) const;
    Screen* getCurScreen() const { return curScreen; }
    const DList<Screen, Holding::Owned>& getScreenList() const { return screenList; }
    /// Served before the current screen. Not owned; null clears it.
    void setTopScreen(Screen* screen) { topScreen = screen; }
    Screen* getTopScreen() const { return topScreen; }
    /// Whether a dialog stacked above the screen, or the top screen, lies over that area of the frame buffer.
    bool isCoveredAbove(const Screen* screen, const DRect& area) const;

    StatConfig* getStatConfig() { return statConfig.get(); }
    DThreadRun* getThreadRun() { return threadRun.get(); }
    /// Null in the game hall, until a module starts.
    DBufferGraphics* getGraphics() const { return graphics.get(); }

    /// While halted, the screens are neither ticked nor painted.
    bool isHalted() const;
    void OnTimer();
    void OnPaint();

    void OnPointerPressed(float x, float y);
    void OnPointerReleased(float x, float y);
    void OnRPointerPressed(float x, float y);
    void OnRPointerReleased(float x, float y);
    /// The press under way was taken back, as when the window lost sight of it: it is held no longer, and nothing is
    /// released or clicked.
    void OnPointerCancelled();
    void OnPointerDragged(float x, float y);
    void OnPointerPressDragged(float x, float y);
    void OnScrolled(float dx, float dy, float x, float y);
    void OnKeyDown(int key);
    void OnKeyUp(int key);
    void OnMsg(std::unique_ptr<Message> message);
    /// Whether a screen took it.
    bool OnResponse(ScreenResponse* response);

    void ExitToLogo();
    void ShowLogin();

    void didFinishLaunching();
    void didFinishLaunchingByNoticeResponse();
    /// Whether the account stored on the device is good. Its token becomes the game's either way.
    bool checkAccount();
    /// Starts a module of the game hall.
    void initForGameStart();

    /// Tags the main scene's spinner that turns until the notice has arrived.
    static constexpr int kNoticeSpinnerTag = 258369;

    /// The first battle's tutorial is running.
    bool isTeaching = false;
    /// Cleared when the game's data turns out to be unsound, which halts a battle.
    bool isDataValid = true;
    /// Cleared by the online-time check, which halts play.
    bool isPlayAllowed = true;
    /// The game's screen is a battle rather than a story scene.
    bool battleMode = false;
    bool rightPressed = false;
    bool pointerDown = false;
    bool dragged = false;
    /// The trade number of the purchase in progress.
    std::string pendingPayId;
    /// Whether a click in a story scene brings the menu bar back.
    bool menuBarReshow = true;
    /// The picked line of a choice box, from 1, once for each of its lines; every case of the script takes one.
    std::vector<int> choiceAnswers;
    /// 1 once the player has confirmed a script's question, which reaches the screen as this message.
    int askAnswer = 0;
    static constexpr int kAskConfirmed = 220;
    /// The stacked screen being painted; between frames, the top of the stack.
    Screen* paintingScreen = nullptr;

private:
    void Init();
    void createGraphics();
    void updateCursor();
    bool isGuideTap(float x, float y) const;
    void showTitle();
    void showTitleAndLoginNotice();
    void sendStartRequests();
    void logInStoredAccount();
    void onTokenAccepted();

    std::unique_ptr<DThreadRun> threadRun;
    std::unique_ptr<StatConfig> statConfig;
    std::unique_ptr<DBufferGraphics> graphics;
    DList<Screen, Holding::Owned> screenList;
    DList<Screen, Holding::Owned> removedScreens;
    Screen* curScreen = nullptr;
    Screen* topScreen = nullptr;
    std::int64_t pressMillis = 0;
    /// The press under way has become a right press, wherever that went: its release is then no click.
    bool heldLong = false;
    float pressX = 0;
    float pressY = 0;
};
