#pragma once

#include <json/value.h>

#include <map>

/// Service replies that the screens read as they came; null until then. Reached as `qvData->replies`.
struct OnlineReplies {
    Json::Value exVipGift;
    Json::Value newerSignInStatus;
    Json::Value activitySignInStatus;  ///< "actAry" holds the tabs.
    Json::Value worldBossList;
    Json::Value gameHeadList, gameHeadFrameList;   ///< Owned avatars and frames.
    Json::Value gameHeadNow, gameHeadFrameNow;     ///< Those in use.
    Json::Value kanbanCharaList, kanbanSceneList;  ///< Owned showcase characters and scenes.
    Json::Value kanbanCharaNow, kanbanSceneNow;    ///< Those in use.
    Json::Value creditsActivities;
    std::map<int, Json::Value> creditsExchangeLists;  ///< By activity.
    Json::Value playerCreditsItems;
};
