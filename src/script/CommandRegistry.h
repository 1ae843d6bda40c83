#pragma once

#include <array>
#include <memory>

#include "script/Script.h"

/// Which class stands for which command code.
class CommandRegistry {
public:
    using Factory = std::unique_ptr<Script> (*)(ScriptCode);

    /// Null for a code without a class.
    static std::unique_ptr<Script> create(ScriptCode code);

    /// Default-constructed classes, each under its own code.
    template <class... Commands>
    void add() {
        static_assert(((static_cast<int>(Commands::kCode) < kScriptCodeCount) && ...),
                      "a command's code is beyond the registry's table: move kLastScriptCode to it");
        (add(Commands::kCode, [](ScriptCode) -> std::unique_ptr<Script> { return std::make_unique<Commands>(); }), ...);
    }
    void add(ScriptCode code, Factory factory) { factories_.at(static_cast<std::size_t>(code)) = factory; }

private:
    std::array<Factory, kScriptCodeCount> factories_{};
};

// Each family lists its classes in its own folder under commands/.
void addFlowCommands(CommandRegistry& registry);
void addVariableCommands(CommandRegistry& registry);
void addPartyCommands(CommandRegistry& registry);
/// Dialogue, the stage, sound, the generals of a scene, and messages.
void addStoryCommands(CommandRegistry& registry);
/// Setting up and steering battles and duels.
void addBattleCommands(CommandRegistry& registry);
