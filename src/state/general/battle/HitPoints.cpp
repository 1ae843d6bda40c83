/*
 * Changes a general's HP and turns it into text. Both ways of changing it, to a value and by a
 * delta, ask survives only when the result would be 0 or less, because asking can use up a forced
 * kill or start a cooldown. A general who survives is left with 1 HP. For a boss that hidesHp
 * recognises, the text is a question mark for both current and total HP.
 */
#include <algorithm>

#include "core/QvUtils.h"
#include "core/TextUtils.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace {

/// A change by a delta and a change to 0 each have a cooldown of their own.
bool isRescued(HistoryActor& general, bool byDelta) {
    constexpr int kLastRescue = 0, kCooldownEnd = 1;
    const int pause = general.effects.flag(SEID_EFFECT_FLAG::Rescue);
    if (pause <= 0) return false;

    const int round = history->GetCurRound();
    if (byDelta) {
        int32_t& cooldownEnd = general.effects.effectFlags[SEID_EFFECT_FLAG::Rescue][kCooldownEnd];
        // With a pause of 3, a rescue in round 5 sets the end to 8, and the next one is possible
        // in round 9.
        if (round <= cooldownEnd) return false;
        cooldownEnd = round + pause;
        general.survivedAtOneHp = 1;
        return true;
    }
    // One blow is worked out several times, so within the round of a rescue the answer stays the same.
    auto& rounds = general.rescueRounds;
    if (round != rounds[kLastRescue] && round <= rounds[kCooldownEnd]) return false;
    rounds = {{kLastRescue, round}, {kCooldownEnd, round + pause}};
    return true;
}

bool survives(HistoryActor& general, bool byDelta) {
    // A forced kill overrides both ways to survive and holds for one fatal change only.
    if (general.action.forceKill) {
        general.action.forceKill = 0;
        return false;
    }
    if (isRescued(general, byDelta)) return true;
    if (general.effects.seid445Value < 0 || general.lasting.seid445First != general.effects.seid445Value) return false;
    general.survivedAtOneHp = 1;
    return true;
}

/// The HP of a boss that all players fight together is kept a secret.
bool hidesHp(const HistoryActor& general) {
    constexpr int kSharedBossType = 2, kSharedBossEntry = 10;
    if (history->battle_mode != BattleKind::WorldBoss || modConst->NEW_WORLDBOSS != 1) return false;
    if (qvData->dicWorldbossInfo.rowOrEmpty(history->world_boss_id).boss_type != kSharedBossType) return false;
    if (history->peekVar(Var::ChallengeEntry) != kSharedBossEntry) return false;
    // The list counts from 1: "5&9" hides the HP of the generals with actorId 4 and 8.
    return std::ranges::any_of(qv_utils::split(history->world_boss_id_list, '&'),
                               [&](const std::string& number) { return StringToInt(number) == general.actorId + 1; });
}

const char* hpText(const HistoryActor& general, int64_t hp) {
    if (hidesHp(general)) return "?";
    return ChessSprintf("%s", largeAmountText(hp).c_str());
}

}  // namespace

void HistoryActor::SetCurHp(int64_t value, int64_t delta) {
    // A negative value is not an amount but the signal to apply delta instead.
    if (value < 0) return changeCurHp(delta);
    numbers_.curHp.set(value <= 0 && survives(*this, false) ? 1 : value);
}

void HistoryActor::changeCurHp(int64_t delta) {
    const int64_t hp = GetCurHp() + delta;
    numbers_.curHp.set(hp <= 0 && survives(*this, true) ? 1 : hp);
}

void HistoryActor::setHpMp() {
    SetCurHp(getTotalHP() < 0 ? 1 : getTotalHP());
    SetCurMp(getTotalMP() < 0 ? 1 : getTotalMP());
}

const char* HistoryActor::GetCurHpStr() {
    return hpText(*this, GetCurHp());
}

const char* HistoryActor::GetMaxHpStr() {
    return hpText(*this, getTotalHP());
}

int64_t& HistoryActor::getjinliaoHp(int64_t& amount) {
    const int seid = qvData->dicBuff[static_cast<int>(ACTOR_BUFF::HealingBan)].seid;
    const int perStack = qvData->dicSeid.rowOrEmpty(seid).special_effe[1];
    // With 20 per stack, 3 stacks take 60 percent and turn 250 into 100; from 5 stacks on nothing
    // is left. The caller's own variable is changed as well.
    const int percent = std::min(getCurBuffStack(ACTOR_BUFF::HealingBan) * perStack, 100);
    return amount = amount * (100 - percent) / 100;
}
