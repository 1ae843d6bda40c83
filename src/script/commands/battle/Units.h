#pragma once

#include <vector>

#include "battle/ViewState.h"
#include "script/Operands.h"
#include "script/format/BattleParams.h"
#include "state/History.h"
#include "state/HistoryActor.h"

/// What the battle commands share in picking and handling generals.
namespace script {

enum Facing : int16_t { kFaceUp, kFaceRight, kFaceDown, kFaceLeft };
/// How a command names its generals.
enum Selection : int { kByGeneral, kByPlace, kByArea };

/// Cells, ends included. Corners in the wrong order hold nothing.
struct CellArea {
    int left, top, right, bottom;
    bool contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

/// The cells that an area of operands names now.
inline CellArea cellsOf(const params::OperandArea& area) {
    return {indexValue(area.leftKind, area.left), indexValue(area.topKind, area.top),
            indexValue(area.rightKind, area.right), indexValue(area.bottomKind, area.bottom)};
}

inline bool isHidden(const HistoryActor& actor) {
    return actor.battleState == Presence::OffField;
}
inline bool hasLeft(const HistoryActor& actor) {
    return ViewState::isLeaving(actor.actionPose);
}
inline bool isDown(const HistoryActor& actor) {
    return isHidden(actor) || hasLeft(actor);
}

/// With the general taken to be of `side`. An unknown group holds nobody.
bool inSideGroup(const HistoryActor& actor, Side side, int group);
/// Row by row, the first general on each cell, where it belongs to the group.
std::vector<HistoryActor*> generalsIn(const CellArea& area, int group, bool withHidden = false);
/// From kByPlace up a place in the own list, else a general reference. Null for nobody.
HistoryActor* selected(int mode, int reference, int place);

/// Equal distances turn it sideways.
void faceTowards(HistoryActor& actor, int x, int y);
/// Puts it on the free cell nearest to that one.
void settle(HistoryActor& actor, int x, int y);
void refill(HistoryActor& actor);
/// The opening places the generals before the battle is entered, while the story's rules still hold, and those leave
/// out what counts only in battle, such as special skills: a placed general is filled to the maxima that he will fight
/// with, on every side.
void fillForTheBattle(HistoryActor& actor);

}  // namespace script
