#include "net/CommonFunc.h"

#include "data/ChessData.h"
#include "net/AnalyticsEvent.h"

bool CommonFunc::SeidOverRangeError(int seid, int actorId) {
    if (seid >= 0 && qvData->dicSeid.contains(seid)) return true;
    Json::Value properties;
    properties["seid"] = seid;
    properties["actorid"] = actorId;
    analytics::post("seid_data_error", properties);
    return false;
}
