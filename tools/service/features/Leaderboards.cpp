#include <fmt/format.h>

#include <algorithm>
#include <vector>

#include "service/Ledger.h"
#include "service/Routes.h"

/// The ranking service: boards of uploaded scores, of money recharged and of gold spent. Success is status 0 here.
namespace service {
namespace {

constexpr int kRefused = -1;
constexpr int kScoreBoard = 1, kRechargeBoard = 2, kSpendingBoard = 3;
constexpr size_t kPlacesShown = 50;
constexpr size_t kLongestName = 7;
constexpr int64_t kFenInYuan = 100;
constexpr int kFirstAvatar = 200001, kFirstFrame = 220001;

bool isRunning(const Call& call, const Json& board) {
    return chinaTimeSeconds(board.value("start", "")) <= call.now() &&
           call.now() <= chinaTimeSeconds(board.value("end", ""));
}

/// Boards whose period has ended take no scores and are not listed; their detail can still be read.
Json boardOf(const Call& call, int64_t lbNum) {
    return findRow(table(call, "ranking_boards"), "lbNum", lbNum);
}

Json refused(const std::string& why) {
    return Json{{"status", kRefused}, {"message", why}};
}

size_t characters(const std::string& text) {
    return static_cast<size_t>(std::ranges::count_if(text, [](char c) { return (c & 0xC0) != 0x80; }));
}

struct Standing {
    int64_t value = 0;
    int64_t reachedAt = 0;
};

/// What an account has on a board: its best score, the yuan of its paid orders or the gold it spent.
Standing standingOf(const Json& account, const Json& board) {
    switch (board.value("lbType", 0)) {
        case kScoreBoard: {
            const Json& score = account.value("boardScores", Json::object())
                                    .value(std::to_string(board.value("lbNum", 0)), Json::object());
            return {score.value("best", int64_t{0}), score.value("at", int64_t{0})};
        }
        case kRechargeBoard: return {fenPaid(account) / kFenInYuan, 0};
        case kSpendingBoard: return {account.value("goldSpent", int64_t{0}), 0};
        default: return {};
    }
}

std::string nameOf(const Json& account) {
    const std::string name = account.value("rankingName", std::string());
    return name.empty() ? account.value("name", "Visitor") : name;
}

struct Place {
    Json row;
    int64_t value;
    const Json* account;  ///< null for the board's own sample players
};

/// The picture number of an avatar or frame, which the game puts in its file name.
int pictureOf(const Call& call, const char* tableName, int id) {
    const Json row = findRow(table(call, tableName), "id", id);
    return row.is_object() ? row.value("imgid", 1) : 1;
}

Json placeRow(const Call& call, const Place& place, bool withLooks) {
    Json row = {{"nickName", place.row.value("nickName", "")},
                {"sumNum", place.value},
                {"assthroughTime", place.row.value("assthroughTime", int64_t{0})}};
    if (!withLooks) return row;
    const Json none = Json::object();
    const Json& holder = place.account ? *place.account : none;
    row["avatarImgID"] = pictureOf(call, "dic_avatar", holder.value("avatar_id", kFirstAvatar));
    row["avatarFrameImgID"] = pictureOf(call, "dic_avatar_frame", holder.value("avatar_frame_id", kFirstFrame));
    row["userSVipLevel"] = place.account ? vipLevelOf(call, holder) : 0;
    return row;
}

/// The board's sample players and every account with a value on it, best first; a tie goes to who reached it first.
std::vector<Place> placesOf(Call& call, const Json& board) {
    std::vector<Place> places;
    for (const Json& rival : board.value("rivals", Json::array()))
        places.push_back(
            {{{"nickName", rival.value("nickName", "")}, {"assthroughTime", chinaTimeSeconds(rival.value("at", ""))}},
             rival.value("sumNum", int64_t{0}),
             nullptr});
    for (const auto& [token, holder] : call.store.accountsWith({"boardScores", "paidOrders", "goldSpent"}).items()) {
        const Standing standing = standingOf(holder, board);
        if (standing.value <= 0) continue;
        places.push_back(
            {{{"nickName", nameOf(holder)}, {"assthroughTime", standing.reachedAt}}, standing.value, &holder});
    }
    std::ranges::stable_sort(places, [](const Place& a, const Place& b) {
        if (a.value != b.value) return a.value > b.value;
        return a.row.value("assthroughTime", int64_t{0}) < b.row.value("assthroughTime", int64_t{0});
    });
    return places;
}

Json boardEntry(const Json& board) {
    return {{"lbNum", board.value("lbNum", 0)},
            {"lbName", board.value("lbName", "")},
            {"lbType", board.value("lbType", 0)}};
}

Reply boardList(Call& call) {
    call.account();
    Json scores = Json::array(), expenses = Json::array();
    for (const Json& board : table(call, "ranking_boards")) {
        if (!isRunning(call, board)) continue;
        (board.value("lbType", 0) == kScoreBoard ? scores : expenses).push_back(boardEntry(board));
    }
    return Json{{"status", 0}, {"message", {{"integralLbList", scores}, {"expenseLbList", expenses}}}};
}

Json rewardsOf(const Json& board) {
    Json bands = Json::array(), thresholds = Json::array();
    for (const Json& band : board.value("rankRewards", Json::array()))
        bands.push_back({{"rankRewardsStart", band.value("first", 0)},
                         {"rankRewardsEnd", band.value("last", 0)},
                         {"props", band.value("props", Json::array())}});
    for (const Json& threshold : board.value("thresholds", Json::array()))
        thresholds.push_back(
            {{"rankRewards", threshold.value("reach", 0)}, {"props", threshold.value("props", Json::array())}});
    return {{"lbRewardList", bands}, {"lbAccumulateList", thresholds}};
}

Reply boardDetail(Call& call, bool withLooks) {
    const Json& account = call.account();
    const Json board = boardOf(call, call.number("lbNum"));
    if (board.is_null()) return refused("There is no such board.");

    Json list = Json::array();
    const Standing standing = standingOf(account, board);
    Json own = placeRow(
        call, {{{"nickName", nameOf(account)}, {"assthroughTime", standing.reachedAt}}, standing.value, &account},
        withLooks);
    own.update({{"isRanking", false}, {"rankNum", 0}, {"groupNum", 0}});
    const std::vector<Place> places = placesOf(call, board);
    for (size_t at = 0; at < places.size(); ++at) {
        if (at < kPlacesShown) list.push_back(placeRow(call, places[at], withLooks));
        if (places[at].account != &account) continue;
        own.update(placeRow(call, places[at], withLooks));
        own["isRanking"] = true;
        own["rankNum"] = static_cast<int64_t>(at) + 1;
    }
    Json detail = {{"lbType", board.value("lbType", 0)},
                   {"lbSiName", board.value("lbSiName", "")},
                   {"lbTypeName", board.value("lbTypeName", "")},
                   {"lbSort", board.value("lbSort", true)},
                   {"lbDateStatus", board.value("lbDateStatus", true)},
                   {"lbStatisticalStartTime", chinaTimeSeconds(board.value("start", ""))},
                   {"lbStatisticalEndTime", chinaTimeSeconds(board.value("end", ""))},
                   {"userlbList", list},
                   {"userRank", own}};
    detail.update(rewardsOf(board));
    return Json{{"status", 0}, {"message", detail}};
}

/// A name is the player's own once taken: no other account may have it.
Reply setName(Call& call) {
    Json& account = call.account();
    const std::string name = call.field("nickName");
    if (name.empty() || name.find_first_not_of(' ') == std::string::npos) return refused("Please enter a name.");
    if (characters(name) > kLongestName) return refused(fmt::format("A name has at most {} characters.", kLongestName));
    for (const auto& [token, holder] : call.store.accountsWith({"rankingName"}).items())
        if (&holder != &account && holder.value("rankingName", std::string()) == name)
            return refused("That name is taken.");
    account["rankingName"] = name;
    return Json{{"status", 0}};
}

/// A score board keeps each player's best score and when it was first reached.
Reply uploadScore(Call& call) {
    Json& account = call.account();
    const Json board = boardOf(call, call.number("lbNum"));
    if (board.is_null() || board.value("lbType", 0) != kScoreBoard) return refused("There is no such score board.");
    if (!isRunning(call, board)) return refused("This board is closed.");
    const int64_t score = call.number("integralNum");
    Json& entry = account["boardScores"][std::to_string(board.value("lbNum", 0))];
    if (!entry.is_object()) entry = Json::object();
    if (score > entry.value("best", int64_t{0})) entry = {{"best", score}, {"at", call.now()}};
    return Json{{"status", 0}};
}

/// The name that the rankings show; empty until the player has chosen one.
Reply rankingName(Call& call) {
    return Json{{"status", 0}, {"message", call.account().value("rankingName", std::string())}};
}

}  // namespace

void addLeaderboards(Routes& routes) {
    // The test address has the same routes without the prefix.
    for (const std::string prefix : {"/ranksys", ""}) {
        routes.addSigned(prefix + "/lbList", boardList);
        routes.addSigned(prefix + "/lbInfo", [](Call& call) { return boardDetail(call, false); });
        routes.addSigned(prefix + "/lbInfoNew", [](Call& call) { return boardDetail(call, true); });
        routes.addSigned(prefix + "/setUserInfo", setName);
        routes.addSigned(prefix + "/integralSetUser", uploadScore);
        routes.addSigned(prefix + "/getUserInfo", rankingName);
    }
}

}  // namespace service
