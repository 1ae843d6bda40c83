/*
 * The callback is discarded uncalled, so no ranking reaches the caller.
 */
#include "ui/events/RankData.h"

#include "unbuilt/Unbuilt.h"

void RankData::getRankList(std::function<void(Json::Value&)>) {
    unbuilt::note("RankData::getRankList");
}
