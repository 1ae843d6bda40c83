#include <fmt/format.h>

#include <algorithm>
#include <iterator>
#include <ranges>

#include "service/Ledger.h"
#include "service/Routes.h"

namespace service {

/// In features/Tower.cpp: the floor's clear, with the generals who fought it, and its first clear. Refuses a floor
/// that the tower table lacks. True when the account had not cleared the floor since the tower was last reset.
bool recordTowerClear(Call& call, int64_t towerId, int64_t warId, const std::vector<int64_t>& heroes);
/// In features/WorldBoss.cpp: the fight's damage off the boss's HP, which all players share, and on the player's board.
void recordBossHurt(Call& call, int64_t bossId, int64_t hurt);
/// In features/WorldBoss.cpp: the boss of the fight that the account began, which only its first report counts; 0
/// when none is open.
int64_t takeBossFight(Call& call);
/// In features/OlderWorldBoss.cpp: the damage that the older boss's fight reports with its stage reward. Empty when it
/// is counted, else why it is refused.
std::string countOlderBossFight(Call& call);

namespace {

constexpr int kGoldCurrency = GoldId::kGold;
/// The widest id of a battle that the game gives, as its saves keep it.
constexpr size_t kWinIdBytes = 64;

/// The goods of the first row of "json/battle_rewards" for that kind of battle; a row without an id fits all of them.
/// What the service keeps for the player is credited here, and the rest is left to the game.
Json payOut(Call& call, const std::string& kind, int64_t id) {
    Account account = call.account();
    for (const Json& row : table(call, "battle_rewards")) {
        if (row.at("kind") != kind || row.value("id", id) != id) continue;
        for (const Json& goods : row.at("goods")) {
            const int goldId = goods.at("gid");
            if (goldId == kGoldCurrency) addGold(account, goods.at("num"));
            if (GoldId::isCountedReward(goldId)) addSpecialGoods(account, goldId, goods.at("num"));
        }
        return row.at("goods");
    }
    return Json::array();
}

void keepBest(RecordEntry record, int64_t value) {
    record = record->is_number_integer() ? std::max(record->get<int64_t>(), value) : value;
}

Reply warEnd(Call& call, const std::string& kind, int64_t id) {
    Json reply{{"status", 1}};
    reply["message"][kind]["goods"] = payOut(call, kind, id);
    return reply;
}

/// What a refused end of a fight outside the stages tells the player.
Json refusedEnd(const std::string& reason) {
    return Json{{"status", 0}, {"message", {{"err_msg", reason}}}};
}

Json refusedReward(const std::string& reason) {
    return Json{{"status", 1}, {"message", {{"status", 0}, {"err_msg", reason}}}};
}

bool isStage(const Call& call, int64_t stage) {
    return stage > 0 && !findRow(table(call, "dic_gk"), "gkid", stage).is_null();
}

int64_t firstStage(const Call& call) {
    int64_t first = 0;
    for (const Json& row : table(call, "dic_gk")) {
        const int64_t stage = row.value("gkid", int64_t{0});
        if (stage > 0 && (first == 0 || stage < first)) first = stage;
    }
    return first;
}

bool holds(const Json& stages, int64_t stage) {
    return std::ranges::any_of(stages, [stage](const Json& won) { return won == stage; });
}

/// How many playthroughs an account keeps the wins of, by their ids. None is forgotten, since a save of any of them
/// may fight its stages again: a report that would begin one more is refused, and pays nothing.
constexpr size_t kPlaythroughsKept = 1024;

/// Whether the report names a playthrough that the account has not kept the wins of, where it keeps as many as it may.
bool beginsOneTooMany(Call& call) {
    const std::string game = call.field("game");
    if (game.empty() || !holdsRecord(call.account(), kGameWins)) return false;
    const Json& games = listRecordOf(call.account(), kGameWins);
    return games.size() >= kPlaythroughsKept &&
           std::ranges::none_of(games, [&game](const Json& kept) { return kept.value("game", "") == game; });
}

/// The stages won in the account's playthrough, the game's that wins them.
/// A report that names its playthrough ("game") pays the stage's first win once in it, however often a save from
/// before the win is loaded and the stage won again; a playthrough new to the service starts with no wins where it
/// wins the first stage, as a new game does, and else goes on from the wins of the reports that named none, as a save
/// of an older game that it continues.
/// A report of an older game names none, and its wins are those of the playthrough of its reports: a win of the first
/// stage begins a playthrough, a new game or one loaded from before that win, whose stages pay their first wins as the
/// first one's did, since a new game begun after the first stage alone looks as that stage won twice.
RecordEntry playthroughWins(Call& call, int64_t stage) {
    Account account = call.account();
    const bool counted = holdsRecord(account, kPlaythroughWins);
    RecordEntry wins = listRecordToChange(account, kPlaythroughWins);
    if (!counted) {
        // An account from before playthroughs were told apart is in its first.
        const Json& before = recordOf(account, kStageWins);
        for (const Json& row : table(call, "dic_gk"))
            if (before.contains(std::to_string(row.value("gkid", int64_t{0})))) wins.push_back(row.at("gkid"));
    }
    const std::string game = call.field("game");
    if (game.empty()) {
        if (stage == firstStage(call)) wins = Json::array();
        return wins;
    }
    RecordEntry kept = listRecordToChange(account, kGameWins);
    Json games = *kept;
    auto found = std::ranges::find_if(games, [&game](const Json& kept) { return kept.value("game", "") == game; });
    if (found == games.end()) {
        games.push_back({{"game", game}, {"wins", stage == firstStage(call) ? Json::array() : *wins}});
        found = std::prev(games.end());
    }
    const size_t at = static_cast<size_t>(found - games.begin());
    kept = std::move(games);
    RecordEntry played = kept[at]["wins"];
    if (!played->is_array()) played = Json::array();
    return played;
}

/// A report with a sign uses up the start that handed it out; one without pays a stage's first win in the
/// playthrough, unless the stage's rewards are limited to its starts (`json/stage_limits`). So a report sent again
/// pays nothing.
bool usesUpItsStart(Call& call, int64_t stage) {
    const std::string key = std::to_string(stage), sign = call.field("sign");
    Account account = call.account();
    if (sign.empty())
        return findRow(table(call, "stage_limits"), "gkid", stage).is_null() &&
               !holds(playthroughWins(call, stage), stage);
    if (!holdsRecord(account, kStageSigns)) return false;
    RecordEntry signs = recordToChange(account, kStageSigns);
    if (signs->value(key, Json()) != sign) return false;
    signs.erase(key);
    // The start is fought: its try, sent again, is a new start.
    if (const Json& tries = recordOf(account, kStageTries);
        tries.contains(key) && tries.at(key).value("sign", "") == sign)
        recordToChange(account, kStageTries).erase(key);
    return true;
}

/// What a refused report tells the player at the victory.
std::string whyUnpaid(const Call& call, int64_t stage) {
    if (!call.field("sign").empty()) return "This start's reward has been paid already.";
    if (!findRow(table(call, "stage_limits"), "gkid", stage).is_null())
        return "This stage pays its rewards only for a rewarded start.";
    return "This stage's first-win rewards were received before in this game.";
}

/// The goods of the first row of "json/battle_rewards" for the stage, nothing credited.
Json stageGoods(const Call& call, int64_t stage) {
    for (const Json& row : table(call, "battle_rewards"))
        if (row.at("kind") == "stage" && row.value("id", stage) == stage) return row.at("goods");
    return Json::array();
}

/// Whether a report of a stage that its playthrough has won comes from a game that lacks the first win's goods, as one
/// loaded from a save before they reached its bag ("heldWin" 0): a report without a sign of a stage whose rewards no
/// start limits. A game that does not say so holds them, as an older one does.
bool lacksTheWinsGoods(const Call& call, int64_t stage) {
    return call.field("sign").empty() && !call.field("game").empty() && call.field("heldWin") == "0" &&
           findRow(table(call, "stage_limits"), "gkid", stage).is_null();
}

/// The win that a report names, whose goods are owed to it alone: the stage and the battle ("win") that the game named
/// as it opened, which only the games whose saves name that battle take; by the stage alone for an older game's.
std::string winOf(const Call& call, int64_t stage) {
    return winKey(stage, call.field("win"));
}

/// The mall's goods of a stage's first win come anew to a game of its playthrough that lacks them, owed to it as they
/// were the first time; what the service holds for the account, gold and special goods, it has had, and the win is not
/// counted again. A report that names its battle is owed them for that battle, and what an earlier battle of the stage
/// left owing stays that battle's, for the saves that name it. An older game's, which names none, took what the win
/// left owing before, and a receipt that fetched it, which no save had yet, is answered no more: the goods come once,
/// by this win.
Reply paidAgainToTheGame(Call& call, int64_t stage) {
    Account account = call.account();
    const std::string game = call.field("game"), win = winOf(call, stage);
    if (call.field("win").empty()) forgetTheWinsOwing(account, game, win);
    if (call.field("win").empty() && holdsRecord(account, kReceiptsTaken))
        for (RecordEntry taken = listRecordToChange(account, kReceiptsTaken);
             size_t at : std::views::iota(size_t{0}, taken->size()))
            if (const Json& receipt = *taken[at]; receipt.is_object() && receipt.value("held", false) &&
                                                  receipt.value("game", "") == game &&
                                                  receipt.value("stage", int64_t{0}) == stage) {
                taken[at].erase("held");
                taken[at]["replaced"] = true;
            }
    Json rewards = Json::array();
    for (const Json& goods : stageGoods(call, stage))
        if (const int goldId = goods.at("gid"); goldId > 0 && goldId < kGoldCurrency) {
            rewards.push_back({{"itemID", goldId}, {"itemNum", goods.at("num")}});
            oweToAWin(account, game, win, goldId, goods.at("num"));
        }
    if (rewards.empty()) return refusedReward(whyUnpaid(call, stage));
    return Json{{"status", 1}, {"message", {{"status", 1}, {"rewardList", rewards}, {"owed", true}}}};
}

/// Whether a report of its playthrough's win would owe for more wins than the playthrough may be owed for at once.
bool owesTooManyWins(Call& call, int64_t stage) {
    const std::string game = call.field("game");
    return !game.empty() && !call.fields.contains("bossID") && winsOwing(call.account(), game) >= kWinsOwingKept &&
           owedToAWin(call.account(), game, winOf(call, stage)).empty();
}

Reply stageReward(Call& call) {
    const int64_t stage = call.number("gkid");
    if (!isStage(call, stage)) return refusedReward("There is no such stage.");
    if (call.field("win").size() > kWinIdBytes) return refusedReward("That is no battle of the game's.");
    if (beginsOneTooMany(call))
        return refusedReward(
            "This account has begun more games than the service keeps; this one's rewards cannot be "
            "paid.");
    if (owesTooManyWins(call, stage))
        return refusedReward(
            "This game is owed the goods of many wins that its saves have not taken; load the game "
            "that won one of them first.");
    // The older world boss's fight is counted once for the fight that was begun; a refused report pays no reward.
    if (call.fields.contains("bossID")) {
        if (const std::string refusal = countOlderBossFight(call); !refusal.empty()) return refusedReward(refusal);
    } else if (!usesUpItsStart(call, stage)) {
        if (lacksTheWinsGoods(call, stage)) return paidAgainToTheGame(call, stage);
        return refusedReward(whyUnpaid(call, stage));
    }
    // A stage's win, its first in the playthrough or a signed start's, owes its goods to the win that its report
    // names, in its playthrough, alone; the older boss's fight and an older game's report owe them to the account.
    const std::string game = !call.fields.contains("bossID") ? call.field("game") : "", win = winOf(call, stage);
    // The mall's goods of every victory that pays, a start's by its sign, a stage's first win in the playthrough and
    // the older boss's fight, are owed until the game's receipts fetch them, so that a report whose answer never
    // reaches the game loses none of them; the reply says so ("owed"). Each is paid once, by the rules above, so no
    // report of the client's makes the service owe more than one reward of each win.
    Json rewards = Json::array();
    for (const Json& goods : payOut(call, "stage", stage)) {
        rewards.push_back({{"itemID", goods.at("gid")}, {"itemNum", goods.at("num")}});
        if (const int goldId = goods.at("gid"); goldId > 0 && goldId < kGoldCurrency)
            game.empty() ? oweGoods(call.account(), goldId, goods.at("num"))
                         : oweToAWin(call.account(), game, win, goldId, goods.at("num"));
    }
    RecordEntry wins = recordToChange(call.account(), kStageWins)[std::to_string(stage)];
    wins = wins->is_number_integer() ? wins->get<int64_t>() + 1 : 1;
    if (RecordEntry played = playthroughWins(call, stage); !holds(played, stage)) played.push_back(stage);

    if (rewards.empty()) return refusedReward("This stage pays no reward.");
    return Json{{"status", 1}, {"message", {{"status", 1}, {"rewardList", rewards}, {"owed", true}}}};
}

Reply stageReward2024(Call& call) {
    call.checkSignedCode();
    return stageReward(call);
}

Reply towerEnd(Call& call) {
    call.checkSignedCode(fmt::format("&towerID={}&warID={}&win={}&hids={}", call.number("towerID"),
                                     call.number("warID"), call.number("win"), call.field("hids")));
    if (call.number("win") != 1) throw Refusal(kBadRequest, "only a won floor is reported");
    const bool newlyCleared =
        recordTowerClear(call, call.number("towerID"), call.number("warID"), call.numbers("hids"));
    keepBest(recordToChange(call.account(), kTowerFloors)[std::to_string(call.number("towerID"))],
             call.number("warID"));
    // A floor pays its clear once between two resets, as a stage its first win: one reported again, as a battle won
    // again from its autosave after the first report's answer was lost, is refused in words and pays nothing.
    if (!newlyCleared)
        return Json{{"status", 0},
                    {"message",
                     {{"err_msg",
                       "This floor's rewards were received before; it pays again once the "
                       "tower is reset."}}}};
    // The mall's goods of a floor that the account clears anew are owed, in pieces as the tower counts them, until the
    // game's receipts fetch them, so that a report whose answer never reaches the game loses none; the reply says so
    // ("owed").
    const Json goods = payOut(call, "tower", call.number("towerID"));
    for (const Json& each : goods)
        if (const int goldId = each.at("gid"); goldId > 0 && goldId < kGoldCurrency && each.at("num") > 0)
            owePieces(call.account(), goldId, each.at("num"));
    Json reply{{"status", 1}};
    reply["message"]["tower"] = {{"goods", goods}, {"owed", true}};
    return reply;
}

Reply decisiveEnd(Call& call) {
    call.checkSignedCode(fmt::format("&battleID={}&warID={}&stage={}&score={}&resetTimes={}", call.number("battleID"),
                                     call.number("warID"), call.number("stage"), call.number("score"),
                                     call.number("resetTimes")));
    // Only the battles of the table are kept, so that no number of the client's choosing adds to the account.
    if (findRow(table(call, "challenge_decisive"), "battleID", call.number("battleID")).is_null())
        throw Refusal(kBadRequest, "no such decisive battle");
    keepBest(recordToChange(call.account(), kDecisiveScores)[std::to_string(call.number("battleID"))],
             call.number("score"));
    return warEnd(call, "juezhan", call.number("battleID"));
}

Reply worldBossEnd(Call& call) {
    call.checkSignedCode(
        fmt::format("&id={}&hid={}&hurt={}", call.field("id"), call.field("hid"), call.number("hurt")));
    Account account = call.account();
    const int64_t boss = takeBossFight(call);
    if (boss == 0) return refusedEnd("No fight against the boss is open.");
    keepBest(recordToChange(account, kBossHurt)[std::to_string(boss)], call.number("hurt"));
    recordBossHurt(call, boss, call.number("hurt"));
    // Paid once for the fight that was begun, so its mall goods are owed until the game's receipts fetch them, and a
    // report whose answer never reaches the game loses none; the reply says so ("owed").
    const Json goods = payOut(call, "worldboss", boss);
    for (const Json& each : goods)
        if (const int goldId = each.at("gid"); goldId > 0 && goldId < kGoldCurrency && each.at("num") > 0)
            oweGoods(account, goldId, each.at("num"));
    Json reply{{"status", 1}};
    reply["message"]["worldboss"] = {{"goods", goods}, {"owed", true}};
    return reply;
}

}  // namespace

void addBattleResults(Routes& routes) {
    routes.addSigned(RouteKind::OwedGrant, "/updateusergkreward", readsRecords(stageReward, refusedReward));
    routes.addSigned(RouteKind::OwedGrant, "/updateUserGKReward2024", readsRecords(stageReward2024, refusedReward));
    routes.addSigned(RouteKind::OwedGrant, "/setTowerWarEnd", readsRecords(towerEnd, refusedEnd));
    routes.addSigned(RouteKind::PaidInItsAnswer, "/setBossBattleWarEnd", readsRecords(decisiveEnd, refusedEnd));
    routes.addSigned(RouteKind::OwedGrant, "/setMwWorldBossWarEnd", readsRecords(worldBossEnd, refusedEnd));
}

}  // namespace service
