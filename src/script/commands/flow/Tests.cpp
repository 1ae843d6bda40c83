// The tests on variables, chance, items and skills.
#include <algorithm>

#include "data/ChessData.h"
#include "platform/engine/system/Random.h"
#include "script/Command.h"
#include "script/CommandRegistry.h"
#include "script/Operands.h"
#include "script/ScriptHandler.h"
#include "script/commands/flow/FlowCommands.h"
#include "script/format/FlowParams.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace {

using namespace script;

/// Every flag of the list is read, which stores the missing ones.
bool allAre(bool wanted, int mode, const std::vector<int16_t>& flags) {
    bool all = true;
    // `&=` does not stop at the first mismatch as `&&` would, and that is what makes the loop read
    // the whole list. An empty list passes.
    for (const int flag : flags) all &= history->boolVar(indexValue(mode, flag)) == wanted;
    return all;
}

/// A flag test is what triggers a section.
bool testFlags(int onMode, const std::vector<int16_t>& on, int offMode, const std::vector<int16_t>& off) {
    // The lists are joined by `&&`, so when the first fails the second is not read and its missing
    // flags are not stored.
    const bool passed = allAre(true, onMode, on) && allAre(false, offMode, off);
    // Written on failure too, so the last flag test decides. The other tests in this file leave it
    // alone.
    if (ScriptHandler* runner = ScriptHandler::running()) runner->sectionFired = passed;
    return passed;
}

class ScriptTestValue : public Command<ScriptCode::TestValue, params::TestValue> {
public:
    int HandleScript() override { return conclude(testFlags(kImmediate, onFlags, kImmediate, offFlags)); }
};

// Each list has its own kind, which says how its entries become flag numbers. The older command
// above takes them as they stand.
class ScriptTestValueNew : public Command<ScriptCode::TestValueNew, params::TestValueNew> {
public:
    int HandleScript() override { return conclude(testFlags(onKind, onFlags, offKind, offFlags)); }
};

/// The left side of a comparison does not read through pointer slots.
int firstOperand(int kind, int number) {
    // For kThroughSlot the number is itself the value: 12 compares as 12. Other kinds are read as
    // usual.
    return kind == kThroughSlot ? number : operandValue(kind, number);
}

class ScriptTestValuePlus : public Command<ScriptCode::TestValuePlus, params::TestValuePlus> {
public:
    int HandleScript() override {
        return conclude(related(op, firstOperand(kind1, value1), operandValue(kind2, value2)));
    }
};

class ScriptTestValuePlusNew : public Command<ScriptCode::TestValuePlusNew, params::TestValuePlusNew> {
public:
    int HandleScript() override {
        // Works in two steps: `value1` is read under `indexKind1`, and the result is then the
        // number that `kind1` reads. The right side does the same, but goes through `operandValue`
        // both times and so keeps pointer slots.
        const int first = firstOperand(kind1, operandValue(indexKind1, value1));
        return conclude(related(op, first, operandValue(kind2, operandValue(indexKind2, value2))));
    }
};

class ScriptTestProbality : public Command<ScriptCode::TestProbality, params::TestProbality> {
public:
    // Draws run from 0 to 99, so 30 passes on 0 to 29, 0 never passes and 100 passes on each draw.
    int HandleScript() override { return conclude(engine::Random::below(100) < percent); }
};

class ScriptItemCalcCheck : public Command<ScriptCode::ItemCalcCheck, params::ItemCalcCheck> {
public:
    int HandleScript() override { return conclude(compare(op, count(), indexValue(kind, value))); }

private:
    // The script stores these as 0, 1 and 2, so their order must not change.
    enum CountKind { kGear, kConsumable, kAccountGoods };

    int64_t count() const {
        // The script counts items from 1 and goods from 0: an `itemId` of 5 looks for good 4.
        const auto isWanted = [&](const auto& good) { return good->GetGoodID() == itemId - 1; };
        switch (countKind) {
            case kGear: return std::ranges::count_if(history->goods, isWanted);
            case kConsumable: return history->getConsumeGoodNum(itemId - 1);
            // This table is indexed by `itemId` itself, without the step down by one.
            case kAccountGoods: return qvData->specialItemCounts[itemId];
            // An unknown kind counts as 0 and the comparison still runs, so a test for fewer than
            // 1 passes.
            default: return 0;
        }
    }
};

class ScriptSkillCalcCheck : public Command<ScriptCode::SkillCalcCheck, params::SkillCalcCheck> {
public:
    int HandleScript() override {
        const int id = indexValue(kind, value);
        HistoryActor* actor = history->actor(general);
        // A general who cannot be found fails the test even when it asks that he lacks the skill.
        if (!actor) return conclude(false);
        // A value other than 1 turns the question round, and the test then passes when the skill
        // or effect is absent.
        const bool expected = mustHave == 1;
        switch (checkKind) {
            case kSkill: return conclude(actor->checkSkillIsExist(id) == expected);
            case kEffect: return conclude(actor->checkSeidIsExist(id) == expected);
            case kEffectType: return conclude(actor->checkSeidTypeIsExist(id) == expected);
            // An unknown kind fails whichever way the question was put.
            default: return conclude(false);
        }
    }

private:
    enum CheckKind { kSkill, kEffect, kEffectType };
};

}  // namespace

void addTestCommands(CommandRegistry& registry) {
    registry.add<ScriptTestValue, ScriptTestValueNew, ScriptTestValuePlus, ScriptTestValuePlusNew, ScriptTestProbality,
                 ScriptItemCalcCheck, ScriptSkillCalcCheck>();
}
