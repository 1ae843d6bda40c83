#pragma once

#include "script/Command.h"
#include "script/format/FlowParams.h"

/// A pause, shortened by the display speed.
class ScriptDelaySet : public Command<ScriptCode::DelaySet, params::DelaySet> {
public:
    explicit ScriptDelaySet(int ticks = 0) { delay = ticks; }

    int HandleScript() override;
};
