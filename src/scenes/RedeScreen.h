#pragma once

#include <string>

#include "app/Screen.h"
#include "script/ScriptHandler.h"

class ChoiceBox;
class HistoryActor;
class RichLabel;
class RichLabelController;

/// The story scenes and the hub between battles.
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

    RedeScreen() : Screen(ScreenId::Rede) {}

    /// Rebuilds the drawing order of the generals on stage.
    void InitActorQueue();
    void gameEnding();

    ScriptHandler script;
    State state = State::Script;
    int chapterIndex = 0;
    std::string chapterName;  ///< shown while not empty
    RichLabel* talkLabel = nullptr;
    RichLabelController* dialogueBox = nullptr;
    ChoiceBox* choiceBox = nullptr;
    HistoryActor* clickedActor = nullptr;  ///< also the general whose face moves on the map
    bool paused = false;                   ///< a yes-or-no question is open
};
