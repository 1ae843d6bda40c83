// An action's outcome: what the acting general gains, and the levels of items.
#include <algorithm>

#include "app/Localization.h"
#include "battle/ai/ActionGain.h"
#include "core/CheckedFormat.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/codes/SkillKind.h"
#include "screens/classic/shop/MeritoriousControl.h"
#include "script/Operands.h"
#include "script/lists/ListWriter.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace lists {
namespace {

/// Only tells the player: the command that gives the experience raises the level.
void showLevelUps(ListWriter out, HistoryActor& actor, int experience) {
    // The general's experience is still the old one, as the command that adds to it has not run.
    // If each level costs 100, then 80 plus a gain of 130 is 210: two levels are paid for and
    // shown, and the third cost makes the total negative and ends the loop.
    int total = actor.exp + experience;
    for (int level = actor.GetActorLv(); level < history->GetMaxActorLevel(); ++level) {
        total -= modConst->getLevelExp(ModConst::kGeneralLevel, level);
        if (total < 0) return;
        out.celebrateLevel(actor);
        out.message(checkedFormat(LL("sshengweidji"), nameOf(actor), level + 1));
        out.teachSkills(actor, 1);
        out.pose(actor, ViewState::Standing);
    }
}

/// While it lives, the general's weapon and coat lack the levels that special effects add.
class OwnItemLevels {
public:
    // Restoring the levels in the destructor covers early returns as well. Two of these for one
    // general must not overlap, or the extra levels would be taken off twice.
    explicit OwnItemLevels(HistoryActor* wearer) : general(wearer) {
        history->minusActorWeaponLevelOfSeid(general);
        history->minusActorCoatLevelOfSeid(general);
    }
    ~OwnItemLevels() {
        history->addActorWeaponLevelOfSeid(general);
        history->addActorCoatLevelOfSeid(general);
    }

private:
    HistoryActor* general;
};

void showItemLevel(ListWriter out, const HistoryGood& item, HistoryActor& general, const char* messageKey) {
    out.pose(general, ViewState::SpinAgain, 0, 10);
    // Coat and weapon are told apart by item id: the coat is shown with guarding poses, anything
    // else with a swing.
    if (item.GetGoodID() == general.coat.GetGoodID()) {
        out.pose(general, ViewState::Guarding, 0, 10);
        out.pose(general, ViewState::Standing, 0, 10);
        out.pose(general, ViewState::Guarding);
    } else {
        out.pose(general, ViewState::DoubleSwing, 0, 20);
    }
    // Runs while the extra levels are taken off, so the message names the item's own level. The
    // item must have a table row for its name.
    out.message(checkedFormat(LL(messageKey), item.getGoodAttr()->name, item.GetGoodLevel()));
    out.pose(general, ViewState::Standing);
    general.UpdataGoodEffect(1);
}

}  // namespace

void writeRewards(ListWriter out, ActionGain& gain, HistoryActor& actor) {
    const bool own = actor.side == Side::Own;
    // The gains that do not apply are set to 0 in the gain itself, before merit, points and
    // level-ups are worked out from them. A general at the highest level gets no experience, but
    // the items still do.
    if (!own) gain.itemExperience = 0;
    if (!own || actor.GetActorLv() >= history->GetMaxActorLevel()) gain.experience = 0;
    if (history->var(Var::MeritSystem) != 0 && gain.experience != 0)
        MeritoriousControl::earn(gain.experience, "exp_get");
    if (gain.hpDrained != 0 || gain.mpDrained != 0 || gain.experience != 0 || gain.itemExperience != 0)
        out.changePoints(actor, gain.hpDrained, gain.mpDrained, gain.experience, 0, gain.itemExperience);

    if (own) {
        // Called even without new experience; the loop then stops at the first level that the
        // stored experience cannot pay for.
        showLevelUps(out, actor, gain.experience);
        out.growItem(actor.weapon, gain.itemExperience, actor);
        out.growItem(actor.coat, 0, actor);
    }
    // Wear applies to every side, unlike the growth above.
    out.wearItems(actor, gain.weaponExpLoss, gain.armourExpLoss);
    if (gain.skill && gain.skill->skill_limit == SkillLimit::NeedsConsumable)
        history->GetSkillNeedConsume(&actor, gain.skill->skid + 1, true);

    if (script::replayIsPlaying()) return;
    // Relies on writeHits having counted the kills. These records are skipped during a replay, as
    // is the total in countKill.
    actor.missionRecord10 = std::max(actor.missionRecord10, gain.killsCounted);
    if (gain.totalDamage > actor.GetCurSingleHurtNum()) actor.SetCurSingleHurtNum(gain.totalDamage);
}

}  // namespace lists

using namespace lists;

void ScriptHandler::GenerateScriptUpdateGood(HistoryGood* item, int experience, HistoryActor* general) {
    const GoodAttr* row = item->getGoodAttr();
    if (!row) return;
    // Must come before the level is read, so that the cap and the costs are measured against the
    // item's own level.
    const OwnItemLevels ownLevels(general);
    const int before = item->GetGoodLevel(), cap = levelCap(*item);
    if (before >= cap) return;

    int total = item->GetGoodExp() + experience, level = before;
    // Pays for one level after another. From level 1 with 90 stored, 130 gained and a cost of 100
    // each, 220 becomes 120 and then 20, at level 3.
    for (; level < cap && total >= expForLevel(*item, level); ++level) {
        total -= expForLevel(*item, level);
        item->SetGoodLevel(level + 1);
        item->levelUp();
        // `level` is still the one being left here, so with an `up_level` of 3 the effects are
        // renewed on leaving levels 3 and 6.
        const bool newGrade = level == row->up_level || level == 2 * row->up_level;
        if (newGrade) general->UpdataGoodEffect(1);
    }
    // At the cap the rest is dropped, so no experience piles up there.
    item->SetGoodExp(level == cap ? 0 : std::max(total, 0));
    // One display covers all the levels gained in this call and names the last.
    if (level != before) showItemLevel(ListWriter(*this), *item, *general, "sshengweidji");
}

void ScriptHandler::GenerateScriptUpdateGood_ReduceExp(HistoryGood* item, int experience, HistoryActor* general) {
    if (!item->getGoodAttr()) return;
    const OwnItemLevels ownLevels(general);
    const int before = item->GetGoodLevel();
    if (before < 0) return;

    int total = item->GetGoodExp() + experience, level = before;
    // Falling back returns the cost of the level reached. At level 3 with 10 stored, a loss of 40
    // makes -30; level 2 gives back its 100, which leaves 70. Level 1 is the floor, and a debt
    // that remains there becomes 0.
    while (total < 0 && level > 1) {
        item->SetGoodLevel(--level);
        item->levelUp();
        total += expForLevel(*item, level);
    }
    item->SetGoodExp(std::max(total, 0));
    if (level != before) showItemLevel(ListWriter(*this), *item, *general, "sjiangweidji");
}
