#include "ui/battle/UITools.h"

#include "data/ChessData.h"
#include "state/FaceNumber.h"
#include "state/HistoryActor.h"

std::string UITools::getFaceByHero(const HistoryActor* general) {
    return facePicture(general->faceId);
}

std::string UITools::getFaceByRow(int generalRow) {
    // The table keeps face ids in 16 bits; the lead's moods are below 0.
    return facePicture(static_cast<int16_t>(qvData->dicHero[generalRow].face_id));
}
