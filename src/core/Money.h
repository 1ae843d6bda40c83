#pragma once

/// Prices travel in fen, a hundredth of a yuan; the screens show them in whole yuan, the fen dropped.
inline constexpr int kFenPerYuan = 100;

constexpr int wholeYuan(int fen) {
    return fen / kFenPerYuan;
}
