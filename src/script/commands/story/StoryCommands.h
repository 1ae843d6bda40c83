/*
 * Declares the functions that each register one group of story commands, and the facings.
 */
#pragma once

#include <cstdint>

class CommandRegistry;

void addDialogueCommands(CommandRegistry& registry);
void addStageCommands(CommandRegistry& registry);
void addSoundCommands(CommandRegistry& registry);
void addPositionTests(CommandRegistry& registry);
void addSceneGeneralCommands(CommandRegistry& registry);

namespace script {
/* Clockwise from 0, so that adding 2 modulo 4 turns a facing round. */
enum Facing : int16_t { kFaceUp, kFaceRight, kFaceDown, kFaceLeft };
}
