/*
 * Tracks how deep script blocks nest and the latest test outcome at each depth, in static state
 * shared by all scripts. A block begin steps up; a block end or a failed test steps down.
 */
#include "script/Script.h"

#include <algorithm>

#include "app/Chess.h"
#include "core/DMemoryWriter.h"
#include "state/History.h"

namespace {

void enterLevel() {
    // A skipped else leaves its level open for good, so a long game creeps up the stack. Nothing returns to the
    // lower half by then.
    constexpr int kHalf = Script::kTestLevels / 2;
    // At index 9999, entries 5000 to 9999 move to 0 to 4999 and the index ends at 5000, so the
    // newest outcomes keep their order.
    if (Script::test_index + 1 >= Script::kTestLevels) {
        std::copy_n(Script::test_res.begin() + kHalf, kHalf, Script::test_res.begin());
        Script::test_index -= kHalf;
    }
    ++Script::test_index;
}

// The floor at 0 absorbs an end with no level open, as when FlatBlocks is 1 and begins open none.
void leaveLevel() {
    if (Script::test_index > 0) --Script::test_index;
}

}  // namespace

Script::Script(ScriptCode commandCode) : code(commandCode), chess(Chess::getInstance()) {}

int Script::HandleScript() {
    if (code == ScriptCode::BlockBegin && history->var(Var::FlatBlocks) != 1) enterLevel();
    if (code == ScriptCode::BlockEnd) leaveLevel();
    return kDone;
}

int Script::HandleRScript(RedeScreen*) {
    return HandleScript();
}

bool Script::initPara(DMemoryReader&) {
    return true;
}

void Script::saveScript(DMemoryWriter* writer) {
    writer->writeShort(static_cast<int16_t>(code));
}

bool Script::setScript(DMemoryReader*) {
    return true;
}

// Not a plain getter: reading a false outcome twice leaves two levels.
bool Script::get_test_result() {
    if (test_res[test_index]) return true;
    leaveLevel();
    return false;
}

int Script::conclude(bool outcome) {
    test_res[test_index] = outcome;
    return get_test_result() ? kDone : kFailed;
}
