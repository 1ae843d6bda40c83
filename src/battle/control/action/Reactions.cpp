#include "battle/ai/outcome/Calculators.h"
#include "battle/control/action/ActionRules.h"
#include "data/codes/SkillKind.h"

using namespace action;

namespace {

/// The automatic skill is cast with no more than this part of the HP left.
constexpr int kAutoSkillHpDivisor = 5;

void cast(BattleControler& controller, SkillAttr* skill, HistoryActor* caster, const HistoryActor* at, int type) {
    if (!skill || !at) return;
    controller.ai.GenerateGain_SkillType(skill, caster, at->x, at->y, type);
    controller.scriptHandler.GenerateScriptListFromAI(controller.ai);
}

/// A harmful skill goes for the acting general, any other for the caster's own cell.
void castUnbidden(BattleControler& controller, int skillRow, HistoryActor* caster) {
    SkillAttr* skill = qvData->dicSkill.find(skillRow);
    const bool harmful = skill && skill->object == SkillTarget::Enemy;
    cast(controller, skill, caster, harmful ? history->cur_actor : caster, CastType::Automatic);
}

/// A blow that always hits and is not answered. It leaves the AI's action as it was.
void strikeInPassing(BattleControler& controller, HistoryActor* striker, HistoryActor* victim) {
    BattleAI& ai = controller.ai;
    HistoryActor* actor = std::exchange(ai.actor, striker);
    auto blow = std::make_unique<ActionGain>();
    blow->gains.add(CalcAttackSingleGain(striker, victim, blow.get(), true)).sureHit = 1;
    blow->counterPossible = 0;

    auto gain = std::exchange(ai.curGain, std::move(blow));
    ai.GenerateRealGain();
    controller.scriptHandler.GenerateScriptListFromAI(ai);
    ai.curGain = std::move(gain);
    ai.actor = actor;
}

}  // namespace

void BattleControler::triggerDeadWords() {
    std::vector<DeadWords>& queue = ai.deadWordsQueue;
    if (queue.empty()) return;
    if (queue.front().general->GetCurHp() >= 1) return queue.clear();

    if (!queue.front().skills.empty()) castUnbidden(*this, queue.front().skills.front(), queue.front().general);
    // The cast may have felled others and queued their last words too.
    if (queue.empty()) return;
    std::vector<int32_t>& skills = queue.front().skills;
    if (skills.size() > 1)
        skills.erase(skills.begin());
    else
        queue.erase(queue.begin());
}

void BattleControler::processSkillAuto() {
    if (HistoryActor* general = autoSkillActor) {
        const int row = ai.autoSkill;
        const bool used = row >= 0 && row < std::ssize(general->skillUseMarks) && general->skillUseMarks[row] == 1;
        const int64_t hp = general->GetCurHp();
        if (hp > 0 && hp <= general->getTotalHP() / kAutoSkillHpDivisor && !used) castUnbidden(*this, row, general);
    }
    ai.autoSkill = 0;
}

void BattleControler::superAttackBack() {
    HistoryActor* general = history->actor(ai.superCounterTarget - 1);
    if (general && ai.actor && ai.curGain && ai.curGain->affects(general)) {
        ai.GenerateGain_AttackType(general, ai.actor->x, ai.actor->y, AttackType::SuperCounter);
        scriptHandler.GenerateScriptListFromAI(ai);
    }
    ai.superCounterTarget = 0;
}

void BattleControler::AttackAroundEnemy(HistoryActor* general) {
    if (!general) return;
    // A copy, as a blow may rebuild the general's effects.
    const ActorEffects::ValueMap areas = flagValues(*general, SEID_EFFECT_FLAG::AroundAttackArea);
    // The battle waits for this attack, so it must also end when the effect has been lost since.
    if (areas.empty()) ai.aroundAttacker = nullptr;

    for (const auto& [areaNumber, unused] : areas) {
        const auto cells = field::offsets(qvData->atkSe[areaNumber - 1]);
        if (ai.aroundCursor < 0 || ai.aroundCursor >= std::ssize(cells)) {
            ai.aroundAttacker = nullptr;
            ai.aroundCursor = -1;
            return;
        }
        HistoryActor* victim = field::generalAt(field::moved(field::cellOf(general), cells[ai.aroundCursor]));
        if (victim && field::isEnemy(victim) != field::isEnemy(general)) strikeInPassing(*this, general, victim);
        ++ai.aroundCursor;
    }
}

bool BattleControler::canSkillBack(HistoryActor* general) {
    if (!general || general->effects.seid308Id == 0) return false;
    ai.skillBackPending = 0;

    const SkillAttr* skill = skillOfEffect(general->effects.seid308Id, 0);
    const HistoryActor* acting = history->cur_actor;
    return skill && acting && general != ai.actor &&
           reaches(qvData->atkSe[skill->atkid], general, field::cellOf(acting)) &&
           skill->BeingAbleToCastSpells(general) && acting->GetCurHp() > 0 && general->GetCurHp() > 0 &&
           canAffordAndCast(*general, *skill);
}

void BattleControler::processSkillBack() {
    if (HistoryActor* general = ai.curGain ? ai.curGain->firstTarget() : nullptr)
        cast(*this, skillOfEffect(general->effects.seid308Id, 0), general, history->cur_actor, CastType::ThrownBack);
}

void BattleControler::Resetbust_style() {
    for (HistoryActor& general : history->actors) general.bustStyle = 0;
}
