/*
 * Adds the stretch of a running battle that is not yet counted to `battleSeconds`. `isRunning` and
 * `countFrom` both measure by `lastSaveTime`, so saves and loads keep its previous value and stamp
 * first.
 */
#include "ui/account/saves/BattleClock.h"

#include "data/ChessData.h"
#include "platform/engine/system/Clock.h"

namespace battle_clock {
namespace {

bool isRunning() {
    return qvData->lastSaveTime > qvData->battleEnterTime && qvData->battleEndTime == 0;
}

void countFrom(int64_t time) {
    qvData->battleSeconds += static_cast<int32_t>(qvData->lastSaveTime - time);
}

}  // namespace

void stamp() {
    qvData->lastSaveTime = engine::Clock::nowSeconds();
}

void settleForSave() {
    const int64_t previous = qvData->lastSaveTime;
    stamp();
    if (isRunning() && qvData->battleEnterTime != 0) {
        // Entered at 100 and saved at 160, the battle gains 60; a second save at 200 adds only the
        // 40 since the previous stamp.
        countFrom(qvData->inBattleSinceSave ? qvData->battleEnterTime : previous);
        qvData->savedSinceBattle = true;
    }
    qvData->inBattleSinceSave = false;
}

void settleForLoad() {
    const int64_t previous = qvData->lastSaveTime;
    stamp();
    if (!isRunning()) return;
    if (qvData->inBattleSinceSave)
        countFrom(qvData->battleEnterTime);
    else if (qvData->savedSinceBattle)
        countFrom(previous);
}

void settleForDownload() {
    if (isRunning() && qvData->inBattleSinceSave) countFrom(qvData->battleEnterTime);
}

}  // namespace battle_clock
