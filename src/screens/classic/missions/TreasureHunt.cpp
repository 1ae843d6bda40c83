/*
 * Fills the treasure hunt from the service's JSON: titles, sign-in days, two shops and two tabs of
 * tasks. Each section goes into maps keyed by page, day, item or task, and the red dots are worked
 * out on the way, so bIsRedDot only looks at the dots. Loading adds to the maps, so a caller that
 * wants a fresh state must empty the object first. Stage names in task texts also depend on the
 * player's own cleared stages, taken from `history` at load time.
 */
#include "screens/classic/missions/TreasureHunt.h"

#include <fmt/format.h>
#include <json/value.h>

#include <algorithm>

#include "app/Localization.h"
#include "core/JsonAccess.h"
#include "core/TextUtils.h"
#include "data/ChessData.h"
#include "data/codes/GoldId.h"
#include "net/KQDa.h"
#include "state/History.h"

namespace {

// In milliseconds, like the times that it bounds; a time at or beyond it gives an empty text.
constexpr double kEndOfYear9999 = 253'402'300'800'000.0;

// A missing or non-integer member leaves the value as it was. Defaults survive through this, and
// several keys can be read into one field in order of rank.
void read(const Json::Value& object, const char* key, int& value) {
    if (const Json::Value& member = js::member(object, key); member.isInt()) value = member.asInt();
}

void read(const Json::Value& object, const char* key, std::string& text) {
    text = js::getString(object, key, text);
}

// The check comes first because asking a value such as a list or a number for member names is an
// error in the JSON library. The names come in text order, so "10" stands before "2".
std::vector<std::string> namesIn(const Json::Value& object) {
    return object.isObject() ? object.getMemberNames() : std::vector<std::string>();
}

/// Gives the id of the first goods, or 0.
int readGoods(const Json::Value& list, std::map<int, int>& counts) {
    // A goods id that is listed twice keeps its last count; the counts are not added.
    for (const Json::Value& goods : list) counts[js::getInt(goods, "gid")] = js::getInt(goods, "num");
    return js::getInt(js::at(list, 0), "gid");
}

std::string timeText(const Json::Value& millis) {
    if (!millis.isNumeric() || millis.asDouble() < 0 || millis.asDouble() >= kEndOfYear9999) return {};
    return KQDa::timestampToTimeString2(static_cast<int64_t>(millis.asDouble() / 1000), KQDa::kMonthDayAndTime);
}

std::set<int> clearedStages() {
    std::set<int> cleared;
    for (const GkState& stage : history->ptrGkState)
        if (stage.openState == GkState::kCleared) cleared.insert(stage.gkid);
    return cleared;
}

/// The furthest cleared stage of the range, else its first.
int stageNamedBy(const ActTaskElem& task, const std::set<int>& cleared) {
    // For a range of 10 to 20 with stages 3, 12, 15 and 25 cleared, 20 is not among them, the next
    // one above is 25, and the one before that is 15, which is named. With only 3 and 25 cleared,
    // 3 lies below the range, so the first stage, 10, is named.
    if (cleared.contains(task.ParameterMaxWar)) return task.ParameterMaxWar;
    const auto beyond = cleared.upper_bound(task.ParameterMaxWar);
    return beyond == cleared.begin() ? task.ParameterWar : std::max(*std::prev(beyond), task.ParameterWar);
}

/// The shop's currency is the first price, in the text order of the item names, that is not in gold.
void loadShop(const Json::Value& goods, const Json::Value& bought, TreasureHunt::Page page,
              std::map<int, ActGoodsElem>& items, int& currency) {
    for (const std::string& name : namesIn(goods)) {
        if (name == "title") continue;
        // The entry is reset before it is read, so a field that the new data lacks falls back to
        // its default and not to an earlier load's value.
        ActGoodsElem& item = items[StringToInt(name)] = {};
        item.loadJson(StringToInt(name), goods[name], page);
        // An item without a price has 0 here, which leaves the currency unset for the next item to
        // decide.
        if (currency == 0 && item.UseGId != GoldId::kGold) currency = item.UseGId;
    }
    // Purchases are matched to items that are already loaded, so this must follow the loop above.
    // A purchase of an item that is not listed is dropped.
    for (const std::string& name : namesIn(bought))
        if (const auto item = items.find(StringToInt(name)); item != items.end())
            item->second.Completion = js::asInt(bought[name]);
}

template <class Test>
bool anyDot(const std::map<int, std::map<int, int>>& dots, Test isLit) {
    return std::ranges::any_of(dots, [&](const auto& page) {
        return std::ranges::any_of(page.second, [&](const auto& dot) { return isLit(dot.second); });
    });
}

}  // namespace

void ActGoodsElem::loadJson(int id, const Json::Value& entry, int type) {
    ElemId = id;
    Type = type;
    read(entry, "str", TitleName);
    read(entry, "time", MaxTimes);
    // Read second so that it wins: "time" 5 with "maxNum" 3 gives a limit of 3, and "time" alone
    // gives 5.
    read(entry, "maxNum", MaxTimes);
    read(entry, "key", Key);
    GetGId = readGoods(js::getArray(entry, "goods"), m_getGoods);
    UseGId = readGoods(js::getArray(entry, "consumes"), m_useGoods);
}

void ActTaskElem::loadJson(const Json::Value& entry, const std::set<int>& clearedStages) {
    read(entry, "ctype", CityType);
    read(entry, "id", ElemId);
    read(entry, "points", Points);
    read(entry, "type", Type);
    read(entry, "status", State);
    read(entry, "text", TextName);
    read(entry, "parameterMaxWar", ParameterMaxWar);
    read(entry, "parameterMinWar", ParameterMinWar);
    read(entry, "parameterWar", ParameterWar);
    m_parameters = ChessData::getValueData(js::getString(entry, "parameters"), false).rows();
    // The title and the stage name are built from fields read above, so these steps must stay
    // last.
    if (CityType != 0) TitleName = LL(fmt::format("xunlontanbaotitle{}", CityType));
    // The lookup takes one less than the stage id: stage 15 is asked for as 14.
    if (ParameterMaxWar != 0) TextName += qvData->getNameFromGKID2(stageNamedBy(*this, clearedStages) - 1);
}

void TreasureHunt::loadJson(const Json::Value& document) {
    loadTitles(document);
    TimeTxt = LL("huodongriqi") + timeText(js::member(document, "startTime")) + LL("pozhehao") +
              timeText(js::member(document, "endTime"));
    read(document, "content", Content);
    read(document, "aid", ActId);
    read(document, "gkid", GkidId);
    read(document, "currency", GurrencyGId);
    loadSignIn(js::member(document, "signObj"), js::member(document, "mySign"));

    const Json::Value& activityShop = js::member(document, "activityShopObj");
    read(activityShop, "aid", ShopActId);
    // The goods lie under group "1" of the shop, and the counts of what was bought lie under the
    // same "1" in the player's part.
    loadShop(js::member(js::member(js::member(activityShop, "goods"), "1"), "goods"),
             js::member(js::member(document, "myActivityShop"), "1"), kActivityShopPage, m_actShopGoods, ShopGId);
    loadShop(js::member(js::member(document, "shopObj"), "goods"), js::member(document, "myShop"), kExchangeShopPage,
             m_exchShopGoods, ExchShopGId);

    loadTasks(1, js::member(document, "myTaskObj"));
    loadTasks(2, js::member(document, "myTaskObj2"));
}

// A page whose title is missing gets no entry at all, not an empty one. The hunt page is the
// exception, as its title comes from the game's own texts.
void TreasureHunt::loadTitles(const Json::Value& document) {
    const auto readTitle = [&](Page page, const char* section, const char* key) {
        const Json::Value& title = js::member(js::member(document, section), key);
        if (!title.isNull()) m_tabTitles[page] = js::asLooseString(title);
    };
    readTitle(kSignInPage, "signObj", "title");
    readTitle(kActivityShopPage, "activityShopObj", "titleSTR");
    readTitle(kExchangeShopPage, "shopObj", "title");
    m_tabTitles[kHuntPage] = LL("xunlontanbaotitle");
}

void TreasureHunt::loadSignIn(const Json::Value& page, const Json::Value& progress) {
    read(page, "Img", SignImgId);
    read(page, "title", SignTitle);
    read(page, "content", SignTxt);
    read(progress, "daySignStatus", TodayStatus);

    const Json::Value& rewards = js::member(page, "reward");
    for (const std::string& name : namesIn(rewards))
        (m_signGoods[StringToInt(name)] = {}).loadJson(StringToInt(name), rewards[name], kSignInPage);

    std::set<int> signedDays;
    for (const Json::Value& day : js::getArray(progress, "goods")) signedDays.insert(day.isInt() ? day.asInt() : 0);
    // At most one day becomes signable: the first unsigned one in number order, and only while
    // today is not signed. With days 1 to 3 and day 1 signed, day 2 is signable and day 3 is not
    // yet.
    bool maySign = TodayStatus == 0;
    for (auto& [day, reward] : m_signGoods) {
        reward.State = signedDays.contains(day) ? ActGoodsElem::kSigned : ActGoodsElem::kNotYet;
        // The signed test stands first so that a signed day does not use up the permission, which
        // std::exchange takes away from the first unsigned day.
        if (reward.State == ActGoodsElem::kSigned || !std::exchange(maySign, false)) continue;
        reward.State = ActGoodsElem::kSignable;
        ++m_signRedDots[kSignInPage][day];
    }
}

void TreasureHunt::loadTasks(int tab, const Json::Value& section) {
    const Json::Value& entries = js::getArray(section, "task");
    // A section without tasks leaves its tab out of both the tasks and the titles.
    if (entries.empty()) return;
    const std::set<int> cleared = clearedStages();
    for (const Json::Value& entry : entries) {
        ActTaskElem task{.TitleType = tab};
        task.loadJson(entry, cleared);
        // Loading writes only lit dots; a task in another state gets no entry here.
        if (task.State == ActTaskElem::kClaimable) m_taskRedDots[tab][task.ElemId] = 1;
        m_tasks[tab][task.ElemId] = task;
    }
    m_taskTitles[tab] = js::getLooseString(section, "title");
}

// The two kinds of dot are tested differently because a day's dot is a count and a task's is a
// flag.
bool TreasureHunt::bIsRedDot() const {
    return anyDot(m_signRedDots, [](int count) { return count > 0; }) ||
           anyDot(m_taskRedDots, [](int flag) { return flag == 1; });
}
