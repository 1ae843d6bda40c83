#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/Screen.h"
#include "graphics/DPoint.h"
#include "graphics/QVImage.h"
#include "platform/engine/base/Ref.h"
#include "script/ScriptHandler.h"

namespace engine {
class EventListener;
class Label;
}  // namespace engine
class ChoiceBox;
class HistoryActor;
class RichLabel;
class RichLabelController;
class SceneName;

/// The story scenes and the hub between battles. Its operations live in hub/.
class RedeScreen : public Screen {
public:
    enum class State {
        Script,
        Walking,  ///< the script only starts further walks
        MenuCountdown,
        Free,  ///< the menu is offered, and a click on a general runs the current list once
        Map,
        FaceAppearing,
        FaceMoving,
        FaceLeaving,
        Narration,
        BattleRequested,
    };

    /// The messages that it answers.
    enum Id : int {
        kChoiceMade = 1,
        kTalk = 10,
        kSortie = 101,
        kEquipment = 111,
        kBuy = 121,
        kSell = 131,
        kStoreInfo = 141,
        kChallengeSwitch = 161,
        kTreasureInfo = 211,
        kAnswerYes = 220,
        kSecondMenu = 221,
        kExitToTitle = 250,
    };

    static constexpr int kTellLines = 3;
    /// In a general's `actionPose`: the speaking mark, and the row of his sheet.
    static constexpr int kSpeakingMark = 0x80, kPoseRow = 0x7F;
    static constexpr int kSheetRows = 20;

    RedeScreen();
    ~RedeScreen() override;

    /// The hub on the screen stack, or null.
    static RedeScreen* find();

    void onAppend() override;
    void onRemove() override;
    void onPaint(DBufferGraphics* graphics) override;
    bool onKeyPressed(int key) override;
    bool pointerPressed(int x, int y) override;
    bool pointerDragged(int x, int y) override;
    bool pointerReleased(int x, int y) override;
    bool RpointerPressed(int x, int y) override;
    bool pointerClicked(int x, int y) override;
    void pointerCancelled() override { rightPressed = false; }
    void onMessage(Message* message) override;
    void handleTimer() override;

    /// Rebuilds the drawing order of the generals on stage.
    void InitActorQueue();
    void gameEnding();

    /// Starts the countdown after which the menu bar shows and the hub is free.
    void offerMenu();
    /// The script runs on, and its end starts the battle.
    void withdrawMenu();
    /// A free walk that the story ends, off the march: the tap that ended it is spent, its list no longer waits for
    /// taps, and the story goes on from the next list with the menu still offered.
    void endFreeWalk();
    /// The story leaves the walk behind, for another story: the walkers halt, the tap is spent, and the walk is off.
    void leaveFreeWalk();
    /// The story runs on from its list while the menu and its bar stay offered, as after a free walk that it ended.
    void goOnWithMenuOffered();
    /// The tap on a general is spent: no test of a click hears it again, and he faces as he did when it came.
    void releaseClickedActor();

    /// The way in which a general sets out for his walk target: along the longer axis, x on a tie.
    static int firstDirection(const HistoryActor& general);
    /// The top left corner of the sprite of a general who stands on the cell.
    static DPoint spritePoint(int x, int y);
    /// The cell under a point of the screen.
    static DPoint cellAt(int x, int y);
    /// The point of the screen in the middle of a cell: cellAt finds the cell there.
    static DPoint cellMiddle(int x, int y);
    /// The part of the screen where a pointer finds the general's figure; empty for one who faces no known way.
    static std::optional<DRect> figureBounds(const HistoryActor& general);

    int chapterIndex = 0;
    std::optional<std::string> chapterName;  ///< the chapter title shows while it is set
    State state = State::Script;
    std::vector<HistoryActor*> movingActors;      ///< walking under the script's orders
    std::vector<HistoryActor*> freeMovingActors;  ///< walking to a clicked cell
    RichLabel* talkLabel = nullptr;
    RichLabelController* dialogueBox = nullptr;
    ChoiceBox* choiceBox = nullptr;
    HistoryActor* clickedActor = nullptr;  ///< also the general whose face moves on the map
    ScriptHandler script;
    int menuReady = 0;          ///< while 0, the end of the script starts the battle
    bool marching = false;      ///< the player has confirmed the sortie since the menu was last offered
    bool menuBarShown = false;  ///< the countdown of the menu last offered has shown the bar, or had none to show
    std::array<std::string, kTellLines> tellLines;  ///< the narration under the map
    int tellTypedBytes = 0;                         ///< of its last line
    int tellLineCount = 0;
    int countdown = 0;    ///< ticks left; in the free state, 1 holds the script until the next click
    int bustShakeX = 0;   ///< offset of the left bust
    bool paused = false;  ///< a yes-or-no question is open
    HistoryActor* hoverActor = nullptr;
    std::vector<HistoryActor*> actorQueue;  ///< the generals on stage, in drawing order

private:
    void initControl();
    void resumeLoadedScene();
    bool waitsForPlayer();
    void runStory();
    void countDownToMenu();
    /// Shows the bar of the menu offered, and the scene's guide with it.
    void revealMenu();
    void handleActorMove();
    static void halt(HistoryActor& walker);
    void sortActorQueue(std::pair<int, int> (*key)(const HistoryActor&));
    static void showMenuBar();
    /// Null for a general who faces no known way.
    static const QVImage* sheetOf(const HistoryActor& general);

    // ---- Painting
    void paintBackground(DBufferGraphics* graphics);
    void paintNormal(DBufferGraphics* graphics);
    void paintNameTag(DBufferGraphics* graphics);
    void paintBustAction(DBufferGraphics* graphics);
    void paintMap(DBufferGraphics* graphics);
    void paintFaceAnimation(DBufferGraphics* graphics, const QVImage* face);
    void paintNarration(DBufferGraphics* graphics);
    void typeNarration(const std::string& line);
    void paintChapterTitle();

    // ---- The free walk
    void startFreeWalk(DPoint cell);
    void GenerateFreeMoveList(HistoryActor* walker);
    /// False when the walk is over.
    bool stepFreeWalker(HistoryActor* walker);
    void stepFreeWalk();

    // ---- The scene menu
    void sortie();
    void switchChallenge();

    ImagePtr markImage, tellBackImage;
    engine::Ref<engine::Label> titleLabel, tellLabel;
    SceneName* sceneName = nullptr;
    engine::Ref<engine::EventListener> restartListener;
    int lastStepX = -1, lastStepY = -1;
    int clickedActorDirection = 0;
    bool freePathStale = true;
    int freePathStep = 0;
    bool rightPressed = false;
};
