#pragma once

#include <memory>
#include <string>

#include "app/Screen.h"
#include "battle/BattleState.h"
#include "graphics/QVImage.h"
#include "scenes/duel/PKActor.h"

class BattleScreen;
class ChoiceBox;
class RichLabel;
class RichLabelController;

/// A duel that the battle's script stages like a film. While it is open it runs that script itself.
/// In the operations, `own` not 0 means the fighter on the right, and 0 the enemy on the left.
class PKScreen : public Screen {
public:
    enum class Phase { Script, Opening, Entrance, KnockOut, Idle, Speech, Animation };
    /// The messages that it answers.
    enum Id : int { kSpeechOver = 0, kChoiceMade = 1, kInfoOver = 10 };

    /// Both ids are rows of the general table.
    PKScreen(int firstId, int secondId);

    /// The duel on the screen stack, or null.
    static PKScreen* find();

    void onPaint(DBufferGraphics* graphics) override;
    void onMessage(Message* message) override;
    void handleTimer() override;

    void PKActorAppear(int own, int state, const std::string& text);
    void PKActorAttack1(int own, int kind, int strong);
    void PKActorAttack2(int own, int kind, int guarded);
    /// Here 1 is the enemy.
    void PKActorDie(int side);
    void PKActorAction(int own, int state);
    void PKActorTalk(int own, const std::string& text, int unused = 0);
    void PKShowKO();
    void PKEnd();

    DRect arena;
    PKActor ownFighter, enemyFighter;
    Phase phase = Phase::Opening;
    int phaseTicks = 0;
    RichLabel* talkLabel = nullptr;
    RichLabel* infoLabel = nullptr;
    ChoiceBox* choiceBox = nullptr;
    RichLabelController* dialogueBox = nullptr;

private:
    PKActor& select(int own);
    void wait(Phase next, int ticks);
    void runScript();
    void tickEntrance();
    void say(const PKActor& fighter, const std::string& text);
    void paintOpening(DBufferGraphics* graphics);
    void paintFight(DBufferGraphics* graphics);

    PKActor* activeFighter = nullptr;
    int appearTicks = 0, appearState = 0;
    std::string pendingText;  ///< said when the entrance is over
    BattleState savedBattleState{};
    ImagePtr tileImage, backdropImage;
    bool autoAdvance = false;
    bool battleBarHidden = false;    ///< the battle's menu bar showed when the duel began
    bool battleTitleHidden = false;  ///< and so did its title box
};
