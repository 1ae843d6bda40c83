// Branches, jumps and pauses.
#include "script/commands/flow/FlowCommands.h"

#include "data/ModConst.h"
#include "script/CommandRegistry.h"
#include "script/ScriptHandler.h"
#include "script/commands/flow/ScriptDelaySet.h"
#include "state/History.h"

namespace {

using ScriptChildInfo = Command<ScriptCode::ChildInfo, params::ChildInfo>;

/// Its block opens the level that the block before it used, and so sees that block's outcome.
class ScriptElse : public Command<ScriptCode::Else> {
public:
    // Reads the result that the earlier block left at this level: a test that passed makes this
    // command fail.
    int HandleScript() override { return test_res[test_index] ? kFailed : kDone; }
};

class ScriptSectionEnd : public Command<ScriptCode::SectionEnd> {
public:
    int HandleScript() override {
        ScriptHandler* runner = ScriptHandler::running();
        // Sets the list that is already current once more. Without EDITION_SECTION_MODE or a
        // running handler the command passes with no effect.
        if (runner && modConst->EDITION_SECTION_MODE) runner->SetScriptList(runner->listIndex);
        return kDone;
    }
};

class ScriptSkipUncondition : public Command<ScriptCode::SkipUncondition, params::SkipUncondition> {
public:
    int HandleScript() override {
        // With no handler running there is nothing to skip in, and the command still counts as
        // done.
        if (ScriptHandler* runner = ScriptHandler::running()) runner->SkipScript(target);
        return kDone;
    }
};

}  // namespace

int ScriptDelaySet::HandleScript() {
    // Stands before the tick test, so skipping a scene also ends a pause that is under way.
    if (history->getSceneSkipping()) return kDone;
    if (tick == 0) {
        const int speed = history->setting(Setting::ShowSpeed);
        // Whole-number division: a delay of 9 lasts 1 tick at Fast and 4 at Medium, and one below
        // 5 comes to 0 at Fast. It is worked out on tick 0, so a later change of speed does not
        // alter a running pause.
        duration = delay / (speed == Speed::Fast ? 5 : speed == Speed::Medium ? 2 : 1);
    }
    return keepWaiting();
}

void addFlowCommands(CommandRegistry& registry) {
    // Commands of this file are added here, and the three calls below add those of the other flow
    // groups.
    registry.add<ScriptChildInfo, ScriptElse, ScriptSectionEnd, ScriptSkipUncondition, ScriptDelaySet>();
    addTestCommands(registry);
    addQuestionCommands(registry);
    addSceneFlowCommands(registry);
}
