#pragma once

#include <json/value.h>

#include "ui/activities/ActivityKesuData.h"
#include "ui/common/Popup.h"

/// The community screen (ke su): the player's community activities, the chosen one's pictures, points and reward
/// tiers, each claimed once the points reach it. The menu bar opens it; it shows once the list has come.
class ActivityKesuView : public Popup {
public:
    /// Opens the screen, or gives the one that is opening; a mode above 0 chooses its look (2 hides the list).
    static ActivityKesuView* getInstance(int mode);
    static ActivityKesuView* current();

    bool init();
    void close() override;

    void loadResource();
    void initListFromResponse();
    void updateActListByList(const Json::Value& list);
    void updateRewardListByList(const Json::Value& tiers);
    void refreshRewardListByList(const Json::Value& tiers);
    void updateDetails(const Json::Value& activity);
    void checkRedPoint();
    bool checkRedPointByType(int type, int id) const;

    ActivityKesuData kesuData;
    Json::Value shownActivities;
    Json::Value rewardTiers;
    int userPoints = 0;
    Json::Value redPointResult;

private:
    void onRewardRowClick(int row, const Json::Value& goods);
    void onScoreRewardReply(const Json::Value& reply);
    /// The list did not come: the next tap asks again with a new screen.
    void giveUp();

    FguiClaim fgui;
};

/// The "kqShequActivityID" of the activity that the screen shows; -1 before one is chosen.
extern int actKSID;
