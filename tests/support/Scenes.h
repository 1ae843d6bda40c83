#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "script/Script.h"

/// Scene text in tests; docs/scenes.md has the language. SampleWorld's putStory and putBattle install a whole scene.
///
/// Generals, items and jobs go by name (aren-holt) or by table id, from 1; "@n" is the stored number n itself.
namespace support {

/// The bytes of a scene file. A mistake in the text throws.
std::string assemble(std::string_view text);

/// One command, as the game decodes it: command("give elixir show=no").
std::unique_ptr<Script> command(std::string_view text);

/// Runs the text as a battle list to its end, on a runner of its own, and gives the number of busy ticks.
int runScript(std::string_view text);

/// The command as a replay rebuilds it from its record; null unless that reads back whole.
std::unique_ptr<Script> replayed(Script& command);

}  // namespace support
