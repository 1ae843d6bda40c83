#pragma once

/// The entries of `History::bust_state`.
namespace BustState {
enum Entry : int { Left, Right, Speaking, Shown };
inline constexpr int kLeftSpeaks = 1, kRightSpeaks = 2;
}  // namespace BustState
