#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "data/codes/GoldId.h"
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
constexpr int kFirstAvatar = GoldId::dealt(GoldId::kAvatars).first, kFirstFrame = GoldId::dealt(GoldId::kFrames).first;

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

/// What an account has on a score board: its best score, and when it first reached it. Of the caller's account, or of
/// another's as the standings read every account.
template <class Held>
Standing scoreOn(const Held& account, const std::string& lbNum) {
    const Json& scores = shownRecord(account, kBoardScores);
    const auto score = scores.find(lbNum);
    if (score == scores.end() || !score->is_object()) return {};
    const auto numberIn = [&](const char* key) {
        const auto kept = score->find(key);
        return kept != score->end() && kept->is_number_integer() ? kept->get<int64_t>() : 0;
    };
    return {numberIn("best"), numberIn("at")};
}

/// What an account has on a board: its best score, the yuan of its paid orders or the gold it spent.
template <class Held>
Standing standingOf(const Held& account, const Json& board) {
    switch (board.value("lbType", 0)) {
        case kScoreBoard: return scoreOn(account, std::to_string(board.value("lbNum", 0)));
        case kRechargeBoard: return {fenPaid(account) / kFenInYuan, 0};
        case kSpendingBoard: return {goldSpentOf(account), 0};
        default: return {};
    }
}

/// Where the store keeps the accounts' standings of a board: every recharge board ranks the same yuan, every
/// spending board the same gold; empty for a board that ranks no account.
std::string indexedBoard(const Json& board) {
    switch (board.value("lbType", 0)) {
        case kScoreBoard: return "scores/" + std::to_string(board.value("lbNum", 0));
        case kRechargeBoard: return "recharged";
        case kSpendingBoard: return "spent";
        default: return {};
    }
}

/// Of the caller's account, or of another player's.
template <class Held>
std::string nameOf(const Held& account) {
    const std::string name = shownText(account, "rankingName", "");
    return name.empty() ? shownText(account, "name", "Visitor") : name;
}

struct Place {
    Json row;
    int64_t value;
    std::optional<OtherAccount> account;  ///< none for the board's own sample players
};

/// The tables that a place's looks come from, read once for all the places of a page.
struct Looks {
    Json avatars, frames, levels;
    explicit Looks(const Call& call)
        : avatars(table(call, "dic_avatar")),
          frames(table(call, "dic_avatar_frame")),
          levels(table(call, "vip_levels")) {}
};

/// The picture number of an avatar or frame, which the game puts in its file name.
int pictureOf(const Json& rows, int id) {
    const Json row = findRow(rows, "id", id);
    return row.is_object() ? row.value("imgid", 1) : 1;
}

/// With no looks, the place's name, value and time alone.
Json placeRow(const Place& place, const Looks* looks) {
    Json row = {{"nickName", place.row.value("nickName", "")},
                {"sumNum", place.value},
                {"assthroughTime", place.row.value("assthroughTime", int64_t{0})}};
    if (!looks) return row;
    const OtherAccount holder = place.account.value_or(OtherAccount::none());
    row["avatarImgID"] = pictureOf(looks->avatars, static_cast<int>(shownNumber(holder, "avatar_id", kFirstAvatar)));
    row["avatarFrameImgID"] =
        pictureOf(looks->frames, static_cast<int>(shownNumber(holder, "avatar_frame_id", kFirstFrame)));
    row["userSVipLevel"] = place.account ? vipLevelIn(looks->levels, holder) : 0;
    return row;
}

/// The board's sample players, as the index ranks them beside the accounts.
std::vector<AccountIndex::Standing> rivalsOf(const Json& board) {
    std::vector<AccountIndex::Standing> rivals;
    for (const Json& rival : board.value("rivals", Json::array()))
        rivals.push_back({rival.value("sumNum", int64_t{0}), chinaTimeSeconds(rival.value("at", ""))});
    return rivals;
}

/// The board's first places, of its sample players and the accounts with a value on it, best first; a tie goes to
/// who reached it first.
std::vector<Place> placesOf(Call& call, const Json& board, const std::vector<AccountIndex::Standing>& rivals) {
    const Json samples = board.value("rivals", Json::array());
    std::vector<Place> places;
    for (const AccountIndex::Place& place : call.store.index().top(indexedBoard(board), kPlacesShown, rivals)) {
        const std::optional<OtherAccount> holder = place.token.empty() ? std::nullopt : call.peekAccount(place.token);
        if (!place.token.empty() && !holder) continue;
        const std::string name = holder ? nameOf(*holder) : samples[place.rival].value("nickName", "");
        places.push_back({{{"nickName", name}, {"assthroughTime", place.standing.at}}, place.standing.score, holder});
    }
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
    const Account& account = call.account();
    const Json board = boardOf(call, call.number("lbNum"));
    if (board.is_null()) return refused("There is no such board.");

    Json list = Json::array();
    const Standing standing = standingOf(account, board);
    const std::optional<Looks> looks = withLooks ? std::optional<Looks>(call) : std::nullopt;
    const Looks* shown = looks ? &*looks : nullptr;
    Json own = placeRow({{{"nickName", nameOf(account)}, {"assthroughTime", standing.reachedAt}},
                         standing.value,
                         OtherAccount(account)},
                        shown);
    own.update({{"isRanking", false}, {"rankNum", 0}, {"groupNum", 0}});
    const std::vector<AccountIndex::Standing> rivals = rivalsOf(board);
    for (const Place& place : placesOf(call, board, rivals)) list.push_back(placeRow(place, shown));
    if (const size_t rank = call.store.index().placeOf(indexedBoard(board), call.token(), rivals); rank > 0) {
        own["isRanking"] = true;
        own["rankNum"] = static_cast<int64_t>(rank);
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
    Account account = call.account();
    const std::string name = call.field("nickName");
    if (name.empty() || name.find_first_not_of(' ') == std::string::npos) return refused("Please enter a name.");
    if (characters(name) > kLongestName) return refused(fmt::format("A name has at most {} characters.", kLongestName));
    for (const std::string& holder : call.store.index().tokensNamed("rankingName", name))
        if (holder != call.token()) return refused("That name is taken.");
    setTextRecord(account, kRankingName, name);
    return Json{{"status", 0}};
}

/// A score board keeps each player's best score and when it was first reached.
Reply uploadScore(Call& call) {
    Account account = call.account();
    const Json board = boardOf(call, call.number("lbNum"));
    if (board.is_null() || board.value("lbType", 0) != kScoreBoard) return refused("There is no such score board.");
    if (!isRunning(call, board)) return refused("This board is closed.");
    const int64_t score = call.number("integralNum");
    RecordEntry entry = recordToChange(account, kBoardScores)[std::to_string(board.value("lbNum", 0))];
    if (!entry->is_object()) entry = Json::object();
    if (score > entry->value("best", int64_t{0})) entry = {{"best", score}, {"at", call.now()}};
    return Json{{"status", 0}};
}

/// The name that the rankings show; empty until the player has chosen one.
Reply rankingName(Call& call) {
    return Json{{"status", 0}, {"message", textRecordOf(call.account(), kRankingName)}};
}

}  // namespace

void addLeaderboardStandings(const Json& account, AccountIndex::Standings& into) {
    for (const auto& [lbNum, score] : shownRecord(account, kBoardScores).items()) {
        const Standing standing = scoreOn(account, lbNum);
        into["scores/" + lbNum] = {standing.value, standing.reachedAt};
    }
    // Its row's sums: the orders that the commit settles are in them already.
    into["recharged"] = {fenSettled(account) / kFenInYuan, 0};
    into["spent"] = {goldSpentOf(account), 0};
}

void addLeaderboards(Routes& routes) {
    // The test address has the same routes without the prefix.
    for (const std::string prefix : {"/ranksys", ""}) {
        routes.addSigned(RouteKind::GamesOwn, prefix + "/lbList", boardList);
        routes.addSigned(RouteKind::Players, prefix + "/lbInfo", [](Call& call) { return boardDetail(call, false); });
        routes.addSigned(RouteKind::Players, prefix + "/lbInfoNew", [](Call& call) { return boardDetail(call, true); });
        routes.addSigned(RouteKind::Players, prefix + "/setUserInfo", setName);
        routes.addSigned(RouteKind::GamesOwn, prefix + "/integralSetUser", uploadScore);
        routes.addSigned(RouteKind::GamesOwn, prefix + "/getUserInfo", rankingName);
    }
}

}  // namespace service
