#include "ui/battle/UITools.h"

#include <fmt/format.h>

#include "data/ChessData.h"
#include "state/HistoryActor.h"

std::string UITools::getFaceByHero(const HistoryActor* general) {
    return getFaceByRow(general->actorId);
}

std::string UITools::getFaceByRow(int generalRow) {
    // Files 1 to 8 are the lead general's portraits.
    const int face = static_cast<int16_t>(qvData->dicHero[generalRow].face_id);
    return fmt::format("Face/{}.png", face < 0 ? face + 5 : face == 0 ? 1 : face + 8);
}
