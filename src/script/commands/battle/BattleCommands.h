/*
 * Declares the functions through which each group of battle commands enters a CommandRegistry;
 * addBattleCommands calls them one after another.
 */
#pragma once

class CommandRegistry;

void addBattleEndCommands(CommandRegistry& registry);
void addBattleTests(CommandRegistry& registry);
void addDeploymentCommands(CommandRegistry& registry);
void addPresenceCommands(CommandRegistry& registry);
void addRevivalCommands(CommandRegistry& registry);
void addUnitCommands(CommandRegistry& registry);
void addHighlightCommands(CommandRegistry& registry);
void addDuelCommands(CommandRegistry& registry);
