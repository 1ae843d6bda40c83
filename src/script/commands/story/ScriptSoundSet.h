/*
 * Plays a sound by number in a given mode and finishes in the same run.
 */
#pragma once

#include "script/Command.h"
#include "script/format/StoryParams.h"

class ScriptSoundSet : public Command<ScriptCode::SoundSet, params::SoundSet> {
public:
    ScriptSoundSet() = default;
    /// Plays it once.
    explicit ScriptSoundSet(int sound);

    int HandleScript() override;
};
