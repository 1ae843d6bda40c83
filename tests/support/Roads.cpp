/*
 * Counts the bag through `history` and records story progress through `qvData`, both of which must
 * be set up before these calls.
 */
#include "support/Roads.h"

#include "data/ChessData.h"
#include "net/data/TaskFile.h"
#include "state/History.h"

namespace support {

int piecesHeld() {
    int pieces = 0;
    for (int row = 0; row < qvData->dicItem.size(); ++row) pieces += history->getConsumeGoodNum(row);
    return pieces;
}

void reachANewScene() {
    qvData->saveTaskProgressByType(taskfile::kSceneReached, 3, 1, 0, false);
    qvData->updateTaskDataToServer();
}

}  // namespace support
