#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

/// One day's reward of the sign-in activity. A goods id is an item's id plus one; 0 is gold, below 0 a special reward.
struct SignData {
    int goodId = 0;
    int goodNum = 0;
    bool canLingqu = false;
};

/// A reward of the share activity, unlocked by a number of thumbs.
struct ShareData {
    int goodId = 0;
    int goodNum = 0;
    bool lingqu = false;  ///< Claimed.
    int needThumbs = 0;
    bool canLingqu = false;
};

/// The sign-in and share activities of the activity screen, from a document of the service.
class ActivityModel {
public:
    bool reloadConfig() { return true; }
    /// True when the whole document was read; a document that breaks off leaves the model as it was.
    bool reloadConfig(nlohmann::json document);
    int getRewardTatalCount() const { return static_cast<int>(shareList.size()); }
    /// The share rewards already claimed.
    int getRewardCount() const;

    std::vector<SignData> signList;
    std::vector<ShareData> shareList;
    int signNextIndex = 0;
    std::string signDesc, signId, shareDesc, shareId;
    int totalThumbs = 0;
    int64_t shareTime = 0;
    std::string shareTitle, wxUrl, wxImg, wxTitle, wxDesc;
};
