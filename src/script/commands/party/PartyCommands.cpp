// The purse and the army's members.
#include "script/commands/party/PartyCommands.h"

#include <algorithm>
#include <cstdlib>

#include "script/Command.h"
#include "script/CommandRegistry.h"
#include "script/Operands.h"
#include "script/format/PartyParams.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace {

using namespace script;

// Any other subject makes the test false and leaves money, scene and gauge unchanged.
enum Subject { kMoney, kScene, kGauge };

class ScriptMoneyTest : public Command<ScriptCode::MoneyTest, params::MoneyTest> {
public:
    int HandleScript() override {
        switch (subject) {
            case kMoney: return conclude(compare(comparison, history->GetMoney(), value));
            case kScene: return conclude(compare(comparison, history->game_scene, value));
            case kGauge: return conclude(compare(comparison, history->gauge, value));
            default: return conclude(false);
        }
    }
};

// The value changes in full on the first run. Later runs only wait out the duration chosen there,
// so a repeated call does not apply the amount twice.
class ScriptMoneyChange : public Command<ScriptCode::MoneyChange, params::MoneyChange> {
public:
    int HandleScript() override {
        if (tick == 0) {
            duration = 0;
            if (subject == kMoney) changeMoney();
            if (subject == kScene) history->game_scene = changed(history->game_scene);
            if (subject == kGauge) changeGauge();
            // This replaces whatever wait the gauge asked for, so with no background a 45-tick
            // wait shrinks to 1.
            if (history->bg_id == -1) duration = 1;
        }
        return keepWaiting();
    }

private:
    static constexpr int kFullGauge = 100, kTicksPerPoint = 3;

    int changed(int before) const {
        switch (operation) {
            case kSet: return amount;
            case kAdd: return before + amount;
            // Subtracting stops at zero: 30 less 50 gives 0, not -20.
            case kSubtract: return std::max(before - amount, 0);
            default: return before;
        }
    }

    void changeMoney() const {
        const int before = history->GetMoney();
        if (operation == kSet)
            history->SetMoney(amount);
        else
            history->SetMoney(-1, changed(before) - before);
    }

    /// The script waits while the gauge is seen to move.
    void changeGauge() {
        // Without this return an unknown operation would leave the gauge alone but still set a
        // wait from the amount.
        if (operation < kSet || operation > kSubtract) return;
        int& gauge = history->gauge;
        // Worked out before the gauge is written, because setting needs the old value: from 40 to
        // 55 is 15 points, so 45 ticks.
        duration = kTicksPerPoint * std::abs(operation == kSet ? gauge - amount : amount);
        // Only adding is capped: 90 plus 20 gives 100.
        gauge = operation == kAdd ? std::min(changed(gauge), kFullGauge) : changed(gauge);
    }
};

class ScriptTestArmyCome : public Command<ScriptCode::TestArmyCome, params::TestArmyCome> {
public:
    // A nonzero operand asks whether the general is in the army, zero whether he is absent.
    int HandleScript() override { return conclude(history->army.contains(general) == (wanted != 0)); }
};

// In story scenes History's own army calls do the work. In battle the general also has to pass
// from one side list to another, which move and join handle.
class ScriptArmyChange : public Command<ScriptCode::ArmyChange, params::ArmyChange> {
public:
    int HandleRScript(RedeScreen*) override {
        HistoryActor* actor = script::general(general);
        if (!actor) return kDone;
        const int id = actor->actorId;
        if (mode == kJoin) {
            history->ArmyCome(id, extra, false);
        } else if (mode != kAlly) {
            history->ArmyLeave(id, extra != 1);
            actor->forceSave = 1;
        } else if (extra == std::min(history->GetMaxActorLevel(), kHighestLevel) + 1) {
            // One level above the highest reachable is the marker for this case: 51 when the limit
            // is 50, and never more than 100.
            history->ArmyComeReturnToLeave(id);
        } else {
            history->ArmyCome(id, 0, true);
        }
        return kDone;
    }

    int HandleScript() override {
        HistoryActor* actor = script::general(general);
        if (!actor) return kDone;
        if (mode == kJoin) join(*actor);
        // Joining is complete by now, so only the two modes that need a target side go on.
        if (mode != kAlly && mode != kDefect) return kDone;

        const Side to = mode == kAlly ? Side::Friend : Side::Enemy;
        // Only a general who really left the player's own side loses his army place. Otherwise the
        // remaining side is tried: an ally may come from the enemy, a defector from the friends.
        if (move(*actor, Side::Own, to))
            history->army.remove(actor->actorId);
        else
            move(*actor, mode == kAlly ? Side::Enemy : Side::Friend, to);
        if (mode == kAlly) history->LoadBattleActorImage(actor->actorId);
        actor->forceSave = 1;
        return kDone;
    }

private:
    enum Mode { kJoin = 0, kAlly = 1, kDefect = 255 };
    static constexpr int kHighestLevel = 99;

    static bool move(HistoryActor& actor, Side from, Side to) {
        // False for a fallen general or one not on this side, which lets callers try one side
        // after another.
        if (actor.GetCurHp() <= 0 || !history->sideList(from).contains(&actor)) return false;
        // The add comes first, so if it fails the general stays on his old side instead of
        // vanishing from both.
        return history->sideList(to).add(&actor) && history->sideList(from).remove(&actor);
    }

    static void join(HistoryActor& actor) {
        const bool member = history->army.contains(actor.actorId);
        // Checked before any move, so a newcomer without a free place does not end up on the
        // player's side. Members need no new place and may still return.
        if (!member && history->army.full()) return;
        const bool moved = move(actor, Side::Friend, Side::Own) || move(actor, Side::Enemy, Side::Own);
        if (!moved || member) return;
        history->army.add(actor.actorId);
        history->LoadBattleActorImage(actor.actorId);
    }
};

}  // namespace

void addPartyCommands(CommandRegistry& registry) {
    registry.add<ScriptMoneyTest, ScriptMoneyChange, ScriptTestArmyCome, ScriptArmyChange>();
    addItemCommands(registry);
    addGeneralCommands(registry);
}
