#pragma once

#include <json/value.h>

#include <functional>
#include <string>
#include <string_view>

class ServiceReply;

/// The client of the ranking service and its boards. It keeps nothing: a reply reaches only the callback, so any
/// instance, or none, serves.
class RankData {
public:
    /// Hears the service's success alone, a reply of status 0: its whole reply, read with the older library. A
    /// refusal, a page of another peer and no answer never reach it.
    using Succeeded = std::function<void(Json::Value& reply)>;
    /// Takes the reply, its refusal with its words too.
    using Answer = std::function<void(const ServiceReply& reply)>;

    /// The score boards and the recharge and spending boards, which the player waits on as he opens the boards: under
    /// the spinner, and he hears why they did not come.
    static void getRankList(Succeeded callback);
    /// The same read of the game's own accord, as the bars' for their button and the boards' again as they close: it
    /// goes quietly, and tells nothing.
    static void readRankListQuietly(Succeeded callback);
    /// One board, which the player chose: its period, places, own place and rewards.
    static void getLbData(int lbNum, Succeeded callback);
    /// Runs for success and for the service's refusal (`kRefused`), whose "message" says why; the player has heard of
    /// any other end.
    static void setLbUserName(const std::string& nickName, Answer callback);
    /// True when the service took the score; false for a refusal or a failed transfer.
    static void uploadScore(int lbNum, int integralNum, std::function<void(bool)> callback);

    static constexpr int kRefused = -1;

    /// Tell the player why a request that he made on a leaderboard screen came to no yes: the service's refusal in its
    /// words, or the network's where no service answered, or where the request could not go for want of the login
    /// that the network kept away. No callback hears of those, and the screen would stand empty without a word.
    static void sayNotGranted(const ServiceReply& reply);
    static void sayWhenUnsent(bool sent);

    /// Where a request of the ranking service goes: the test address drops the "/ranksys" prefix.
    struct Address {
        std::string host, path;
    };
    static Address addressOf(std::string_view name);
};
