/*
 * Fills the registry with the story commands, group by group, and adds ScriptMsgTransmit itself.
 */
#include "script/commands/story/StoryCommands.h"

#include "script/CommandRegistry.h"
#include "script/commands/messages/ScriptMsgTransmit.h"

void addStoryCommands(CommandRegistry& registry) {
    addDialogueCommands(registry);
    addStageCommands(registry);
    addSoundCommands(registry);
    addPositionTests(registry);
    addSceneGeneralCommands(registry);
    registry.add<ScriptMsgTransmit>();
}
