/*
 * Sets up a small battle between two equal generals and drives the outcome code in two stages. The
 * helpers that act put a new `ActionGain` into `ai.curGain`, add one predicted `ActionSingleGain`
 * and return a reference to it, so a test can still alter the prediction. `GenerateRealGain()`
 * then settles the same object in place. Because `begin()` replaces `curGain`, a returned
 * reference dies with the next action; copy the outcome to keep it longer.
 */
#pragma once

#include <gmock/gmock.h>

#include "battle/ai/outcome/Calculators.h"
#include "data/codes/ItemKind.h"
#include "data/codes/SkillKind.h"
#include "data/codes/StateCode.h"
#include "support/BattleWorld.h"

/// Two plain footmen side by side, with every ability at 100, 1000 HP and 100 MP. The hero's blow does 35.
class OutcomeWorld : public support::BattleWorld {
protected:
    using Hit = ActionSingleGain;
    static constexpr int kHp = 1000, kMp = 100, kBlow = 35, kJitter = 2;

    OutcomeWorld() { start(); }

    /// A fresh battle, for the next row of a table.
    void start() {
        // Tests add matchup rows to the shared `qvData`, which a new field does not clear.
        qvData->dicJobPk.clear();
        field({"......", "......", "..T...", "......", "......"});
        // Also drops the last action, its attack type and any pending `afterAction`.
        ai = {};
        hero = &soldier(support::sample::kAren, Side::Own, 1, 1);
        foe = &soldier(support::sample::kTovik, Side::Enemy, 2, 1);
        history->cur_actor = hero;
        history->air = Weather::Clear;
    }

    HistoryActor& soldier(int row, Side side, int x, int y) {
        qvData->dicHero.find(row)->seid.clear();
        HistoryActor& general = place(row, side, x, y);
        general.jobId = general.initialJobId = support::sample::kFootman;
        general.spids.clear();
        for (HistoryGood* item : {&general.weapon, &general.coat, &general.assist}) item->SetGoodID(-1);
        general.UpdataGoodEffect(1);
        even(general);
        return general;
    }

    /// Mirror values stand in for the real abilities.
    static void even(HistoryActor& general) {
        general.SetMirrowPower(100);
        general.SetMirrowIntellegence(100);
        general.SetMirrowDefence(100);
        general.SetMirrowExplosion(100);
        general.SetMirrowFortune(100);
        general.SetBaseHp(kHp);
        general.SetCurHp(kHp);
        general.SetBaseMp(kMp);
        general.SetCurMp(kMp);
    }

    // Levels the abilities again after the effect is given, so HP, MP or mirror values that a test
    // wants different must be set after this call.
    void grant(HistoryActor* general, Effect type, const NumberList& values = {}) {
        give(*general, type, values);
        even(*general);
    }

    /// A skill that always lands and is of no element.
    static SkillAttr* spell(int kind, int hurt = 100) {
        // The same row is handed out on each call, so a second spell overwrites the first one's
        // kind and numbers.
        SkillAttr* row = skill(support::sample::kGale);
        row->seid = kind;
        row->hurt_num = hurt;
        row->mark_num = row->seid_mark_num = row->ex_seid_mark_num = 0xFFFF;
        row->mp_consume = 10;
        row->skill_type = 950;
        row->skill_limit = SkillLimit::None;
        row->ex_seid.clear();
        return row;
    }

    static GoodAttr* potion(int kind, int power, int specialPower = 0) {
        GoodAttr* row = qvData->dicItem.find(support::sample::kHerb);
        row->ueid = kind;
        row->power = power;
        row->special_power = specialPower;
        return row;
    }

    ActionGain& begin(HistoryActor* from) {
        ai.actor = from;
        ai.curGain = std::make_unique<ActionGain>();
        ai.curGain->actCell = {from->x, from->y};
        return *ai.curGain;
    }

    // Each makes `curGain` and gives its predicted outcome.
    Hit& attack(HistoryActor* from, HistoryActor* at) {
        ActionGain& gain = begin(from);
        return gain.gains.add(CalcAttackSingleGain(from, at, &gain, true));
    }
    Hit& attack() { return attack(hero, foe); }
    Hit& cast(SkillAttr* row, HistoryActor* at) {
        ActionGain& gain = begin(hero);
        gain.skill = row;
        return gain.gains.add(CalcSkillSingleGain(hero, at, row, &gain));
    }
    Hit& use(GoodAttr* item, HistoryActor* at) {
        ActionGain& gain = begin(hero);
        gain.item = item;
        return gain.gains.add(CalcGoodSingleGain(hero, at, item, &gain));
    }

    /// Resolves an attack that lands and is no deadly blow.
    Hit& strike(HistoryActor* from, HistoryActor* at, int type = AttackType::Normal) {
        // The order matters: the prediction must exist before it can be made sure to hit, and the
        // attack type must be set before the blow is resolved.
        Hit& hit = attack(from, at);
        hit.sureHit = 1;
        ai.attackType = type;
        resolveCalmly();
        return hit;
    }
    Hit& strike() { return strike(hero, foe); }

    void resolveCalmly() {
        // Holds the deadly blow down by 100. A test that wants one calls `GenerateRealGain()`
        // itself.
        ai.actor->effects.seid434Value = -100;
        ai.GenerateRealGain();
    }

    HistoryActor* hero = nullptr;
    HistoryActor* foe = nullptr;
};
