/*
 * Fills the table of command factories once, on the first request, then looks codes up in it; a
 * code outside the table or without a factory gives null.
 */
#include "script/CommandRegistry.h"

std::unique_ptr<Script> CommandRegistry::create(ScriptCode code) {
    static const CommandRegistry registry = [] {
        CommandRegistry all;
        addFlowCommands(all);
        addVariableCommands(all);
        addPartyCommands(all);
        addStoryCommands(all);
        addBattleCommands(all);
        return all;
    }();
    const int index = static_cast<int>(code);
    if (index < 0 || index >= kScriptCodeCount || !registry.factories_[index]) return nullptr;
    return registry.factories_[index](code);
}
