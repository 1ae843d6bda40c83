#pragma once

#include <json/value.h>

#include <functional>
#include <string>
#include <string_view>

/// The client of the ranking service and its boards. It keeps nothing: a reply reaches only the callback, so any
/// instance, or none, serves.
class RankData {
public:
    /// Takes the whole reply; runs on success only.
    using Document = std::function<void(Json::Value& reply)>;
    /// Takes the result code and the reply.
    using Answer = std::function<void(int code, Json::Value& reply)>;

    /// The score boards and the recharge and spending boards.
    static void getRankList(Document callback);
    /// One board: its period, places, own place and rewards.
    static void getLbData(int lbNum, Document callback);
    /// Runs for success and for a refusal (`kRefused`), whose "message" says why.
    static void setLbUserName(const std::string& nickName, Answer callback);
    /// True when the service took the score; false for a refusal or a failed transfer.
    static void uploadScore(int lbNum, int integralNum, std::function<void(bool)> callback);

    static constexpr int kRefused = -1;

    /// Where a request of the ranking service goes: the test address drops the "/ranksys" prefix.
    struct Address {
        std::string host, path;
    };
    static Address addressOf(std::string_view name);
};
