#pragma once

#include <optional>

#include "script/Command.h"
#include "script/format/FlowParams.h"

/// Arithmetic on an integer variable or a pointer slot. Assigning to some variables sets off an action of the game.
class ScriptValueOperation : public Command<ScriptCode::ValueOperation, params::ValueOperation> {
public:
    int HandleScript() override;

    bool assignsVariable() const;
    /// The integer variable that it may change; none where a pointer names it, which may be any.
    std::optional<int> changedVariable() const;
    /// It adds or takes away a 0 that it holds, and leaves its variable as it stands.
    bool changesNothing() const;
    /// The operand's value.
    int getNum2() const;
};

/// The same, with the numbers of the target and of the operand taken from variables.
class ScriptValueOperationNew : public Command<ScriptCode::ValueOperationNew, params::ValueOperationNew> {
public:
    int HandleScript() override;
};
