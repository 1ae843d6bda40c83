#include "screens/classic/sortie/StageStart.h"

#include <fmt/format.h>

#include <random>
#include <set>

#include <nlohmann/json.hpp>

#include "app/Localization.h"
#include "core/JsonAccess.h"
#include "core/Settings.h"
#include "data/ChessData.h"
#include "data/FunctionConst.h"
#include "data/ModConst.h"
#include "net/AnalyticsEvent.h"
#include "net/FormPost.h"
#include "net/HttpManager.h"
#include "net/KeptList.h"
#include "net/StatConfig.h"
#include "platform/engine/base/Immortal.h"
#include "platform/engine/system/Log.h"
#include "platform/engine/system/UserDefault.h"
#include "state/History.h"
#include "ui/common/GlobalPrompt.h"

using nlohmann::json;

bool StageStartInfo::heard() const {
    return status > 0 || isRefusal();
}

namespace stage_start {
namespace {

constexpr size_t kLongestSign = 29;

/// The stages whose read has named a price for a start: a start of theirs that the service grants may have taken gold
/// or items at the service.
std::set<int>& pricedStages() {
    return engine::immortal<std::set<int>>();
}

/// The stages whose last read named a price and no free start left: their next start takes that price at the service.
struct PaidStages {
    std::set<int> stages;
};

std::set<int>& paidStages() {
    return engine::immortal<PaidStages>().stages;
}

/// What a start took is the service's to count: the purse and the items held show its ledger as the answer leaves it,
/// not what the game held before the start. Only the service's refusal took nothing: a start whose answer never came
/// may have been paid all the same.
void readWhatTheStartTook(int stage) {
    if (!pricedStages().contains(stage)) return;
    if (StatConfig* client = StatConfig::getInstance()) client->downloadPayRecoder(qvData->playerToken);
    qvData->getPlayerCreditsItemList();
}

/// The tries of the starts that the game owes an answer to, by stage, kept before each start goes, so that a start
/// sent again after no answer came (a time-out, a page in the service's place, an answer lost on the way back, the game
/// killed before it came) is the same start to the service: granted as before, neither paid nor counted again.
constexpr const char* kStartTriesKey = "stageStartTries";
constexpr size_t kStartTryDigits = 32;

json keptStartTries() {
    json tries = json::parse(engine::UserDefault::getString(kStartTriesKey), nullptr, false);
    return tries.is_object() ? tries : json::object();
}

void keepStartTries(const json& tries) {
    if (!engine::UserDefault::setString(kStartTriesKey, tries.dump()))
        engine::log::warn("cannot keep the start's try: a lost answer to it may charge the start again");
}

/// The try that the stage's start owes an answer to; empty when there is none.
std::string keptStartTryOf(int stage) {
    const json tries = keptStartTries();
    const json& kept = js::member(tries, std::to_string(stage));
    return kept.is_string() && kept.get<std::string>().size() == kStartTryDigits ? kept.get<std::string>() : "";
}

/// The same, or a new one from the system's own randomness.
std::string startTryOf(int stage) {
    if (std::string kept = keptStartTryOf(stage); !kept.empty()) return kept;
    json tries = keptStartTries();
    const std::string key = std::to_string(stage);
    std::random_device device;
    std::string id = fmt::format("{:08x}{:08x}{:08x}{:08x}", device(), device(), device(), device());
    tries[key] = id;
    keepStartTries(tries);
    return id;
}

/// The last try of each stage whose grant the game heard, by stage: the read and the start name it, so that the
/// service, which holds a paid start for the account whatever the device kept, knows that this device heard that
/// grant and marched on it, and sells the next start as the day's count says.
constexpr const char* kStartsHeardKey = "stageStartsHeard";

json startsHeard() {
    json heard = json::parse(engine::UserDefault::getString(kStartsHeardKey), nullptr, false);
    return heard.is_object() ? heard : json::object();
}

std::string heardStartTryOf(int stage) {
    const json heard = startsHeard();
    const json& id = js::member(heard, std::to_string(stage));
    return id.is_string() && id.get<std::string>().size() == kStartTryDigits ? id.get<std::string>() : "";
}

/// A start's yes is a grant: its sign with it, or it is JSON of another shape.
constexpr const char* kStartYesCarries[] = {"sign"};

/// Only the service's word ends the try, as it ends every kept entry: its grant with the sign, or a refusal that it
/// marks final, which granted nothing. Whatever else came, JSON of another shape, a list, a refusal that may pass or
/// no answer, the service may have granted and paid the start, and the try stays for the next one.
void answeredStartTry(int stage, const std::string& id) {
    json tries = keptStartTries();
    const std::string key = std::to_string(stage);
    if (js::member(tries, key) != id) return;
    json heard = startsHeard();
    heard[key] = id;
    if (!engine::UserDefault::setString(kStartsHeardKey, heard.dump()))
        engine::log::warn("cannot keep the start's heard try: the service may offer its paid start again");
    tries.erase(key);
    keepStartTries(tries);
}

struct Exchange {
    const char* name;
    const char* olderPath;
    Endpoint newer;
    /// Whether the answer's "message" holds a sign for the battle's reward request.
    bool (*issuesSign)(const ServiceReply& reply);
};

const json& messageOf(const ServiceReply& reply) {
    return js::member(reply.body(), "message");
}

constexpr Exchange kRead{
    "getUserStartGKInfo", "/getuserstartgkinfo", Endpoint::GetUserStartGKInfo2024, [](const ServiceReply& reply) {
        const int code = reply.code();
        return (code > 0 || code == StageStartInfo::kRewardsUsedUp) && js::getInt(messageOf(reply), "status") > 0;
    }};
constexpr Exchange kRegister{
    "getRewardInfoBeforeStart", "/userstartgkinfo", Endpoint::UserStartGKInfo2024,
    [](const ServiceReply& reply) { return kept_list::wordOn(reply, kStartYesCarries) == kept_list::Word::Yes; }};

constexpr std::pair<const char*, int StageStartInfo::*> kNumbers[] = {
    {"time_limit", &StageStartInfo::time_limit},
    {"maxNum", &StageStartInfo::maxNum},
    {"sumNum", &StageStartInfo::sumNum},
    {"freeNum", &StageStartInfo::freeNum},
    {"cfgFreeNum", &StageStartInfo::cfgFreeNum},
    {"userPayPlayNum", &StageStartInfo::userPayPlayNum},
    {"costType", &StageStartInfo::costType},
    {"costID", &StageStartInfo::costID},
    {"payNum", &StageStartInfo::payNum},
    {"curTicketNum", &StageStartInfo::curTicketNum},
    {"costSiID", &StageStartInfo::costSiID},
    {"paySiNum", &StageStartInfo::paySiNum},
    {"curTicketGoodsNum", &StageStartInfo::curTicketGoodsNum},
    {"payGoldNum", &StageStartInfo::payGoldNum},
    {"curTicketGoldNum", &StageStartInfo::curTicketGoldNum},
};

StageStartInfo parse(const ServiceReply& reply) {
    StageStartInfo info{.status = reply.code()};
    for (const auto& [key, member] : kNumbers) info.*member = js::getInt(messageOf(reply), key, info.*member);
    return info;
}

void send(const Exchange& exchange, int stage, int bossId, const Callback& done) {
    const int cycle = history->var(modConst->VAR_CYCLE);
    const int difficulty = history->var(modConst->VAR_DIFFICULTY);
    json body{{"gkid", stage}, {"cycle", cycle}, {"difficulty", difficulty}, {"sign", history->reward_name}};
    std::string checkText =
        fmt::format("&gkid={}&cycle={}&difficulty={}&sign={}", stage, cycle, difficulty, history->reward_name);
    if (bossId > 0) {
        body["bossID"] = bossId;
        checkText += fmt::format("&bossID={}", bossId);
    }
    HttpManager* http = HttpManager::getInstance();

    // The read names a try still owed an answer, so that the start that it may have paid is offered again.
    std::string startTry;
    if (http->hasToken()) startTry = &exchange == &kRegister ? startTryOf(stage) : keptStartTryOf(stage);
    if (!startTry.empty()) body["startTry"] = startTry;
    if (const std::string heard = heardStartTryOf(stage); http->hasToken() && !heard.empty()) body["heardTry"] = heard;

    const auto onReply = [&exchange, done, stage, startTry](const ServiceReply& reply) {
        engine::log::debug("{} = {}", exchange.name, js::dump(messageOf(reply)));
        if (&exchange == &kRegister && !startTry.empty() && kept_list::dropsTheEntry(reply, kStartYesCarries))
            answeredStartTry(stage, startTry);
        StageStartInfo info = parse(reply);
        const bool priced = info.payNum > 0 || info.paySiNum > 0 || info.payGoldNum > 0;
        if (&exchange == &kRead && priced) pricedStages().insert(stage);
        if (&exchange == &kRead && info.heard()) {
            if (priced && info.freeNum <= 0)
                paidStages().insert(stage);
            else
                paidStages().erase(stage);
        }
        if (&exchange == &kRegister && (reply.code() == 1 || !online::refusedByTheService(reply)))
            readWhatTheStartTook(stage);
        info.reached = reply.reached();
        // Why a start was turned down, in the words of every refusal of the service's, whatever its code: never an
        // empty word, nor the network's for a refusal. Any other answer, or none, asks the player to try again, as a
        // start may.
        info.err_msg = online::refusedByTheService(reply) ? online::refusalWords(reply, LL("qingqiushibai"))
                                                          : LL("wangluocuowuqingchongshi");
        // A paid start that came to no word of the service's is told by the rule of purchases: it may have been paid,
        // and its next try, the same to the service, is not paid again.
        info.mayHaveBeenPaid = &exchange == &kRegister && reply.code() != 1 && !online::refusedByTheService(reply) &&
                               paidStages().contains(stage);
        if (exchange.issuesSign(reply)) info.sign = js::getString(messageOf(reply), "sign").substr(0, kLongestSign);
        done(info);
    };
    if (!http->hasToken())
        done({.status = HttpManager::kTransportFailed, .err_msg = LL("wangluocuowuqingchongshi"), .reached = false});
    else if (checkSceneIsWard(stage))
        http->postJsonNew(funConst->url(exchange.newer), body, onReply, checkText);
    else
        http->postJson(exchange.olderPath, body, onReply, settings::get(settings::kApiHost));
}

int currentStage() {
    return history->game_scene + 1;
}

void registerStart(int stage, int bossId, const Callback& done) {
    if (!checkSceneIsWard(stage))
        host::AnalyticsSink::current().setUserProperties({{"current_lab", history->var(modConst->VAR_CYCLE)}});
    send(kRegister, stage, bossId, done);
}

}  // namespace

void keepSign(const StageStartInfo& answer) {
    if (answer.sign) history->reward_name = *answer.sign;
}

void tellNotStarted(const StageStartInfo& answer) {
    if (answer.mayHaveBeenPaid) return GlobalPrompt::showGlobalPrompt(LL("paid_start_unheard"));
    if (!answer.reached) return online::sayUnreachable();
    GlobalPrompt::showGlobalPrompt(answer.err_msg);
}

bool checkSceneIsWard() {
    return checkSceneIsWard(currentStage());
}

bool checkSceneIsWard(int stage) {
    return modConst->NEW_BATTLE_REWARD == 1 && qvData->netWard.contains(stage);
}

void getUserStartGKInfo(int bossId, Callback done) {
    history->reward_name.clear();
    send(kRead, currentStage(), bossId, done);
}

void getRewardInfoBeforeStart(int bossId, Callback done) {
    registerStart(currentStage(), bossId, done);
}

void getUserStartGKInfoOf(int stage, Callback done) {
    history->reward_name.clear();
    send(kRead, stage, 0, done);
}

void getRewardInfoBeforeStartOf(int stage, Callback done) {
    registerStart(stage, 0, done);
}

}  // namespace stage_start
