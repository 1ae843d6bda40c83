#pragma once

#include <string>
#include <vector>

#include "Statements.h"

namespace bake {

/// A warning for each `goto` that jumps back to its label on a path where nothing waits and nothing can leave the
/// loop: the game would run it within one tick for ever, and never draw again; and for one that a count lets go only
/// after more commands than the game runs in a tick.
std::vector<std::string> loopWarnings(const std::vector<Statement>& statements);

/// Whether the `goto` at `jump`, back to its label at `label`, has nothing on the way that waits or can leave the loop:
/// the game then ends the list there, once it has run it for a tick's worth of commands.
bool loopsWithinATick(const std::vector<Statement>& statements, std::size_t label, std::size_t jump);

}  // namespace bake
