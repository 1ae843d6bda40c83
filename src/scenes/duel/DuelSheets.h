#pragma once

#include <string>

class HistoryActor;
class QVImage;

/// A general's unit sheets as both duels draw them. Any of them may be null.
struct DuelSheets {
    static constexpr int kFrame = 48, kAttackFrame = 64;
    // Frames of the three sheets.
    static constexpr int kWalk = 4, kStand = 8, kWeak = 9;
    static constexpr int kSwing = 8, kSwingEnd = 11;
    static constexpr int kGuard = 2, kHurt = 3, kRaise = 4;

    explicit DuelSheets(const HistoryActor& general);

    const QVImage* mov;
    const QVImage* atk;
    const QVImage* spc;
};

namespace DuelSound {
enum Value : int { Pose = 8, Item = 14, Block = 30, HeavyBlock = 31, Gather = 33, Swing = 34, Hit = 35, HeavyHit = 36 };
}
inline constexpr int kDuelMusic = 10;

void playDuelWalkSound(const HistoryActor& general);
/// The name that the player gave him, else the table's.
std::string duelName(const HistoryActor& general);
