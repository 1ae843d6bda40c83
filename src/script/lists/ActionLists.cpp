// The list of one action: its opening, the outcome, then the items that the hurt use by themselves.
#include "battle/ai/BattleAI.h"
#include "battle/replay/ChangedPoints.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/codes/ItemKind.h"
#include "script/lists/ListWriter.h"
#include "state/History.h"
#include "state/HistoryActor.h"

using namespace lists;

namespace {

// A target heals itself only when the hit took hit points and left at least 1, so a unit that
// falls uses nothing.
void useItemWhenHurt(ListWriter out, const ActionSingleGain& hit) {
    HistoryActor& general = *hit.general;
    // The commands of the hit have not run yet, so the current HP is still that from before it:
    // 120 HP and a change of -50 leave 70.
    const int64_t hpLeft = general.GetCurHp() + hit.hpChange;
    if (hit.hpChange >= 0 || hpLeft < 1) return;

    const ActorEffects& effects = general.effects;
    const bool always = effects.seid390Value != 0, endless = !always && effects.seid45Value != 0;
    // The effect values hold an item id plus one. Effect 390 goes before 45, and 45 before 274;
    // with all three at 0 the lookup is for -1.
    const int itemId = (always ? effects.seid390Value : endless ? effects.seid45Value : effects.seid274Value) - 1;
    const GoodAttr* item = qvData->dicItem.find(itemId);
    if (!item) return;

    const auto restored = [&](int kind, int64_t missing) -> int64_t {
        return item->ueid != kind ? 0 : item->restoredOf(missing);
    };
    const int64_t hp = restored(ItemKind::RestoreHp, general.getTotalHP() - general.GetCurHp());
    const auto mp = static_cast<int>(restored(ItemKind::RestoreMp, general.getTotalMP() - general.GetCurMp()));
    // Except under effect 390, an item that would fill the total is kept: with 150 left of 200,
    // one that restores 40 is used and one that restores 50 is not. MP follows this limit in every
    // case.
    const bool needsHp = hp != 0 && (always || hpLeft + hp < general.getTotalHP());
    const bool needsMp = mp != 0 && general.GetCurMp() + hit.mpChange + mp < general.getTotalMP();
    if (!needsHp && !needsMp) return;

    // Effect 45 spends no stock, nor do units of other sides. The stock is tested before anything
    // is written, so having none leaves the list as it was.
    if (!endless && general.side == Side::Own) {
        if (history->getConsumeGoodNum(itemId) < 1) return;
        history->setConsumeGoodNum(itemId, -1, 0);
    }
    out.useItem(general, itemId);
    out.changePoints(general, hp, mp);
}

}  // namespace

void ScriptHandler::GenerateScriptListFromAI(BattleAI& ai) {
    ListWriter(*this).begin();
    ActionGain* gain = ai.curGain.get();
    if (!gain || !ai.actor) return;

    // Has to exist before the builders run and be recorded after them, since they change levels
    // and items at once, ahead of the list's commands.
    const ChangedPoints atOnce;
    if (gain->item)
        GenerateScriptGood(gain, ai.actor);
    else if (gain->skill)
        GenerateScriptSkill(gain, ai.actor);
    else
        GenerateScriptAttack(gain, ai.actor);
    for (ActionSingleGain& hit : gain->gains) ai.handleSingleContinuousAttackTime(&hit);
    atOnce.record();
    rewind();
}

void ScriptHandler::GenerateScriptGood(ActionGain* gain, HistoryActor* actor) {
    const ActionSingleGain* use = gain->firstGain();
    // Leaves before the stock is touched, so an item without a target is not spent.
    if (!use) return;
    const int itemId = gain->item->good_id;
    setItemIcon(itemId);
    history->setConsumeGoodNum(itemId, -1, 0);
    history->calcUsedItemNumber(itemId + 1, 1, true);

    ListWriter out(*this);
    out.pose(*actor, ViewState::GettingItem);
    if (use->itemKind0)
        out.poseWithNumbers(*use->general, ViewState::Hit, 5, 0, 0);
    else
        out.pose(*use->general, ViewState::LosingItem);
    GenerateScriptState(gain, actor);
}

// The order counts: writeHits adds up the kills of all targets in the gain, and writeRewards then
// reads that sum for the acting general's record.
void ScriptHandler::GenerateScriptState(ActionGain* gain, HistoryActor* actor) {
    const ListWriter out(*this);
    writeHits(out, *gain, *actor);
    for (ActionSingleGain& hit : gain->gains) {
        writeUnitChanges(out, *gain, hit, *actor);
        if (modConst->IS_OPEN_INIT_FIVE_BASE_ABILITY) hit.general->InitFiveBaseAbility();
    }
    writeRewards(out, *gain, *actor);
}

void ScriptHandler::GenerateScriptUseGood(ActionGain* gain) {
    for (const ActionSingleGain& hit : gain->gains) useItemWhenHurt(ListWriter(*this), hit);
}
