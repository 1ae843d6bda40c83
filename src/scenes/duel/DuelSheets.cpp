/*
 * Picks a general's unit sheets for the duel scenes, along with his walking sound and display
 * name, from the history state and the game tables.
 */
#include "scenes/duel/DuelSheets.h"

#include "app/Sounds.h"
#include "data/ChessData.h"
#include "state/History.h"
#include "state/HistoryActor.h"

DuelSheets::DuelSheets(const HistoryActor& general) {
    constexpr int kLastColouredImage = 100, kLastVariant = 7;
    int index = history->getBattleActorImageId(general.actorId);
    if (general.unitImageId <= kLastColouredImage) {
        // A negative variant picks the sheet by side; 1 to 7 add 0 to 6, and 0 keeps the base
        // index.
        if (general.sImageVariant < 0)
            index += static_cast<int>(general.side);
        else if (general.sImageVariant >= 1 && general.sImageVariant <= kLastVariant)
            index += general.sImageVariant - 1;
    }
    // A missing attack sheet steps back up to two places, never below index 0, and all three
    // sheets then come from the index reached.
    for (int tries = 2; tries > 0 && index > 0 && !history->unit_atk_images[index]; --tries) --index;
    mov = history->unit_mov_images[index];
    atk = history->unit_atk_images[index];
    spc = history->unit_spc_images[index];
}

void playDuelWalkSound(const HistoryActor& general) {
    enum JobMusic { Silent = 0, Hooves = 2, Wheels = 3, Heavy = 4 };
    constexpr int kSteps = 23, kHooves = 24, kWheels = 25, kHeavy = 45;
    const int music = qvData->dicJob[general.jobId].music;
    // Heavy plays its own sound and then the ordinary steps as well.
    if (music == Heavy) playSound(kHeavy);
    if (music != Silent) playSound(music == Hooves ? kHooves : music == Wheels ? kWheels : kSteps);
}

std::string duelName(const HistoryActor& general) {
    return general.customName.empty() ? qvData->dicHero[general.actorId].getActorName() : general.customName;
}
