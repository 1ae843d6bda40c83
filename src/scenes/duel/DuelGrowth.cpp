/*
 * Turns the outcome of a duel action into experience and levels. UpdateEXP works out what the
 * action earns and stores it in the gain; GenerateGrade then pays it out, to generals and items on
 * the player's side alone. UpdateEXP must run after the gain's hit rate and HP change are set and
 * before that HP change is applied, since a kill is recognised by adding it to the target's
 * current HP.
 */
#include <algorithm>

#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/codes/SkillKind.h"
#include "scenes/duel/PKActionGain.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace {

/// While it lives, the general's items stand at their own levels, without what his special effects add.
class BareItemLevels {
public:
    // Subtracts here and adds back in the destructor, so early returns restore the levels too.
    // Copies are barred because a second destructor would add the bonus twice.
    explicit BareItemLevels(HistoryActor* general) : owner(general) {
        history->minusActorWeaponLevelOfSeid(owner);
        history->minusActorCoatLevelOfSeid(owner);
    }
    ~BareItemLevels() {
        history->addActorWeaponLevelOfSeid(owner);
        history->addActorCoatLevelOfSeid(owner);
    }
    BareItemLevels(const BareItemLevels&) = delete;
    BareItemLevels& operator=(const BareItemLevels&) = delete;

private:
    HistoryActor* owner;
};

int topLevel(const HistoryGood& item) {
    return item.isSpecial() ? modConst->MAX_SPECIAL_GOOD_LEVEL : modConst->MAX_GOOD_LEVEL;
}

int levelExp(const HistoryGood& item) {
    return modConst->getLevelExp(item.isSpecial() ? ModConst::kSpecialItemLevel : ModConst::kPlainItemLevel,
                                 item.GetGoodLevel());
}

int levelExp(const HistoryActor& general) {
    return modConst->getLevelExp(ModConst::kGeneralLevel, general.GetActorLv());
}

/// As much of `offered` as the item has room for.
int itemExp(HistoryActor* owner, const HistoryGood& item, int offered) {
    if (!item.isNormalGood()) return 0;
    const BareItemLevels bare(owner);
    // With one level to go at 100 points a level and 98 held, an offer of 3 gives 2. At the top
    // level the room is zero or less, which gives 0.
    return std::clamp((topLevel(item) - item.GetGoodLevel()) * levelExp(item) - item.GetGoodExp(), 0, offered);
}

int generalExp(const PKActionGain& gain) {
    constexpr int kKillFactor = 4;
    const HistoryActor& actor = *gain.actor;
    const int lead = actor.GetActorLv() - gain.target->GetActorLv();
    // Level 13 against 10 earns 9 by skill or 5 by hand, level 10 against 13 earns 22 or 14. Large
    // leads bottom out at 1.
    const int bySkill = lead > 0 ? 10 - lead / 2 : 10 - 4 * lead;
    const int byHand = lead > 0 ? 8 - lead : (4 - lead) * 2;
    int earned = std::max(gain.skill ? bySkill : byHand, 1);
    if (gain.target->GetCurHp() + gain.hpChange <= 0) earned *= kKillFactor;
    // Counted in tenths: 15 turns 8 points into 12, and 0 means no effect rather than a factor of
    // zero.
    if (const int tenths = actor.effects.seid14Value) earned = earned * tenths / 10;
    const int room = (history->GetMaxActorLevel() - actor.GetActorLv()) * levelExp(actor) - actor.exp;
    return std::max(std::min(earned, room), 0);
}

void GenerateUpdateGood(HistoryGood& item, int earned, HistoryActor* owner) {
    const BareItemLevels bare(owner);
    const int top = topLevel(item), start = item.GetGoodLevel();
    if (start >= top) return;

    item.SetGoodExp(item.GetGoodExp() + earned);
    while (item.GetGoodLevel() < top && item.GetGoodExp() >= levelExp(item)) {
        const int level = item.GetGoodLevel(), rest = item.GetGoodExp() - levelExp(item);
        item.SetGoodLevel(level + 1);
        // What is left over carries into the next level, so one gain can raise several; at the top
        // it is dropped.
        item.SetGoodExp(level + 1 == top ? 0 : rest);
        item.levelUp();
        if (const int step = item.getGoodAttr()->up_level; level == step || level == 2 * step)
            owner->UpdataGoodEffect(1);
    }
    if (item.GetGoodLevel() > start) owner->UpdataGoodEffect(1);
}

void growItem(HistoryGood& item, int earned, HistoryActor* owner) {
    if (owner->side != Side::Own || !item.isNormalGood()) return;
    if (item.GetGoodExp() + earned > levelExp(item))
        GenerateUpdateGood(item, earned, owner);
    else
        item.SetGoodExp(item.GetGoodExp() + earned);
}

void growGeneral(HistoryActor& general, int earned) {
    int total = general.exp + earned;
    // One call raises him by one level at most. `needed` is read before levelUp, because
    // afterwards it would be the next level's price.
    if (const int needed = levelExp(general); total >= needed && general.GetActorLv() < history->GetMaxActorLevel()) {
        general.levelUp();
        general.UpdateOneSkill(1);
        total -= needed;
    }
    general.exp = static_cast<uint16_t>(total);
}

}  // namespace

void UpdateEXP(PKActionGain& gain) {
    const bool missed = gain.hitRate == 0, senior = gain.actor->GetActorLv() > gain.target->GetActorLv();
    const bool hostile = !gain.item && (!gain.skill || gain.skill->object == SkillTarget::Enemy);
    gain.exp = generalExp(gain);
    gain.weaponExp = itemExp(gain.actor, gain.actor->weapon, missed ? 1 : senior ? 2 : 3);
    gain.armourExp = hostile ? itemExp(gain.target, gain.target->coat, missed ? 1 : senior ? 4 : 3) : 0;
}

void GenerateGrade(const PKActionGain& gain) {
    if (gain.actor->side == Side::Own) growGeneral(*gain.actor, gain.exp);
    growItem(gain.actor->weapon, gain.weaponExp, gain.actor);
    growItem(gain.target->coat, gain.armourExp, gain.target);
}
