// ChessData: taking off what a general may no longer wear.

#include <algorithm>

#include "data/ChessData.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace {

// A 0 in the job's table forbids the item unless one of the general's effects grants its type, the
// item's itid. An item that dicItem doesn't know counts as wearable, so it stays on.
bool mayWear(const HistoryActor& general, int itemRow) {
    const GoodAttr* item = qvData->dicItem.find(itemRow);
    if (!item || qvData->jobCanUseGood[general.jobId][itemRow] != 0) return true;
    const auto isItsType = [item](int type) { return type == item->itid; };
    return std::ranges::any_of(general.effects.canUseGoodId, isItsType) ||
           std::ranges::any_of(general.effects.canUseGoodIdMap,
                               [&](const auto& entry) { return isItsType(entry.second); });
}

}  // namespace

void ChessData::checkActorEquipmentIsInvalid() {
    for (HistoryActor* general : history->armyActors()) {
        bool tookOff = false;
        for (HistoryGood* worn : {&general->weapon, &general->coat, &general->assist}) {
            if (worn->isEmpty() || mayWear(*general, worn->GetGoodID())) continue;
            // With the store room full it stays on rather than being lost.
            if (!history->addGood(*worn)) continue;
            // Emptied only after addGood() has taken the good, since the slot itself is the source
            // of what is stored.
            worn->SetGoodID(-1);
            tookOff = true;
        }
        // Once per general, after all three slots, and only if one was emptied.
        if (tookOff) general->UpdataGoodEffect(0);
    }
}

void ChessData::checkActorEquipmentIsInvalid2() {
    checkActorEquipmentIsInvalid();
}
