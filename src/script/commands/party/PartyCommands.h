/*
 * Declares the registration functions for item and general commands that addPartyCommands calls.
 */
#pragma once

class CommandRegistry;

void addItemCommands(CommandRegistry& registry);
void addGeneralCommands(CommandRegistry& registry);
