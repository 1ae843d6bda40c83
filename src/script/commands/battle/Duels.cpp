// A duel. Its screen runs the script between its steps, so each command waits as long as its step lasts.
#include "app/Chess.h"
#include "battle/BattleReplay.h"
#include "scenes/PKScreen.h"
#include "scenes/duel/PKManualScreen.h"
#include "script/Command.h"
#include "script/CommandRegistry.h"
#include "script/Operands.h"
#include "script/commands/battle/BattleCommands.h"
#include "script/format/BattleParams.h"
#include "state/History.h"

namespace {

// Opens a duel between two generals and then plays it step by step. ScriptPKStart puts either the
// self-running or the player-controlled duel screen on top. The later commands look that screen up
// again through DuelStep, so they have a visible effect only while a PKScreen can be found. A
// command acts on its first call and reports done on its second, which hands control back to the
// duel between steps. When either general is missing no duel is opened, yet the command still
// takes its one busy call.
class ScriptPKStart : public Command<ScriptCode::PKStart, params::PKStart> {
public:
    int HandleScript() override {
        if (tick++ != 0) return kDone;
        const int first = script::generalId(firstId), second = script::generalId(secondId);
        if (!history->actor(first) || !history->actor(second)) return kBusy;
        if (history->var(Var::InteractiveDuel) != 1) {
            Chess::getInstance()->appendScreen(std::make_unique<PKScreen>(first, second));
            return kBusy;
        }
        // What the player does in the duel is not recorded, so the battle can no longer be replayed.
        using enum BattleReplay::Mode;
        // A replay that is requested or already playing keeps its mode, and any other mode, such
        // as recording, ends here.
        if (replay.mode != Requested && replay.mode != Playing) replay.mode = Off;
        Chess::getInstance()->appendScreen(std::make_unique<PKManualScreen>(first, second));
        return kBusy;
    }
};

// Holds the calling pattern that the duel steps share, so a subclass supplies only stage(). The
// members of Command depend on the template parameters, which is why tick needs this-> and the
// constants need Script:: to be found.
template <ScriptCode Code, class Params = params::None>
class DuelStep : public Command<Code, Params> {
public:
    int HandleScript() final {
        if (this->tick++ != 0) return Script::kDone;
        // Without a duel screen the step is skipped, but the command still answers busy once, so
        // the script keeps the same rhythm.
        if (PKScreen* duel = PKScreen::find()) stage(*duel);
        return Script::kBusy;
    }

private:
    virtual void stage(PKScreen& duel) = 0;
};

class ScriptPKEnd : public DuelStep<ScriptCode::PKEnd> {
    void stage(PKScreen& duel) override { duel.PKEnd(); }
};

class ScriptPKActorAppear : public DuelStep<ScriptCode::PKActorAppear, params::PKActorAppear> {
    void stage(PKScreen& duel) override { duel.PKActorAppear(fighter, pkState, line); }
};

class ScriptPKShowKO : public DuelStep<ScriptCode::PKShowKO> {
    void stage(PKScreen& duel) override { duel.PKShowKO(); }
};

class ScriptPKActorDie : public DuelStep<ScriptCode::PKActorDie, params::PKActorDie> {
    void stage(PKScreen& duel) override { duel.PKActorDie(fighter); }
};

class ScriptPKActorTalk : public DuelStep<ScriptCode::PKActorTalk, params::PKActorTalk> {
    void stage(PKScreen& duel) override { duel.PKActorTalk(fighter, line, talkExtra); }
};

class ScriptPKActorAction : public DuelStep<ScriptCode::PKActorAction, params::PKActorAction> {
    void stage(PKScreen& duel) override { duel.PKActorAction(fighter, pkState); }
};

// Both attack commands read the same operand layout and differ only in the screen method they
// call.
class ScriptPKActorAttack1 : public DuelStep<ScriptCode::PKActorAttack1, params::PKActorAttack> {
    void stage(PKScreen& duel) override { duel.PKActorAttack1(fighter, hitKind, special); }
};

class ScriptPKActorAttack2 : public DuelStep<ScriptCode::PKActorAttack2, params::PKActorAttack> {
    void stage(PKScreen& duel) override { duel.PKActorAttack2(fighter, hitKind, special); }
};

}  // namespace

void addDuelCommands(CommandRegistry& registry) {
    registry.add<ScriptPKStart, ScriptPKEnd, ScriptPKActorAppear, ScriptPKShowKO, ScriptPKActorDie, ScriptPKActorTalk,
                 ScriptPKActorAction, ScriptPKActorAttack1, ScriptPKActorAttack2>();
}
