#pragma once

#include <string>

#include "script/Command.h"
#include "script/format/StoryParams.h"

/// One general's line. In a battle another says it when that one is not on the field.
class ScriptActorTalk2 : public Command<ScriptCode::ActorTalk2, params::ActorTalk2> {
public:
    ScriptActorTalk2() = default;
    ScriptActorTalk2(int general, std::string line);

    int HandleScript() override;
    int HandleRScript(RedeScreen* screen) override;

    int16_t resolvedSpeaker = 0;

private:
    /// False when this run has nothing to show.
    bool begin();
};
