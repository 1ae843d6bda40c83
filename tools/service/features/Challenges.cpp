#include <fmt/format.h>

#include <algorithm>

#include "service/ChinaTime.h"
#include "service/Ledger.h"
#include "service/Routes.h"

// The challenge stages: their groups and labels, the player's pass log, the check before a logged stage opens, the
// sweep, and the decisive battle that is open now. The groups, stages and battles are the service's own tables.
namespace service {
namespace {

constexpr int kAccepted = 1, kDeclined = 0;
constexpr int kLoggedPasses = 10;
constexpr int64_t kMillis = 1000, kHoursPerDay = 24;
/// The epoch was a Thursday; weeks are numbered from Monday, 1, to Sunday, 7.
constexpr int64_t kEpochWeekday = 3;

struct Moment {
    int hour, week, day;
};

Moment inChina(int64_t seconds) {
    const std::tm parts = chinaCalendar(seconds);
    return {parts.tm_hour, static_cast<int>((chinaDayOf(seconds) + kEpochWeekday) % 7 + 1), parts.tm_mday};
}

/// A group whose row asks for hours "from now" opens that many hours after the present one, for two hours, so that
/// the sample always has one group outside its time.
Json groupOf(const Call& call, Json group) {
    if (group.contains("opens_in_hours")) {
        const int first = (inChina(call.now()).hour + group.at("opens_in_hours").get<int>()) % kHoursPerDay;
        group["time_limit"] = {first, (first + 1) % kHoursPerDay};
        group.erase("opens_in_hours");
    }
    return group;
}

Json findGroup(const Call& call, int64_t gpid) {
    const Json row = findRow(table(call, "challenge_groups"), "gpid", gpid);
    return row.is_null() ? row : groupOf(call, row);
}

Json stagesOf(const Call& call, int64_t gpid) {
    Json stages = Json::array();
    for (const Json& stage : table(call, "challenge_stages"))
        if (stage.value("gpid", 0) == gpid) stages.push_back(stage);
    return stages;
}

Json findStage(const Call& call, int64_t gpid, int64_t gkid) {
    return findRow(stagesOf(call, gpid), "gkid", gkid);
}

/// Only the date range: the hours of a group are the game's to show, and a stage that it lists stays enterable.
bool isInItsDates(const Call& call, const Json& group) {
    const int64_t now = call.now() * kMillis;
    if (group.value("display_model", 0) != 2) return true;
    return now >= group.value("start_time", int64_t{0}) && now <= group.value("end_time", int64_t{0});
}

Reply groups(Call& call) {
    Json data = Json::array();
    for (const Json& group : table(call, "challenge_groups")) data.push_back(groupOf(call, group));
    const Moment now = inChina(call.now());
    return Json{{"status", kAccepted},
                {"data", data},
                {"label", table(call, "challenge_labels")},
                {"log", listRecordOf(call.account(), kChallengeLog)},
                {"serverNowTime", call.now() * kMillis},
                {"timeDate", {{"week", now.week}, {"day", now.day}}}};
}

Reply stages(Call& call) {
    if (findGroup(call, call.number("gpid")).is_null()) return Json{{"status", kDeclined}, {"data", Json::array()}};
    return Json{{"status", kAccepted}, {"data", stagesOf(call, call.number("gpid"))}};
}

/// The names come from the service's tables, whatever the form says.
Reply passLog(Call& call) {
    const Json group = findGroup(call, call.number("gpid"));
    const Json stage = findStage(call, call.number("gpid"), call.number("gkid"));
    if (group.is_null() || stage.is_null()) return Json{{"status", kDeclined}};
    RecordEntry kept = listRecordToChange(call.account(), kChallengeLog);
    Json log = *kept;
    log.insert(log.begin(), Json{{"gpid", group.at("gpid")},
                                 {"gpname", group.value("gpname", "")},
                                 {"gkid", stage.at("gkid")},
                                 {"gkname", stage.value("gkname", "")},
                                 {"passTime", call.now() * kMillis}});
    if (log.size() > kLoggedPasses) log.erase(log.begin() + kLoggedPasses, log.end());
    kept = std::move(log);
    return Json{{"status", kAccepted}};
}

/// "gkid" is the stage's index here, one less than its id.
Reply enterCheck(Call& call) {
    const Json group = findGroup(call, call.number("gpid"));
    const Json stage = findStage(call, call.number("gpid"), call.number("gkid") + 1);
    if (group.is_null() || stage.is_null() || !isInItsDates(call, group))
        return Json{{"status", kDeclined}, {"msg", "This stage is not open."}};
    return Json{{"status", kAccepted}};
}

Json sweepMessage(int status, Json members) {
    members["status"] = status;
    return Json{{"status", kAccepted}, {"message", std::move(members)}};
}

/// The cost is one row of "dic_sweep_cost", named by the stage's "sweep_type"; the rewards are the row of
/// "dic_sweep". A sweep needs a won battle of the stage, as the victory claim records it, and the cost in hand. The
/// mall's goods of the rewards are owed until the game's receipts fetch them, so that a sweep whose answer never
/// reaches the game loses none; special goods are counted here.
Reply sweep(Call& call) {
    const int64_t stageId = call.number("gk_id");
    call.checkSignedCode(
        fmt::format("&gkid={}&cycle={}&difficulty={}", stageId, call.number("cycleNum"), call.number("difficulty")));
    const Json row = findRow(table(call, "dic_sweep"), "gkid", stageId);
    const Json stages = table(call, "dic_gk");
    if (row.is_null() || stageId < 1 || stageId > static_cast<int64_t>(stages.size()))
        return sweepMessage(kDeclined, {{"err_msg", "This stage cannot be swept."}});

    Account account = call.account();
    const Json& wins = recordOf(account, kStageWins);
    if (!wins.contains(std::to_string(stageId - 1)) && !wins.contains(std::to_string(stageId)))
        return sweepMessage(kDeclined, {{"err_msg", "Win this stage once before you sweep it."}});
    const Json cost =
        findRow(table(call, "dic_sweep_cost"), "sweep_type", stages.at(stageId - 1).value("sweep_type", 0));
    const int costItem = cost.is_null() ? 0 : cost.value("specialItem", 0);
    const int costCount = cost.is_null() ? 0 : cost.value("sweep_cost", 0);
    if (costCount > 0 && specialGoodsOf(account, costItem) < costCount)
        return sweepMessage(kDeclined, {{"err_msg", "You have too few sweep tokens."}});
    if (costCount > 0) addSpecialGoods(account, costItem, -costCount);

    Json rewards = Json::array();
    const auto grant = [&](const std::string& list) {
        std::string text = row.value(list, "");
        for (size_t start = 0; start < text.size();) {
            const size_t end = std::min(text.find(',', start), text.size());
            const int id = std::atoi(text.substr(start, end - start).c_str());
            if (id > 0) {
                rewards.push_back({{"itemID", id}, {"itemNum", 1}});
                GoldId::isCountedReward(id) ? addSpecialGoods(account, id, 1) : oweGoods(account, id, 1);
            }
            start = end + 1;
        }
    };
    grant("reward_specialItem");
    grant("reward_item");
    return sweepMessage(kAccepted, {{"rewardList", rewards}});
}

Json decisiveSuccess(Json juezhan) {
    return Json{{"status", kAccepted}, {"message", {{"juezhan", std::move(juezhan)}}}};
}

int medalStage(const Call& call, int64_t battle, int64_t score) {
    int stage = 0;
    for (const Json& medal : table(call, "juezhan_medal"))
        if (medal.value("juezhan_id", int64_t{0}) == battle && score >= medal.value("score", int64_t{0}))
            stage = std::max(stage, medal.value("stage", 0));
    return stage;
}

/// The open decisive battle is the first row of "challenge_decisive" whose time holds now.
Reply decisiveBattle(Call& call) {
    call.checkSignedCode();
    const int64_t now = call.now() * kMillis;
    for (const Json& battle : table(call, "challenge_decisive")) {
        if (now < battle.value("startTime", int64_t{0}) || now > battle.value("endTime", int64_t{0})) continue;
        const std::string id = std::to_string(battle.value("battleID", 0));
        const Json& scores = recordOf(call.account(), kDecisiveScores);
        const int64_t score = scores.value(id, int64_t{0});
        const int stage = medalStage(call, battle.value("battleID", int64_t{0}), score);
        Json info = battle;
        info["countdown"] = battle.value("endTime", int64_t{0}) - now;
        return decisiveSuccess(
            {{"bossBattleInfo", info}, {"userBossBattle", {{"score", score}, {"date", now}, {"stage", stage}}}});
    }
    return Json{{"status", kDeclined}, {"message", {{"err_message", "No decisive battle is open."}}}};
}

/// Keyed by the decisive battle, as the game reads the keys.
Reply decisiveHistory(Call& call) {
    call.checkSignedCode();
    Json history = Json::object();
    const Json& scores = recordOf(call.account(), kDecisiveScores);
    // Only the numbers that a report names are kept; a key of some older state that is none is passed over.
    for (const auto& [id, score] : scores.items()) {
        char* end = nullptr;
        const int64_t battle = std::strtoll(id.c_str(), &end, 10);
        if (id.empty() || *end != '\0' || !score.is_number_integer()) continue;
        history[id] = {{"stage", medalStage(call, battle, score.get<int64_t>())}, {"score", score}};
    }
    return decisiveSuccess({{"historyScore", history}});
}

}  // namespace

void addChallenges(Routes& routes) {
    // Form posts without a signature: the account is the form's "gameToken".
    routes.add(RouteKind::GamesOwn, "/getChallengeGKGroupConfig", groups);
    routes.add(RouteKind::Players, "/getChallengeGKConfig", stages);
    routes.add(RouteKind::GamesOwn, "/uploadUserChallengeGKPassLog", passLog);
    routes.add(RouteKind::Players, "/enterChallengeGKReq", enterCheck);
    routes.addSigned(RouteKind::OwedGrant, "/sweepUserGKReward2024",
                     readsRecords(sweep, [](const std::string& message) {
                         return sweepMessage(kDeclined, {{"err_msg", message}});
                     }));
    routes.addSigned(RouteKind::GamesOwn, "/getBossBattle", decisiveBattle);
    routes.addSigned(RouteKind::GamesOwn, "/getBossBattleHistoryScore", decisiveHistory);
}

}  // namespace service
