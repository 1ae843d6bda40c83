#pragma once

class CommandRegistry;

void addTestCommands(CommandRegistry& registry);
void addQuestionCommands(CommandRegistry& registry);
void addSceneFlowCommands(CommandRegistry& registry);

/// Lets the special offer (egg) that comes once in every scene be shown again.
void updateEgg();
