/*
 * Lists the choices a general has from one cell of its move list: whom to attack, where to cast a
 * skill, on whom to use an item. Each Generate method throws the former list away and appends one
 * ActionGain per choice to gainList. Attacks and aimed casts are filled in by buildAttack and
 * buildCast, while whole-side casts and items are put together here. For a skill, the count of its
 * range decides which CastList method runs.
 */
#include "battle/BattleActor.h"
#include "battle/BattleControler.h"
#include "battle/ai/Field.h"
#include "battle/ai/candidates/Builders.h"
#include "battle/ai/outcome/Calculators.h"
#include "data/ModConst.h"
#include "data/codes/ItemKind.h"
#include "data/codes/SkillKind.h"

using namespace candidates;
using namespace field;

namespace {

/// The general's own cell when the move list has no such entry, as for a follow-up cast.
DPoint moveCell(const HistoryActor* general, int moveIndex) {
    const auto& paths = BattleActor::moveList;
    return moveIndex >= 0 && moveIndex < std::ssize(paths) ? paths[moveIndex].cell : cellOf(general);
}

// Turns one skill into candidates. Exactly one of anywhere, wholeSide and inRange is run for a
// list, and each appends straight to the gainList of the AI.
struct CastList {
    void anywhere() {
        // Skills aimed at a cell get a candidate for each cell of the map, occupied or not. The
        // others get one for each general that can be targeted and is not under fog.
        if (skill->object == SkillTarget::Cell || skill->object == SkillTarget::CasterMove)
            return forEachCell([this](DPoint cell) { castAt(cell); });
        forEachOfCamp(aimsAtEnemyArmy(), [this](HistoryActor* target) {
            if (!isUntargetable(target) && !underFog(cellOf(target))) castOn(target);
        });
    }

    /// One cast that needs no aiming.
    void wholeSide() {
        ActionGain& gain = add();
        gain.skill = skill;
        gain.actCell = from;
        // Appends directly, without the land check, damage total and kill count that addSkillHit
        // brings to the camp branch below.
        const auto affect = [&](HistoryActor* target) {
            caster->checkSuperConditionSeid(target, false);
            gain.gains.add(CalcSkillSingleGain(caster, target, skill, &gain));
        };

        const bool hostile = skill->object == SkillTarget::AroundCaster;
        if (hostile || skill->object == SkillTarget::FriendsAround) {
            for (const HitType::Offset& offset : offsets(qvData->mpSe[skill->mpid])) {
                const DPoint cell = moved(cellOf(caster), offset);
                if (!onMap(cell) || (hostile && cell == DPoint())) continue;
                if (HistoryActor* target = hostile ? opponentAt(caster, cell) : comradeAt(caster, cell)) affect(target);
            }
        } else if (!atOpponents() && skill->type != kWholeSideSkillType) {
            affect(caster);
        } else {
            // Reached by skills aimed at opponents and by those of the whole-side type, which may
            // be meant for friends; aimsAtEnemyArmy picks the right army for both.
            forEachOfCamp(aimsAtEnemyArmy(), [&](HistoryActor* target) {
                if (underFog(cellOf(target))) return;
                caster->checkSuperConditionSeid(target, false);
                addSkillHit(gain, ai, target);
            });
        }
    }

    // Skills aimed at cells yield a candidate for each offset of the range, even where nobody
    // stands. The others need a fitting general on the cell.
    void inRange(const HitType& range) {
        const int object = skill->object;
        const bool cellByCell = object == SkillTarget::Cell || object == SkillTarget::CasterMove ||
                                object == SkillTarget::EnemiesAtCell || object == SkillTarget::FriendsAtCell;
        for (const HitType::Offset& offset : offsets(range)) {
            const DPoint cell = moved(from, offset);
            if (cellByCell) {
                castAt(cell);
            } else if (HistoryActor* target = targetAt(cell)) {
                ActionGain& gain = castOn(target);
                // Has to follow castOn, since buildCast resets the gain.
                if (modConst->BATTLE_INFO_STYLE == 1) markCounter(gain, caster, target);
            }
        }
        // Skills with any object but Enemy also get a candidate on the cell the caster acts from,
        // after those of the range.
        if (!atOpponents()) castAt(from);
    }

    HistoryActor* targetAt(DPoint cell) const {
        if (!atOpponents()) return comradeAt(caster, cell);
        HistoryActor* target = opponentAt(caster, cell);
        // An untargetable opponent is dropped only when its cell is in view; under fog it still
        // comes back as a target.
        return target && isUntargetable(target) && !underFog(cell) ? nullptr : target;
    }

    bool atOpponents() const { return skill->object == SkillTarget::Enemy; }
    // Whether the camp to search is the enemy army, seen from the player and not from the caster.
    // An enemy caster aiming at opponents gives true != true, so the own army; the same caster
    // helping friends gives false != true, so the enemy army.
    bool aimsAtEnemyArmy() const { return atOpponents() != isEnemy(caster); }
    // Each gain has its own allocation, so the reference stays good while gainList grows.
    ActionGain& add() { return *ai.gainList.emplace_back(std::make_unique<ActionGain>()); }

    ActionGain& castAt(DPoint cell) {
        ActionGain& gain = add();
        buildCast(gain, ai, skill, from, cell);
        return gain;
    }

    // The condition check for this target comes before its outcome is calculated, as in the other
    // places that call it.
    ActionGain& castOn(HistoryActor* target) {
        caster->checkSuperConditionSeid(target, false);
        return castAt(cellOf(target));
    }

    BattleAI& ai;
    SkillAttr* skill;
    DPoint from;
    // Initialised from ai, which must therefore stay declared above it.
    HistoryActor* caster = ai.actor;
};

// Gives an index into atkSe, not a distance. The item's own value counts only with the mod setting
// on and when it isn't 0.
int itemReach(const GoodAttr& item, const HistoryActor& user) {
    return modConst->MODIFY_GOODS_EFFECT && item.super_seid[0] != 0 ? item.super_seid[0] : user.getGoodHitArea();
}

}  // namespace

// Destroys the former candidates, so no reference to one of them may be used afterwards.
void BattleAI::ClearGainList() {
    gainList.clear();
    BattleControler::ClearGain();
}

void BattleAI::GenerateAttackGainList(int moveIndex) {
    ClearGainList();
    const Standstill standstill;
    const DPoint from = moveCell(actor, moveIndex);
    forEachCellInRange(attackArea(actor), from, [&](DPoint cell) {
        HistoryActor* target = opponentAt(actor, cell);
        if (!target || isUntargetable(target) || underFog(cell)) return;
        actor->checkSuperConditionSeid(target, false);
        ActionGain& gain = *gainList.emplace_back(std::make_unique<ActionGain>());
        buildAttack(gain, actor, from, cell, true);
        // buildAttack resets the gain, so the counter can be marked only now, and previewCounter
        // depends on that mark.
        markCounter(gain, actor, target);
        if (gain.counterPossible) previewCounter(*target);
    });
}

void BattleAI::GenerateSkillGainList(SkillAttr* skill, int moveIndex) {
    ClearGainList();
    const Standstill standstill;
    CastList list{*this, skill, moveCell(actor, moveIndex)};
    // A temporary effect reaches as far as the general's weapon; other skills name their range by
    // atkid.
    const HitType& range = skill->seid == SkillKind::TemporaryEffect ? attackArea(actor) : qvData->atkSe[skill->atkid];
    if (range.count == kAnywhere)
        list.anywhere();
    else if (range.count == kWholeSide)
        list.wholeSide();
    else if (range.count >= 0)
        list.inRange(range);
}

void BattleAI::GenerateGoodGainList(GoodAttr* item, int moveIndex) {
    ClearGainList();
    const DPoint from = moveCell(actor, moveIndex);
    const auto useOn = [&](HistoryActor* target, DPoint cell) {
        ActionGain& gain = *gainList.emplace_back(std::make_unique<ActionGain>());
        gain.item = item;
        gain.actCell = from;
        gain.targetCell = cell;
        gain.gains.add(CalcGoodSingleGain(actor, target, item, &gain));
    };

    const bool hostile = ItemKind::isUsedOnEnemies(item->ueid);
    // Items for use on enemies carry their range index in up_ex; for the rest itemReach chooses
    // it.
    for (const HitType::Offset& offset : offsets(qvData->atkSe[hostile ? item->up_ex : itemReach(*item, *actor)])) {
        const DPoint cell = moved(from, offset);
        if (HistoryActor* target = hostile ? opponentAt(actor, cell) : comradeAt(actor, cell)) useOn(target, cell);
    }
    // Runs for each item, so the list is never empty and the user's own entry comes last.
    useOn(actor, from);
}
