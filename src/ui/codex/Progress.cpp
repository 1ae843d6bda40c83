/*
 * Keeps the codex progress and judges it against the running game. The setters turn the service's
 * JSON into maps keyed by id, and each call replaces the whole map. Scores and entry marks come
 * from joining the task list with the task states, while `calcTaskComplete` ignores those states
 * and looks at the army and the goods. `recalculateAdds` needs both the grades and their states,
 * so it has to run after both are set.
 */
#include <cstdint>

#include <nlohmann/json.hpp>

#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "state/HistoryGood.h"
#include "ui/codex/IllustratedReward.h"
#include "ui/codex/IllustratedTask.h"
#include "ui/codex/IllustratedView.h"

namespace {

/// The tasks that the game checks itself; the server judges the others.
constexpr int kJudgedHere[] = {1, 3};

/// A state's key as the server writes it: an optional sign and the leading digits, 0 without any.
int32_t decimalKey(const std::string& name) {
    size_t at = 0;
    const bool negative = !name.empty() && name[0] == '-';
    if (!name.empty() && (name[0] == '-' || name[0] == '+')) at = 1;
    uint32_t value = 0;
    // Counts in unsigned arithmetic, where a number too long for 32 bits wraps instead of being
    // undefined.
    for (; at < name.size() && name[at] >= '0' && name[at] <= '9'; ++at) value = value * 10 + (name[at] - '0');
    // "-12" is read as 12 and gives 0 - 12, which is -12 as a signed number; "+7x" gives 7.
    return static_cast<int32_t>(negative ? 0u - value : value);
}

template <class Record>
std::map<int, std::shared_ptr<const Record>> readRecords(const nlohmann::json& list, int32_t Record::*key) {
    std::map<int, std::shared_ptr<const Record>> records;
    // Anything but an array gives an empty map, so a missing list clears what was held.
    if (!list.is_array()) return records;
    for (const nlohmann::json& element : list) {
        auto record = std::make_shared<Record>();
        record->loadJsonData(element);
        const int id = (*record).*key;
        // Of two records with the same id the later one stays. The id is copied out before the
        // record is moved away.
        records[id] = std::move(record);
    }
    return records;
}

std::map<int, int> readStates(const nlohmann::json& states) {
    std::map<int, int> read;
    if (!states.is_object()) return read;
    // Names that read as the same number share a key, such as "7" and "+7", and the one visited
    // last wins.
    for (const auto& [name, value] : states.items()) read[decimalKey(name)] = js::asInt(value);
    return read;
}

bool completed(const std::map<int, int>& states, int id) {
    const auto found = states.find(id);
    return found != states.end() && found->second == 1;
}

/// What the slot holds counts when it is a real item: the item itself, or one inlaid in it.
bool holds(const HistoryGood& worn, int itemId) {
    if (worn.isEmpty() || !worn.isNormalGood()) return false;
    if (worn.GetGoodID() == itemId) return true;
    // Inlaid ids are stored one higher, with 0 for an empty place: a stored 8 stands for item 7.
    for (const int16_t inlaid : worn.getGoodsAccessory())
        if (inlaid > 0 && inlaid - 1 == itemId) return true;
    return false;
}

}  // namespace

void IllustratedView::setTaskList(const nlohmann::json& list) {
    taskList = readRecords(list, &IllustratedTask::collID);
}

void IllustratedView::setRewardList(const nlohmann::json& list) {
    rewardList = readRecords(list, &IllustratedReward::aID);
}

void IllustratedView::setTaskComplete(const nlohmann::json& states) {
    taskComplete = readStates(states);
}

void IllustratedView::setRewardComplete(const nlohmann::json& states) {
    rewardComplete = readStates(states);
}

int32_t IllustratedView::calculateRate(int32_t type) const {
    int32_t score = 0;
    for (const auto& [id, task] : taskList) {
        if (!completed(taskComplete, id)) continue;
        // A task of type 999 adds to every type, and asking for 999 adds up all. With completed
        // tasks of type 1 rated 10, type 2 rated 20 and type 999 rated 5, type 1 scores 15 and 999
        // scores 35.
        if (type == task->tujianType || type == COLLECT_ALL || task->tujianType == COLLECT_ALL) score += task->rate;
    }
    return score;
}

bool IllustratedView::checkItemIsComplete(int entryId, int type) const {
    for (const auto& [id, task] : taskList)
        if (task->sort == entryId && task->tujianType == type && completed(taskComplete, id)) return true;
    return false;
}

IllustratedView::StateMap IllustratedView::calcTaskComplete() const {
    StateMap fulfilled;
    const std::vector<HistoryActor*> army = history->armyActors();
    for (const auto& [id, task] : taskList) {
        if (std::find(std::begin(kJudgedHere), std::end(kJudgedHere), task->judgeMode) == std::end(kJudgedHere))
            continue;
        // The task counts from 1 and the game from 0, so a `clientCheckID` of 5 looks for general
        // or item 4.
        const int wanted = task->clientCheckID - 1;
        bool done = false;
        switch (task->tujianType) {
            case COLLECT_GENERALS:
                done = std::any_of(army.begin(), army.end(),
                                   [&](const HistoryActor* general) { return general->actorId == wanted; });
                break;
            case COLLECT_EQUIPMENT: done = getGoodCount(wanted, false); break;
            case COLLECT_ITEMS: {
                // An id outside the item table has no record, and so no consumable mark.
                const GoodAttr* record = qvData->dicItem.find(wanted);
                done = getGoodCount(wanted, record && record->useItem != 0);
                break;
            }
            default: break;
        }
        // Unfulfilled tasks get no entry at all, so an empty map means there is nothing to report.
        if (done) fulfilled[task->collID] = 1;
    }
    return fulfilled;
}

bool IllustratedView::getGoodCount(int itemId, bool consumable) const {
    // Consumables are settled by their count alone; other items are sought in the bag first, then
    // in what the army wears.
    if (consumable) return history->getConsumeGoodNum(itemId) != 0;
    for (const auto& owned : history->goods)
        if (owned && static_cast<uint16_t>(owned->GetGoodID()) == itemId) return true;
    for (const HistoryActor* general : history->armyActors())
        for (const HistoryGood* worn : {&general->weapon, &general->coat, &general->assist})
            if (holds(*worn, itemId)) return true;
    return false;
}

void IllustratedView::recalculateAdds() const {
    std::map<int, int>& abilities = qvData->illustrateAbilityAdds;
    std::map<int, int>& talents = qvData->illustrateTalentAdds;
    std::map<int, int>& skills = qvData->illustrateSkillAdds;
    // Emptied first, because abilities are summed below: a second run would otherwise add every
    // grade again.
    abilities.clear();
    talents.clear();
    skills.clear();
    for (const auto& [id, state] : rewardComplete) {
        // Any state other than 0 lets the grade add.
        if (state == 0) continue;
        const auto reward = rewardList.find(id);
        if (reward == rewardList.end()) continue;
        // The grade is found in two steps: its type picks the table row, its `rate` the entry in
        // that row. If either is missing, the grade adds nothing.
        const IllustrateReward* row = qvData->dicTujianChengjiu.row(reward->second->tujianType);
        const IllustrateRewardData* grade = row ? row->rewards.row(reward->second->rate) : nullptr;
        if (!grade) continue;
        // Attack, spirit, defence, burst and morale, as the abilities are counted.
        const int additions[] = {grade->qdatk, grade->qdints, grade->qddef, grade->qdburst, grade->qdfortune};
        // The place in `additions` is the ability's key, and grades add up: attack of 3 and 5
        // gives 8 under key 0. Talents and skills are keyed by their own id, so a repeated one
        // counts once.
        for (int index = 0; index < static_cast<int>(std::size(additions)); ++index)
            if (additions[index] > 0) abilities[index] += additions[index];
        for (const int seid : grade->seid)
            if (seid != 0) talents[seid] = seid;
        for (const int skill : grade->skill)
            if (skill != 0) skills[skill] = skill;
    }
}
