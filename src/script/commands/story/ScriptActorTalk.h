#pragma once

#include "script/Command.h"
#include "script/format/StoryParams.h"

class HistoryActor;

/// A conversation: the text lists the speakers and their lines.
class ScriptActorTalk : public Command<ScriptCode::ActorTalk, params::Talk> {
public:
    int HandleScript() override;
    int HandleRScript(RedeScreen* screen) override;

    /// Turns the general with that id, if it is on stage.
    static void setRedeActorDirection(int actorId, int facing);
    /// Turns a general whom the player has clicked and the one it talks to towards each other.
    static void faceForTalk(HistoryActor& clicked);
};

/// The id of the general who stands alone at one end of the scene's formation; -1 for nobody.
int ChiefCommander();
/// Whether the lead general is on stage.
bool Actor_zero_hide();
