// Short lists for special effects that act outside an action.
#include "data/ChessData.h"
#include "script/commands/battle/ScriptBattleActorAction.h"
#include "script/lists/ListWriter.h"
#include "state/HistoryActor.h"

using namespace lists;

// Group 0 only decides whether there is a list at all; the states go to group 1. With group 0
// missing or empty, the method leaves before begin() and the runner keeps its current list.
void ScriptHandler::GenerateScriptListAction(int actorId, const std::string& text, int actionState,
                                             const std::map<int, std::vector<HistoryActor*>>& groups, int stateFlags) {
    const auto touched = groups.find(0), afflicted = groups.find(1);
    if (touched == groups.end() || touched->second.empty()) return;

    ListWriter out(*this);
    out.begin();
    if (!text.empty()) out.notice(text);
    if (actionState != 0) append<ScriptBattleActorAction>(actorId, actionState, 0, 10, 0.0f);
    if (stateFlags != 0 && afflicted != groups.end()) {
        // Null entries and generals immune to Paralysis are passed over.
        for (const HistoryActor* general : afflicted->second)
            if (general && !general->getIsImmunitied(StateCode::Paralysis)) out.inflict(*general, stateFlags);
    }
    rewind();
}

// Unlike the version with groups, this one tests neither for null nor for immunity, so the caller
// must pass valid generals.
void ScriptHandler::GenerateScriptListAction(const std::vector<HistoryActor*>& generals, int stateFlags) {
    if (generals.empty()) return;
    ListWriter out(*this);
    out.begin();
    for (const HistoryActor* general : generals) out.inflict(*general, stateFlags);
    rewind();
}

void ScriptHandler::GenerateScriptListDamage(int seid, const std::map<HistoryActor*, int64_t>& losses) {
    ListWriter out(*this);
    out.begin();
    if (seid > 0) out.notice(qvData->dicSeid.rowOrEmpty(seid).sename);
    for (const auto& [general, loss] : losses) {
        out.pose(*general, ViewState::Hit, 0, 10);
        // The map holds losses as positive numbers and the writer expects them negative: a loss of
        // 30 is passed as -30.
        out.changePoints(*general, -loss);
    }
    rewind();
}
