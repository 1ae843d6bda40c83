#pragma once

#include <array>

#include "battle/BattleActor.h"
#include "state/GameModes.h"

enum Facing : int { kFacingUp, kFacingRight, kFacingDown, kFacingLeft, kFacings };

/// Rows of the terrain table that the unit view treats specially.
namespace Land {
enum Value : int { Meadow = 1, Forest = 2, Mountain = 4, Snow = 7, Marsh = 9, Pond = 10, River = 13 };
}

/// A frame of one of a general's three sheets.
struct Pose {
    enum Sheet { Move, Attack, Special };

    static constexpr Pose fixed(Sheet sheet, int frame) { return {sheet, frame, frame, frame}; }

    Sheet sheet = Move;
    int up = 0, down = 0;
    int left = 0;  ///< mirrored for facing right, unless the pose is the same from all sides
};

namespace poses {
constexpr Pose kStep[] = {{Pose::Move, 2, 0, 4}, {Pose::Move, 3, 1, 5}};
constexpr Pose kRested{Pose::Move, 7, 6, 8};
constexpr Pose kWeak[] = {Pose::fixed(Pose::Move, 9), Pose::fixed(Pose::Move, 10)};
constexpr Pose kGuard{Pose::Special, 1, 0, 2};
constexpr Pose kFront = Pose::fixed(Pose::Special, 0);
constexpr Pose kHit = Pose::fixed(Pose::Special, 3);
constexpr Pose kRaised = Pose::fixed(Pose::Special, 4);

/// Stages 0 to 3.
constexpr Pose swing(int stage) {
    return {Pose::Attack, 4 + stage, stage, 8 + stage};
}
}  // namespace poses

/// A general's sheets, for one paint.
class BattleActor::Sprite {
public:
    Sprite(DBufferGraphics* target, const BattleActor& unit)
        : graphics(target), view(unit), number(unit.spriteNumber()) {}

    /// Behind the land mask. `effects` are DrawFlags.
    void draw(const Pose& pose, int effects = 0, DPoint offset = {}, int rows = kCellSize) const;
    const QVImage* sheet(Pose::Sheet which) const;

    DBufferGraphics* const graphics;
    const BattleActor& view;
    const int number;
};
