#pragma once

#include "app/Screen.h"
#include "battle/BattleControler.h"

class ChoiceBox;
class RichLabel;
class RichLabelController;

/// The screen on which a battle is seen and played.
class BattleScreen : public Screen {
public:
    BattleControler controler;
    RichLabel* talkLabel = nullptr;
    RichLabelController* talkController = nullptr;
    ChoiceBox* choiceBox = nullptr;
};
