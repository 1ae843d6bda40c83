#pragma once

#include "app/Screen.h"

class ChoiceBox;

/// A duel that the battle's script stages.
class PKScreen : public Screen {
public:
    ChoiceBox* choiceBox = nullptr;
};
