#include "net/CommonFunc.h"

#include "data/ChessData.h"
#include "net/AnalyticsEvent.h"

bool CommonFunc::SeidOverRangeError(int seid, int actorId) {
    if (seid >= 0 && qvData->dicSeid.contains(seid)) return true;
    analytics::post("seid_data_error", {{"seid", seid}, {"actorid", actorId}});
    return false;
}
