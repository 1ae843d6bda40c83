/*
 * Grants and withdraws effects when a record's conditions hold, and clears what a general holds
 * for a number of rounds. receiverOf tests a record; the results then go into the receiver's maps,
 * each write followed by UpdataGoodEffect, and EffectRebuild applies the granted ones from there.
 * The last three methods drop temporary effects and loot whose rounds are over.
 */
#include <algorithm>

#include "state/HistoryActor.h"

namespace {

/// The general that receives the record's effects; null when its test fails.
HistoryActor* receiverOf(const SuperConditionRecord& record, HistoryActor* owner, HistoryActor* target) {
    HistoryActor* subject = record.targetCond != 0 ? owner : target;
    const auto holds = [&](int condition) {
        if (!subject) return false;
        const bool exists =
            record.type == 0 ? subject->checkSeidTypeIsExist(condition) : subject->checkSeidIsExist(condition);
        return exists == record.isexist;
    };
    // Each condition must hold, and an empty list passes. Without a subject any condition fails,
    // even one that asks for an effect to be absent.
    if (!std::ranges::all_of(record.condition, holds)) return nullptr;
    return record.target != 0 ? owner : target;
}

}  // namespace

void HistoryActor::AddSuperConditionSeid(int seid, int state) {
    superConditionSeids[seid] = state;
    UpdataGoodEffect(1);
}

void HistoryActor::minusSuperConditionSeid(int seid, int state) {
    superConditionMinusSeids[seid] = state;
    UpdataGoodEffect(1);
}

void HistoryActor::AddSuperConditionSeid2(int seid, int state, int maxNum) {
    const auto [entry, isNew] = superConditionSeids2.try_emplace(seid);
    // With maxNum 3 a count of 2 rises to 3 and then stays, while the state below is still
    // renewed. EffectRebuild applies the effect count times.
    if (isNew || entry->second.count < maxNum) ++entry->second.count;
    entry->second.state = state;
    UpdataGoodEffect(1);
}

void HistoryActor::minusSuperConditionSeid2(int seid, int state) {
    superConditionMinusSeids2[seid] = state;
    UpdataGoodEffect(1);
}

// Every grant rebuilds the receiver's records, so both checks work on copies.

void HistoryActor::checkSuperConditionSeid(HistoryActor* target, bool apply) {
    if (!apply || !effects.superConditionRecord) return;
    const SuperConditionRecord record = *effects.superConditionRecord;
    HistoryActor* receiver = receiverOf(record, this, target);
    if (!receiver) return;
    for (int seid : record.effect) {
        if (record.isget != 0) {
            receiver->AddSuperConditionSeid(seid, record.time);
        } else {
            receiver->minusSuperConditionSeid(seid, record.time);
        }
    }
}

void HistoryActor::checkSuperConditionSeid2(HistoryActor* target, bool apply) {
    const auto records = effects.superConditionRecords2;
    for (const auto& [id, record] : records) {
        // Tested record by record, so what an earlier record granted can count here.
        HistoryActor* receiver = receiverOf(record, this, target);
        if (!receiver) continue;
        const int state = apply ? record.time : SuperConditionRecord::kGrantedForPreview;
        for (int seid : record.effect) {
            if (record.isget != 0) {
                receiver->AddSuperConditionSeid2(seid, state, record.maxNum);
            } else {
                receiver->minusSuperConditionSeid2(seid, state);
            }
        }
    }
}

void HistoryActor::UpdateInterimSeid(HistoryActor* actor) {
    auto& seids = actor->interimSeids;
    auto& rounds = actor->interimSeidRounds;
    // Goes backwards, so an erase moves only entries already seen. Rounds of 2, 0, 1 lose index 1
    // in both lists, which stay paired.
    for (size_t i = std::min(seids.size(), rounds.size()); i-- > 0;) {
        if (rounds[i] > 0) continue;
        seids.erase(seids.begin() + i);
        rounds.erase(rounds.begin() + i);
    }
}

void HistoryActor::incStolenRoundNum(int seid) {
    for (ActorIDValueMap& loot : stolenValues) {
        if (loot.seidId == seid) ++loot.param;
    }
}

void HistoryActor::dropExpiredLoot(std::set<int>& aged,
                                   const std::function<void(const ActorIDValueMap&, const StolenSeidParam&)>& expire) {
    constexpr int kHeldForGood = 999;
    for (auto i = std::ssize(stolenValues) - 1; i >= 0; --i) {
        const ActorIDValueMap& loot = stolenValues[i];
        // The call ages all loot of this effect at once, so aged lets it happen once per effect:
        // of two entries with the same seidId, the second adds nothing.
        if (aged.insert(loot.seidId).second) incStolenRoundNum(loot.seidId);

        const auto effect = std::ranges::find(effects.stolenSeids, loot.seidId, &StolenSeidParam::seid);
        if (effect == effects.stolenSeids.end()) continue;
        // Compares after the ageing above: with rounds 2, loot at 1 becomes 2 and goes now.
        if (effect->rounds <= 0 || effect->rounds == kHeldForGood || effect->rounds != loot.param) continue;
        // Both references point into this general's lists, so expire must leave those lists as
        // they are.
        expire(loot, *effect);
        stolenValues.erase(stolenValues.begin() + i);
    }
}
