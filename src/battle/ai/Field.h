#pragma once

#include <span>

#include "data/ChessData.h"
#include "graphics/DPoint.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "state/general/battle/AuraCensus.h"

/// The battlefield as the AI asks about it.
namespace field {

/// `HitType::count` of the attack ranges that are no list of offsets.
constexpr int kAnywhere = -1, kWholeSide = -5;

/// While one exists nobody moves, appears or leaves, so an empty cell is known without searching the armies,
/// and so is who has auras.
class Standstill {
public:
    Standstill();
    ~Standstill();
    Standstill(const Standstill&) = delete;
    Standstill& operator=(const Standstill&) = delete;

    static bool knownEmpty(DPoint cell) { return depth > 0 && taken.get(cell.x, cell.y, 1) == 0; }

private:
    static inline int depth = 0;
    static inline ByteGrid taken;
};

inline HistoryActor* generalAt(DPoint cell) {
    return Standstill::knownEmpty(cell) ? nullptr : history->FindActorPosition(cell.x, cell.y);
}
inline HistoryActor* opponentAt(const HistoryActor* of, DPoint cell) {
    return Standstill::knownEmpty(cell) ? nullptr : history->FindOppoActorPosition(of, cell.x, cell.y);
}
inline HistoryActor* comradeAt(const HistoryActor* of, DPoint cell) {
    return Standstill::knownEmpty(cell) ? nullptr : history->FindOwnActorPosition(of, cell.x, cell.y);
}
inline bool takenByOther(const HistoryActor* than, DPoint cell) {
    const HistoryActor* occupant = generalAt(cell);
    return occupant && occupant != than;
}

inline bool onMap(DPoint cell) {
    return cell.x >= 0 && cell.y >= 0 && cell.x < history->map_width && cell.y < history->map_height;
}
inline bool underFog(DPoint cell) {
    return history->fog_map.get(cell.x, cell.y) == 1;
}

inline DPoint cellOf(const HistoryActor* general) {
    return {general->x, general->y};
}
inline bool isEnemy(const HistoryActor* general) {
    return general->side == Side::Enemy;
}
inline bool isHidden(const HistoryActor* general) {
    return general->battleState == Presence::OffField;
}
inline bool isUntargetable(const HistoryActor* general) {
    return general->effects.seid378Value != 0;
}

inline DPoint moved(DPoint cell, DPoint direction, int steps = 1) {
    return {cell.x + direction.x * steps, cell.y + direction.y * steps};
}
inline DPoint moved(DPoint cell, HitType::Offset offset) {
    return {cell.x + offset.x, cell.y + offset.y};
}
/// -1, 0 or 1 on each axis.
inline DPoint direction(DPoint from, DPoint to) {
    return {(to.x > from.x) - (to.x < from.x), (to.y > from.y) - (to.y < from.y)};
}
inline int walkingDistance(DPoint a, DPoint b) {
    return std::abs(a.x - b.x) + std::abs(a.y - b.y);
}

/// None for a row with a special count.
inline std::span<const HitType::Offset> offsets(const HitType& area) {
    return std::span(area.points.rows()).first(std::clamp(area.count, 0, area.points.size()));
}
inline const HitType& attackArea(HistoryActor* general) {
    return qvData->atkSe[general->getAttackAreaId()];
}

/// Column by column.
void forEachCell(auto visit) {
    for (int x = 0; x < history->map_width; ++x)
        for (int y = 0; y < history->map_height; ++y) visit(DPoint(x, y));
}

void forEachCellInRange(const HitType& range, DPoint from, auto visit) {
    if (range.count == kAnywhere) return forEachCell(visit);
    for (const HitType::Offset& offset : offsets(range)) visit(moved(from, offset));
}

/// Those of the enemy, or of the own and then the friendly army, who are not hidden.
void forEachOfCamp(bool enemies, auto visit) {
    const auto visitList = [&](const ActorList& list) {
        for (HistoryActor* general : list)
            if (!isHidden(general)) visit(general);
    };
    if (enemies) return visitList(history->battle_enemy);
    visitList(history->battle_own);
    visitList(history->battle_friend);
}

}  // namespace field
