#pragma once

#include <vector>

#include "battle/ai/Field.h"
#include "battle/control/action/ActionRules.h"
#include "data/codes/SkillKind.h"

/// Questions that many follow-ups ask.
namespace sequence {

using namespace action;

/// An effect value that means "always".
constexpr int kCertain = 100;

/// Keys of the AI's support maps.
enum SupportKey : int { kOwner, kTarget, kAutoRun, kSkill };

inline bool isAlive(const HistoryActor* general) {
    return general && general->GetCurHp() > 0;
}
inline bool canStrike(const HistoryActor* general) {
    return isAlive(general) && mayStrike(*general);
}
inline bool hasNoNormalAttack(const HistoryActor& general) {
    return general.effects.seid515Value != 0;
}

inline bool isSelfCentred(const SkillAttr& skill) {
    return skill.object >= SkillTarget::CasterMove && skill.object <= SkillTarget::FriendsAround;
}
inline const Seid& effectRecord(int seid) {
    return qvData->dicSeid.rowOrEmpty(seid);
}
/// The skill that follows a normal attack; null for none.
inline SkillAttr* followUpSkillOf(const HistoryActor& general) {
    return general.effects.seid416Value != 0 ? qvData->dicSkill.find(general.effects.seid416Value) : nullptr;
}

/// 0 for a missing key, which stays missing.
inline int valueAt(const std::map<int32_t, int32_t>& map, int key) {
    const auto found = map.find(key);
    return found == map.end() ? 0 : found->second;
}

inline void markActed(HistoryActor& general) {
    general.turn.actionFinished = 1;
    general.turn.choosingAction = 0;
}

/// In the order in which they are searched.
inline std::vector<DPoint> cellsInRange(const HitType& range, DPoint from) {
    std::vector<DPoint> cells;
    field::forEachCellInRange(range, from, [&](DPoint cell) { cells.push_back(cell); });
    return cells;
}

/// The first opponent of `general` in the range that `accepts`, or null.
HistoryActor* findOpponent(const HistoryActor& general, const HitType& range, DPoint from, auto accepts) {
    for (DPoint cell : cellsInRange(range, from)) {
        HistoryActor* opponent = field::opponentAt(&general, cell);
        if (isAlive(opponent) && accepts(*opponent)) return opponent;
    }
    return nullptr;
}
inline HistoryActor* findOpponent(HistoryActor& general, DPoint from) {
    return findOpponent(general, field::attackArea(&general), from, [](const HistoryActor&) { return true; });
}

/// The next victim of a sweep, searched from the range's cell `next`, which moves past it. `spared` is an id + 1.
inline HistoryActor* nextInSweep(const HistoryActor& general, const HitType& range, int spared, int32_t& next) {
    if (!isAlive(&general)) return nullptr;
    const std::vector<DPoint> cells = cellsInRange(range, field::cellOf(&general));
    while (next >= 0 && next < std::ssize(cells)) {
        HistoryActor* opponent = field::opponentAt(&general, cells[next++]);
        if (isAlive(opponent) && opponent->actorId + 1 != spared) return opponent;
    }
    return nullptr;
}

}  // namespace sequence
