#pragma once

#include "script/Command.h"
#include "script/format/PartyParams.h"

/// Chooses the icon that a unit holds up in its item animation.
class ScriptSetGoodImage : public Command<ScriptCode::SetGoodImage, params::SetGoodImage> {
public:
    explicit ScriptSetGoodImage(int itemId = 0) { itemNumber = static_cast<int16_t>(itemId); }

    int HandleScript() override;
};
