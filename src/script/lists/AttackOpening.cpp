// A normal attack as it is seen: the turn, the swing, and how each target takes it.
#include "battle/ai/ActionGain.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "platform/engine/system/Random.h"
#include "script/commands/battle/ScriptBattleActorAction.h"
#include "script/commands/story/ScriptActorTalk2.h"
#include "script/lists/ListWriter.h"
#include "state/HistoryActor.h"

using namespace lists;

namespace {

constexpr int kMissSound = 30, kDeadlyMissSound = 31, kHitSound = 35, kDeadlyHitSound = 36;
constexpr int kShortPause = 5, kLongPause = 25, kMoneyPause = 20;

/// Half of the time there is none.
std::string battleCry(const HistoryActor& actor) {
    // Half of the calls end here. The rest split evenly between the hero's own line and a shared
    // one, a quarter each; a hero without an own line gets a shared one in the whole second half.
    if (roll() >= 50) return {};
    const std::string& own = qvData->dicHero[actor.actorId].kill;
    if (roll() < 50 && !own.empty() && own != "null") return own;
    // The shared lines of a hero's group need at least one entry, because one is picked by index.
    const auto& lines = qvData->killTxt[qvData->heroKillId[actor.actorId]];
    return lines[engine::Random::below(static_cast<int>(lines.size()))];
}

void swing(ListWriter out, const HistoryActor& actor, const HistoryActor& target, bool deadly) {
    out.turn(actor, target);
    if (deadly) {
        // The cry is drawn once and kept, so the text that was tested is also the text that is
        // spoken.
        if (std::string cry = battleCry(actor); !cry.empty())
            out.runner.append<ScriptActorTalk2>(actor.actorId, std::move(cry));
    }
    out.pose(actor, deadly ? ViewState::DeadlyWindUp : ViewState::WindUp);
    out.pose(actor, ViewState::SilentSwing, 0, 4);
}

// Shows a change of 0 for both points. The miss count goes up while the list is built, not when it
// runs, and just for own units when the setting is on.
void dodge(ListWriter out, HistoryActor& target, const HistoryActor& actor) {
    out.turn(target, actor);
    out.poseWithNumbers(target, ViewState::Dodging, kShortPause, 0, 0);
    if (target.side == Side::Own && modConst->MISS_PERCENT != 0) ++target.missCount;
}

// Only shows the blow: the points themselves are taken by the commands that writeHits appends
// later.
void takeHit(ListWriter out, const ActionGain& gain, const ActionSingleGain& hit, const HistoryActor& actor) {
    const HistoryActor& target = *hit.general;
    // HP is still that from before the action, so 30 HP and a change of -30 give 0, which is fatal
    // and earns the long pause.
    const bool fatal = target.GetCurHp() + hit.hpChange < 1;
    const int pause = fatal || gain.critical || hit.doubleShown ? kLongPause : kShortPause;
    const auto flinch = [&](int mpChange, int bigDigits, int showCurHp) {
        out.runner.append<ScriptBattleActorAction>(target.actorId, ViewState::Hit, 0, pause, hit.hpChange, mpChange,
                                                   bigDigits, 0.0f, showCurHp);
    };
    out.sound(gain.critical ? kDeadlyHitSound : kHitSound);
    flinch(hit.mpChange, hit.criticalHit, 0);
    // The second flinch repeats the HP number but passes 0 for MP, so the MP change is not shown
    // twice.
    if (hit.doubleShown) flinch(0, 0, 1);

    const bool robs = actor.effects.seid117Value != 0;
    // A loss floats over the target, a gain over the robber. With effect 117 the loss is shown for
    // an enemy robber and the gain for an own one; effect 184 on the target shows the loss whoever
    // strikes.
    if (gain.moneyChange < 0 && (target.effects.seid184Value != 0 || (robs && actor.side == Side::Enemy)))
        out.showMoney(target, kMoneyPause, gain.moneyChange);
    if (gain.moneyChange > 0 && robs && actor.side == Side::Own) out.showMoney(actor, kMoneyPause, gain.moneyChange);
}

}  // namespace

void ScriptHandler::GenerateScriptAttack(ActionGain* gain, HistoryActor* actor) {
    ListWriter out(*this);
    for (const ActionSingleGain& hit : gain->gains) {
        HistoryActor& target = *hit.general;
        const bool first = &hit == gain->firstGain();
        // The first hit has the weapon's sound in any case; later hits have it only while the
        // terrain sound setting is off.
        const auto weaponSound = [&] {
            if (first || !modConst->EDITION_TERRAIN_SOUNDS) out.sound(qvData->dicJob[actor->jobId].soundAtk);
        };
        if (first) swing(out, *actor, target, gain->critical);

        // A target already at 0 HP before the action neither dodges nor flinches. This test has to
        // come before the hit chance, or such a unit could be shown dodging.
        if (target.GetCurHp() == 0) {
            weaponSound();
            out.wait(kShortPause);
        } else if (hit.hitChance == 0) {
            if (modConst->NEW_PLAY_SOUNDS == 1)
                weaponSound();
            else
                out.sound(gain->critical ? kDeadlyMissSound : kMissSound);
            dodge(out, target, *actor);
        } else {
            weaponSound();
            takeHit(out, *gain, hit, *actor);
            // A miss leaves the flag set, so the next hit that lands still looks deadly. The
            // stages after this loop read the cleared value as well.
            gain->critical = 0;  // only the first hit is shown as deadly
        }
    }
    // Items that the hurt use are written last, so their healing runs after the loss that called
    // for it.
    GenerateScriptState(gain, actor);
    GenerateScriptUseGood(gain);
}
