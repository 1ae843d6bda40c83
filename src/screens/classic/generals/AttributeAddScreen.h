#pragma once

#include "app/Screen.h"

/// Lets the player share points among a general's five abilities.
class AttributeAddScreen : public Screen {
public:
    /// The general's number counts from 1.
    AttributeAddScreen(int general, int points);
};
