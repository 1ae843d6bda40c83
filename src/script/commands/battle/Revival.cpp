// Bringing fallen generals back, and placing one general beside another.
#include "battle/BattleActor.h"
#include "battle/BattleControler.h"
#include "data/ModConst.h"
#include "scenes/RedeScreen.h"
#include "script/CommandRegistry.h"
#include "script/commands/battle/BattleCommands.h"
#include "script/commands/battle/ScriptBattleActorRelive.h"
#include "script/commands/battle/Units.h"

namespace {

using namespace script;

// Returns fallen generals to the battle and can also walk one general to a cell beside another.
// Most commands only work out who, where and at what level, and leave the rest to revive(), which
// refuses anyone not down. ScriptRelaReviveOrMove has its own revival with different rules, and
// walks in battles as well as in story scenes. All of them rely on the shared history for the
// generals and for the variables that change the rules.
bool keepsMp() {
    return history->var(Var::ReviveKeepsMp) != 0;
}

/// False for nobody, and for a general who is still on the field.
bool revive(HistoryActor* actor, int x, int y, int16_t facing, int level) {
    if (!actor || !isDown(*actor)) return false;
    history->CenterActor(actor);
    actor->actionPose = ViewState::Standing;
    history->updateGoodEffect();
    settle(*actor, x, y);
    actor->direction = facing;
    // A level of 0 means that the general keeps its own. The abilities are rebuilt here because
    // they depend on the level.
    if (modConst->EDITION_VARIANT_RULES && level > 0) {
        actor->SetActorLv(level);
        actor->InitAbility(false);
    }
    actor->InitAbilityForRevive();
    // Carried across recoverState, so that a general who had already acted this turn does not gain
    // another action by being revived.
    const int8_t acted = actor->turn.actionFinished;
    actor->recoverState(keepsMp());
    actor->turn.actionFinished = acted;
    history->CheckPosActor(actor);
    return true;
}

class ScriptBattleActorReliveNew : public Command<ScriptCode::BattleActorReliveNew, params::BattleActorReliveNew> {
public:
    int HandleScript() override {
        revive(selected(selectMode, actorId, listIndex), indexValue(columnKind, column), indexValue(rowKind, row),
               direction, level);
        return kDone;
    }
};

class ScriptBattleActorReliveArea : public Command<ScriptCode::BattleActorReliveArea, params::BattleActorReliveArea> {
public:
    int HandleScript() override {
        if (selectMode >= kByArea)
            reviveRange();
        else
            revive(selected(selectMode, actorId, listIndex), left, top, direction, 0);
        return kDone;
    }

private:
    // Fills the area row by row, one cell for each general revived. With columns 2 to 4 and rows 5
    // to 6, the first three stand on row 5, the fourth on (2, 6), and after the sixth on (4, 6)
    // the rest stay down.
    void reviveRange() const {
        int x = left, y = top;
        for (int id = actorId; id <= lastActorId; ++id) {
            // Generals who are missing or still on the field use up no cell, so the formation has
            // no holes from them.
            if (!revive(history->actor(id), x, y, direction, 0)) continue;
            if (x == right && y == bottom) return;
            if (++x <= right) continue;
            x = left;
            ++y;
        }
    }
};

/// Walks a general to a cell that is given relative to another general, or revives it there.
class ScriptRelaReviveOrMove : public Command<ScriptCode::RelaReviveOrMove, params::RelaReviveOrMove> {
public:
    int HandleScript() override {
        // Here revive is the operand, which hides the function of the same name inside this class.
        if (revive != 0) {
            ActorRevive();
            return kDone;
        }
        if (tick == 0) {
            HistoryActor* actor = selected(selectMode, actorId, listIndex);
            const HistoryActor* reference = general(refActorId);
            // A general sought by place may be absent, and the command then goes on with no walk
            // and a wait of 0.
            if (!reference || (!actor && selectMode < kByPlace)) return kDone;
            foldOffsets();
            duration = actor ? walk(*actor, *reference) : 0;
            history->updateGoodEffect();
        }
        return keepWaiting();
    }

    // The form used in story scenes. Offsets are taken as they stand, without folding, and the
    // screen does the walking from the target stored in the general.
    int HandleRScript(RedeScreen* screen) override {
        HistoryActor* actor = selected(selectMode, actorId, listIndex);
        const HistoryActor* reference = general(refActorId);
        if (tick++ != 0 || !actor || !reference || !screen) return kDone;
        actor->aiTargetX = static_cast<uint16_t>(reference->x + offsetColumn);
        actor->aiTargetY = static_cast<uint16_t>(reference->y + offsetRow);
        faceTowards(*actor, actor->aiTargetX, actor->aiTargetY);
        // A standing pose is replaced by the first step, while a general in another pose keeps it.
        if (actor->actionPose == 0) actor->actionPose = kFirstStepFrame;
        screen->movingActors.push_back(actor);
        screen->state = RedeScreen::State::Walking;
        // The facing operand travels in aiMode here, so the value is a direction and not a battle
        // order.
        actor->aiMode = direction;
        return kBusy;
    }

private:
    static constexpr int kFirstStepFrame = 1;

    /// In a battle, offsets from 40 on count backwards.
    void foldOffsets() {
        constexpr int kFold = 40;
        // An offset of 43 becomes -3 and 40 becomes 0. Folded values lie below 40, so folding them
        // again changes nothing.
        for (int32_t* offset : {&offsetColumn, &offsetRow})
            if (*offset >= kFold) *offset = kFold - *offset;
    }

    /// Gives the ticks that the walk takes.
    int walk(HistoryActor& actor, const HistoryActor& reference) const {
        auto x = static_cast<uint16_t>(reference.x + offsetColumn), y = static_cast<uint16_t>(reference.y + offsetRow);
        BattleActor* unit = BattleControler::getBattleActor(actor.actorId);
        // Nobody walks without a unit on the map, while hidden, or when already on the cell, and
        // then there is nothing to wait for.
        if (!unit || isHidden(actor) || (actor.x == x && actor.y == y)) return 0;
        history->FindNearestBlackPos(&actor, x, y);
        // The final facing and the path are static, shared by all units, so they have to be in
        // place before setState starts the walk. A path that is already prepared is kept.
        BattleActor::move_end_direction = direction;
        if (BattleActor::moveList.empty()) unit->GenerateDefaultMove(x, y);
        return unit->setState(ViewState::Walking);
    }

    /// A revival reads a general from a variable only when the script has asked for that, and never from variable 0.
    static HistoryActor* pinDown(int16_t& reference) {
        // Only numbers below -2 are looked up. The operand itself is overwritten with the result,
        // so later uses see the general and not the variable.
        if (reference < -2 && history->var(Var::IndirectGeneralOperand) == 1 &&
            generalId(reference) != varNumber(Var::NoGeneral))
            reference = generalId(reference);
        return history->actor(reference);
    }

    /// Unlike the other revivals, this one cures nothing.
    void ActorRevive() {
        // By place, only the player's own list is searched.
        HistoryActor* actor = selectMode >= kByPlace ? history->battle_own.get(listIndex) : pinDown(actorId);
        if (!actor || !isDown(*actor)) return;
        history->CenterActor(actor);
        actor->actionPose = ViewState::Standing;
        foldOffsets();
        const HistoryActor* reference = pinDown(refActorId);
        if (!reference) return;
        settle(*actor, reference->x + offsetColumn, reference->y + offsetRow);
        actor->battleState = Presence::OnField;
        actor->counters.deathShown = 0;
        actor->direction = direction;
        // Under either edition rule the abilities are not rebuilt, and only the step for revivals
        // below is applied.
        if (!modConst->EDITION_VARIANT_RULES && !modConst->EDITION_KEEP_ABILITIES) actor->InitAbility(keepsMp());
        actor->InitAbilityForRevive();
        history->CheckPosActor(actor);
    }
};

}  // namespace

// Level 0 leaves the general's level as it is.
ScriptBattleActorRelive::ScriptBattleActorRelive(int general, int atColumn, int atRow)
    : ScriptBattleActorRelive(general, 0, atColumn, atRow) {}

ScriptBattleActorRelive::ScriptBattleActorRelive(int general, int newLevel, int atColumn, int atRow) {
    // Marks the call as coming from an action, not from a scene, which HandleScript checks during
    // a replay.
    selectMode = kByAction;
    actorId = static_cast<int16_t>(general);
    level = newLevel;
    column = atColumn;
    row = atRow;
}

int ScriptBattleActorRelive::HandleScript() {
    if (selectMode == kByAction && replayIsPlaying()) {
        // This must come first, as the test below and the choice between the two ways both depend
        // on summoner.
        recallSummoner();
        // The action took a called general off the field first, which left no record.
        if (HistoryActor* called = history->actor(actorId); called && !summoner)
            called->battleState = Presence::OffField;
    }
    // With a summoner the general joins through AddTowerActor, and the operands for cell and level
    // are not passed on.
    if (summoner)
        AddTowerActor();
    else
        revive(selected(selectMode, actorId, listIndex), column, row, direction, level);
    return kDone;
}

void addRevivalCommands(CommandRegistry& registry) {
    registry.add<ScriptBattleActorRelive, ScriptBattleActorReliveNew, ScriptBattleActorReliveArea,
                 ScriptRelaReviveOrMove>();
}
