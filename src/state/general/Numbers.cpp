/*
 * Gives access to a general's masked numbers, turning ability codes into array indexes or into the
 * setter for movement, HP or MP.
 */
#include "data/ModConst.h"
#include "data/codes/AbilityCode.h"
#include "state/HistoryActor.h"

int HistoryActor::baseAbility(int index, bool capped) const {
    const int value = numbers_.base[index];
    if (!capped || modConst->FRUIT_SHOW == 0) return value;
    const int cap = GetMaxExtraAbility(index + 1);
    // With a cap of 120, a value of 70 gives 60 because 140 exceeds the cap, while 55 stays 55.
    return value * 2 > cap ? cap / 2 : value;
}

int HistoryActor::extraAbility(int index, bool capped) const {
    return capped && modConst->FRUIT_SHOW != 0 ? 0 : numbers_.extra[index].get();
}

void HistoryActor::SetGoodsAddMp(int value, int delta) {
    // With MP_CALC_REFRESH at 1 the item MP is frozen once goodEffectDone is set; finishSetUp
    // clears that flag so that it can be written again.
    if (goodEffectDone && modConst->MP_CALC_REFRESH == 1) return;
    numbers_.goodsAddMp.setOrAdd(value, delta);
}

int HistoryActor::GetCurNumOfType(int code) const {
    if (code >= AbilityCode::Power && code <= AbilityCode::Fortune) return currentAbility(AbilityCode::toIndex(code));
    switch (code) {
        case AbilityCode::Movement: return GetBaseSpeed();
        case AbilityCode::Hp: return static_cast<int>(GetCurHp());
        case AbilityCode::Mp: return GetCurMp();
        default: return 0;
    }
}

void HistoryActor::SetGoodsAddPropertyToType(int code, int value, int delta) {
    // The loop goes on after a match, so a code that matches several indexes changes all of them.
    for (int index = 0; index < AbilityValues::kCount; ++index) {
        if (AbilityCode::matches(code, index)) numbers_.goodsAdd[index].setOrAdd(value, delta);
    }
    if (code == AbilityCode::Movement) SetGoodsAddSpeed(value, delta);
    if (code == AbilityCode::Hp) SetGoodsAddHp(value, delta);
    if (code == AbilityCode::Mp) SetGoodsAddMp(value, delta);
}

// The caller's array must hold kMissionCount entries, here and in GetCurMissionEndId.
void HistoryActor::SetCurMissionEndId(const short* statuses) {
    for (int i = 0; i < kMissionCount; ++i) numbers_.missionStatus[i].set(statuses[i]);
}

short* HistoryActor::GetCurMissionEndId(short* statuses) const {
    for (int i = 0; i < kMissionCount; ++i) statuses[i] = numbers_.missionStatus[i];
    return statuses;
}

void HistoryActor::clearTempHP_MP(int source) {
    SetGoodsTempAddHp(source, 0);
    SetGoodsTempAddMp(source, 0);
}

void HistoryActor::clearAllTempHP_MP() {
    // Sources are the SEID_TYPE values from 0 up to and including Suit.
    for (int source = 0; source <= static_cast<int>(SEID_TYPE::Suit); ++source) clearTempHP_MP(source);
}
