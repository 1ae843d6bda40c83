// The boolean variables, or flags.
#include "script/commands/variables/VariableCommands.h"

#include "battle/BattleScreen.h"
#include "screens/classic/missions/SearchDragonsCtrl.h"
#include "screens/classic/store/StoreInfoScreen.h"
#include "script/CommandRegistry.h"
#include "script/Operands.h"
#include "script/commands/variables/ScriptValueOperation.h"
#include "state/History.h"

namespace {

/// The flags below this belong to one scene.
constexpr int kSceneFlags = 256;

// Clears flags 0 to 255 and leaves those from 256 up alone. It writes straight to the history,
// without keepVariable().
class ScriptInitValue : public Command<ScriptCode::InitValue> {
public:
    int HandleScript() override {
        for (int flag = 0; flag < kSceneFlags; ++flag) history->boolVar(flag) = false;
        return kDone;
    }
};

/// Sets the flag and sends `kept` to the service. One flag also opens the store, which takes a tick.
int setFlag(Script& command, int flag, int value, int kept) {
    history->boolVar(flag) = value != 0;
    script::keepVariable(flag, kept, kKeptBoolean);
    // The tick moves only when OpenStore is set to 1. The first run finds 0, opens the store and
    // reports busy; the next finds 1 and is done, so the store is not opened twice.
    if (flag != static_cast<int>(BoolVar::OpenStore) || value != 1 || command.tick++ != 0) return Script::kDone;

    constexpr int kScriptStore = 2;
    // Outside a battle no store opens, but the command still reports busy once.
    if (BattleScreen* battle = script::battleScreen())
        battle->appendScreen(std::make_unique<StoreInfoScreen>(kScriptStore, false));
    return Script::kBusy;
}

class ScriptSetValue : public Command<ScriptCode::SetValue, params::SetValue> {
public:
    int HandleScript() override {
        // Flag 255 is not passed on here, flag 256 is.
        if (index >= kSceneFlags) SearchDragonsCtrl::getInstance()->addVariableNum(index, value != 0);
        return setFlag(*this, index, value, value);
    }
};

class ScriptSetValueNew : public Command<ScriptCode::SetValueNew, params::SetValueNew> {
public:
    // Sends 0 or 1, where the plain command sends its number unchanged: a 5 goes out as 1 here and
    // as 5 there.
    int HandleScript() override { return setFlag(*this, script::indexValue(indexMode, index), value, value != 0); }
};

}  // namespace

void addVariableCommands(CommandRegistry& registry) {
    registry.add<ScriptInitValue, ScriptSetValue, ScriptSetValueNew, ScriptValueOperation, ScriptValueOperationNew>();
    addPropertyCommands(registry);
    addOperandPositionCommands(registry);
}
