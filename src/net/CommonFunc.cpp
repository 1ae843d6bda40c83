/*
 * Checks special-effect ids and reports bad ones, as well as challenge events, through
 * analytics::post.
 */
#include "net/CommonFunc.h"

#include "data/ChessData.h"
#include "net/AnalyticsEvent.h"
#include "state/History.h"

bool CommonFunc::SeidOverRangeError(int seid, int actorId) {
    if (seid >= 0 && qvData->dicSeid.contains(seid)) return true;
    analytics::post("seid_data_error", {{"seid", seid}, {"actorid", actorId}});
    return false;
}

void CommonFunc::challengeEvent(const std::string& name, int tag) {
    analytics::Properties properties{{"tag", tag}};
    // Each variable gets a key of its own, such as var2_5001, beside the tag.
    for (const int variable : {5001, 5110, 4001, 4002, 4003})
        properties.emplace("var2_" + std::to_string(variable), history->var(variable));
    analytics::post(name, std::move(properties));
}
