/*
 * Adds up what a battle recorded, reports it to the service as JSON, and fetches the treasure hunt
 * that the service keeps. The totals and lists are worked out from `battle` when they are asked
 * for, so a report must be built before clearSearchDragons empties it. Fetching runs the other
 * way: a good reply replaces `activity` as a whole, and the caller's callback runs after that. A
 * failed reply leaves the earlier activity in place.
 */
#include "screens/classic/missions/SearchDragonsCtrl.h"

#include <fmt/format.h>
#include <json/value.h>

#include <nlohmann/json.hpp>
#include <ranges>

#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/FunctionConst.h"
#include "data/ModConst.h"
#include "net/FormPost.h"
#include "net/HttpManager.h"
#include "platform/engine/base/Immortal.h"
#include "state/History.h"
#include "state/HistoryActor.h"

using nlohmann::json;

namespace {

constexpr int kServiceOk = 1;

int sumOf(const std::map<int, int>& counts) {
    int sum = 0;
    for (const auto& [key, count] : counts) sum += count;
    return sum;
}

// Each inner pair starts with a string, so the JSON library builds an object of the two and not a
// nested list. With the key "iKilled", the counts {3: 2} become [{"cid":3,"iKilled":2}].
json byClass(const std::map<int, int>& counts, const char* countKey) {
    json list = json::array();
    for (const auto& [classId, count] : counts) list.push_back({{"cid", classId}, {countKey, count}});
    return list;
}

json keysOf(const std::map<int, int>& counts) {
    json list = json::array();
    for (const int key : std::views::keys(counts)) list.push_back(key);
    return list;
}

}  // namespace

SearchDragonsCtrl* SearchDragonsCtrl::getInstance() {
    return &engine::immortal<SearchDragonsCtrl>();
}

int SearchDragonsCtrl::getTotalHeroHarm() const {
    return sumOf(battle.m_heroHarm);
}

int SearchDragonsCtrl::getTotalOwnHurt() const {
    return sumOf(battle.m_ownHurt);
}

// Adds the uses themselves, where getSkillTimesActor counts different strategies. A general with
// {4: 2, 9: 1} adds 3 here but counts as 2 there.
int SearchDragonsCtrl::getSkillTimesTotalActor() const {
    int sum = 0;
    for (const auto& [general, uses] : battle.m_skillTimes) sum += sumOf(uses);
    return sum;
}

SearchDragonsCtrl::BestAction SearchDragonsCtrl::bestOf(const Counts& actions) {
    // The value starts at 0 under the lowest key, so actions that all came to 0 still name a
    // general. With no actions the key is 0, which is no general's key, since keys are ids plus 1.
    BestAction best{actions.empty() ? 0 : actions.begin()->first};
    for (const auto& [key, value] : actions)
        if (value > best.value) best = {key, value};
    return best;
}

SearchDragonsCtrl::Counts SearchDragonsCtrl::getVariableNum() const {
    Counts set;
    for (const auto& [number, value] : battle.m_variableNum)
        if (value > 0) set[number] = value;
    return set;
}

// The plus 1 gives the same keys as the battle counts use. Only the keys reach the report; the 1
// is a filler.
SearchDragonsCtrl::Counts SearchDragonsCtrl::getUseActor() {
    Counts generals;
    for (const HistoryActor* general : history->battle_own) generals[general->actorId + 1] = 1;
    return generals;
}

// Two generals whose classes share a `cid` fall on one key, so the list names that class once.
SearchDragonsCtrl::Counts SearchDragonsCtrl::getUseActorJob() {
    Counts classes;
    for (const HistoryActor* general : history->battle_own)
        classes[qvData->dicJobClass[general->GetActorOccuType()].cid] = 1;
    return classes;
}

// The outcome is text, and getSearchDragonsEnd puts it into its body as a string value, so the
// service receives JSON inside JSON.
std::string SearchDragonsCtrl::StrSearchDragonsData(int gkid) {
    return js::dump(json{{"killPeople", getTotalKillPeople(static_cast<int>(Side::Enemy))},
                         {"actionKillActor", getMaxActionKillActor().value},
                         {"totalHeroHarm", getTotalHeroHarm()},
                         {"actionHeroHarm", getMaxActionHeroHarmActor().value},
                         {"heroList", keysOf(getUseActor())},
                         {"jobCidList", keysOf(getUseActorJob())},
                         {"jobCidKillList", byClass(getKillJobPeople(), "iKilled")},
                         {"killedJobEnEmy", byClass(getKilledJobEnEmy(), "iKilledEnEmy")},
                         {"skillTimes", getSkillTimesTotalActor()},
                         {"variableList", keysOf(getVariableNum())},
                         {"gkid", gkid}});
}

void SearchDragonsCtrl::getSearchDragonsEnd(int gkid, int cycleNum) {
    const int difficulty = history->var(modConst->VAR_DIFFICULTY);
    const json body{{"gkid", gkid},
                    {"cycleNum", cycleNum},
                    {"difficulty", difficulty},
                    {"searchDragons", StrSearchDragonsData(gkid)}};
    // The stage, cycle and difficulty go twice, in the body and in the text beside it. Both are
    // filled from the same variables and must stay in step.
    HttpManager::getInstance()->postJsonNew(
        funConst->url(Endpoint::UpdateMonthTaskActivityGK), body, {},
        fmt::format("&gkid={}&cycleNum={}&difficulty={}", gkid, cycleNum, difficulty));
}

void SearchDragonsCtrl::getSearchDragonsAct(std::function<void()> callback) {
    // The bar's own read, for its badge, goes quietly and leaves the activity as the last one that came; the tap
    // that opens the screen waits for it, and the player hears why it did not come: in the service's words where it
    // refused in words, else the network's.
    const bool playerWaits = static_cast<bool>(callback);
    // The flag was taken on a line of its own because the order in which arguments are evaluated
    // is not fixed: tested inside this call, the callback could already have been moved from and
    // look empty.
    read(std::move(callback), playerWaits);
}

void SearchDragonsCtrl::readAgain(std::function<void()> then) {
    // A day, a bounty or an exchange that may have gone through may have granted or spent tokens: their counts come
    // before the hunt, so that its pages show what the account holds.
    qvData->getPlayerCreditsItemList();
    read(std::move(then), false);
}

void SearchDragonsCtrl::read(std::function<void()> callback, bool playerWaits) {
    const auto onReply = [this, callback = std::move(callback), playerWaits](const ServiceReply& reply) {
        Json::Value document;
        // The reply's body belongs to one JSON library and TreasureHunt reads the other's values,
        // so it passes through text. Either failure returns before anything held is touched.
        if (reply.code() != kServiceOk || !js::parse(js::dump(reply.body()), document)) {
            if (playerWaits) online::sayNotGranted(reply);
            return;
        }
        // loadJson adds to what is held, so without this step tasks and red dots that the service
        // has dropped would stay. Pointers into the old activity's maps are invalid from here on.
        clearData();
        activity.loadJson(js::member(js::member(js::member(document, "message"), "monthTaskAct"), "taskAct"));
        if (callback) callback();
    };
    HttpManager* http = HttpManager::getInstance();
    const std::string address = funConst->url(Endpoint::GetMonthTaskActivity);
    if (!playerWaits) {
        http->postJsonUnattended(address, nullptr, onReply);
        return;
    }
    // Without a login nothing goes, which is told as a request that found no service.
    if (!http->hasToken()) return onReply(ServiceReply::notSent());
    http->postJsonNew(address, nullptr, onReply);
}
