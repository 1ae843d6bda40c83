#pragma once

#include <string>
#include <vector>

#include "Statements.h"

namespace bake {

/// A warning for each `goto` that jumps back to its label on a path where nothing waits and nothing can leave the
/// loop: the game would run it within one tick for ever, and never draw again.
std::vector<std::string> loopWarnings(const std::vector<Statement>& statements);

}  // namespace bake
