/*
 * Turns a JSON document of activities into the model's fields and reward lists, and counts the
 * claimed share rewards. reloadConfig fills a copy and moves it over the model after the last
 * entry has been read. Entries are sorted by their numeric type: one type fills the share fields,
 * two fill the sign-in fields, and others are passed over.
 */
#include "ui/activities/screen/ActivityModel.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/engine/system/Log.h"

namespace {

constexpr int kShareActivity = 1, kSignInActivity = 4, kNewerSignInActivity = 5;

}  // namespace

bool ActivityModel::reloadConfig(nlohmann::json document) {
    engine::log::debug("{}", document.dump());
    // Starting from a copy keeps the old texts and ids of an activity that the document leaves
    // out, while its reward list ends up empty.
    ActivityModel read = *this;
    read.signList.clear();
    read.shareList.clear();
    try {
        // A document without "results" counts as read, with both lists empty.
        for (const nlohmann::json& entry : document.value("results", nlohmann::json::array())) {
            const int type = entry.at("type").get<int>();
            if (type == kShareActivity) {
                read.shareId = entry.at("id").get<std::string>();
                read.shareDesc = entry.at("desc").get<std::string>();
                read.shareTitle = entry.at("title").get<std::string>();
                read.wxDesc = entry.at("wx_desc").get<std::string>();
                read.wxImg = entry.at("wx_img").get<std::string>();
                read.wxTitle = entry.at("wx_title").get<std::string>();
                read.wxUrl = entry.at("wx_url").get<std::string>();
                read.totalThumbs = entry.at("total_thumbs").get<int>();
                read.shareTime = entry.at("time").get<int64_t>();
                for (const nlohmann::json& reward : entry.at("bouns"))
                    read.shareList.push_back({reward.at("good_id").get<int>(), reward.at("good_num").get<int>(),
                                              reward.at("lingqu").get<bool>(), reward.at("need_thumbs").get<int>(),
                                              reward.at("can_lingqu").get<bool>()});
            } else if (type == kSignInActivity || type == kNewerSignInActivity) {
                read.signNextIndex = entry.at("next_index").get<int>();
                read.signId = entry.at("id").get<std::string>();
                read.signDesc = entry.at("desc").get<std::string>();
                for (const nlohmann::json& reward : entry.at("bouns"))
                    read.signList.push_back({reward.at("good_id").get<int>(), reward.at("good_num").get<int>(),
                                             reward.at("can_lingqu").get<bool>()});
            }
        }
    } catch (const nlohmann::json::exception& error) {
        // A missing key or a value of the wrong type throws and lands here; the half-filled copy
        // is dropped.
        engine::log::warn("An activity document breaks off: {}", error.what());
        return false;
    }
    *this = std::move(read);
    return true;
}

int ActivityModel::getRewardCount() const {
    return static_cast<int>(std::ranges::count_if(shareList, &ShareData::lingqu));
}
