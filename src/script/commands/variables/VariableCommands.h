#pragma once

class CommandRegistry;

/// The kinds of variable, as History::saveVarValToFile numbers them.
enum KeptKind : int { kKeptBoolean = 0, kKeptInteger = 1 };

void addPropertyCommands(CommandRegistry& registry);
void addOperandPositionCommands(CommandRegistry& registry);
