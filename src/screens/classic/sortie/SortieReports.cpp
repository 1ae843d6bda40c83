/*
 * Builds the analytics records of a sortie from the roster and the shared history, and posts them.
 * The start of a stage sends one event for the stage and then one for each reported general, both
 * built on the same stage properties, so the scene and the battle mode must be set before it runs.
 * The two checks look at the army's effects and at items instead of the party, and send nothing
 * unless OPEN_SPECIAL_DATA is on. Several ids count from zero in the game's state and from one in
 * the reports and name lookups, so each call must keep to the numbering its lookup takes.
 */
#include "screens/classic/sortie/SortieReports.h"

#include <fmt/format.h>
#include <json/value.h>

#include <algorithm>

#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/codes/ItemKind.h"
#include "net/KQDa.h"
#include "screens/classic/sortie/SortieRoster.h"
#include "state/History.h"
#include "state/HistoryActor.h"

namespace sortie_reports {
namespace {

using Texts = std::vector<std::string>;

// Gold ids, not item ids: checkSpiritFromAllActor translates each one before it counts what is
// held.
constexpr int spiritItemIds[] = {35952, 35953, 35955, 35956, 35957, 35961, 35962, 35972,
                                 35978, 35985, 35994, 35996, 37208, 37358, 37438};

// Joins one value per party general with commas, the forced generals first: ids 1, 4 and 9 give
// "1,4,9". Lists from separate calls on the same roster line up by position, and an empty party
// gives an empty string.
template <class Describe>
std::string listOf(const SortieRoster& roster, Describe describe) {
    Texts texts;
    for (const HistoryActor* general : roster.party()) texts.push_back(fmt::to_string(describe(*general)));
    return fmt::to_string(fmt::join(texts, ","));
}

// actorId counts from zero and the reported id from one, so actor 0 is hero 1.
int heroId(const HistoryActor& general) {
    return general.actorId + 1;
}

std::string heroName(const HistoryActor& general) {
    return qvData->getNameFromHeroID(heroId(general));
}

// battle_mode decides first, and InChallenge is read only when the mode is neither of these two. A
// tower battle therefore reports as a tower although startSortie also sets InChallenge for it.
const char* dungeonType() {
    if (history->battle_mode == BattleKind::WorldBoss) return "世界BOSS";
    if (history->battle_mode == BattleKind::Tower) return "塔";
    return history->var(Var::InChallenge) == 1 ? "挑战关卡" : "剧情关卡";
}

// The caller names the difficulty property because the stage event and the hero event post it
// under different keys. The lap is raised by one, so a cycle variable of 0 is reported as lap 1.
analytics::Properties stageProperties(const char* difficultyKey) {
    return {{"dungeon_type", dungeonType()},
            {"current_lap", history->var(modConst->VAR_CYCLE) + 1},
            {"dungeon_id", history->game_scene + 1},
            {"dungeon_name", qvData->getNameFromGKID(history->game_scene)},
            {difficultyKey, history->var(modConst->VAR_DIFFICULTY)}};
}

Texts labelled(std::initializer_list<std::pair<const char*, int>> values) {
    Texts texts;
    for (const auto& [label, value] : values) texts.push_back(fmt::format("{}={}", label, value));
    return texts;
}

/// The effects that the general has from consumed items, as far as the table knows them.
std::vector<int> knownEffects(const HistoryActor& general) {
    // The first 0 ends the list, and whatever follows it is ignored: 12, 7, 0, 9 yields 12 and 7.
    // Without a 0 the whole list is taken.
    std::vector<int> effects(general.seidList.begin(), std::ranges::find(general.seidList, 0));
    // An effect whose table row carries seid 0 counts as unknown and is dropped.
    std::erase_if(effects, [](int seid) { return qvData->dicSeid.rowOrEmpty(seid).seid == 0; });
    return effects;
}

void describeItem(analytics::Properties& details, const std::string& slot, const HistoryGood& item) {
    // The id is read as 16 unsigned bits before the shift by one, so an id of -1 becomes 65535 and
    // is reported as 65536, never as 0.
    const int number = static_cast<uint16_t>(item.GetGoodID()) + 1;
    Texts ids, names;
    for (const int fitting : item.getGoodsAccessory()) {
        // Ids and names are pushed in pairs, so the same position in both lists means the same
        // fitting.
        ids.push_back(std::to_string(fitting));
        names.push_back(qvData->getNameFromGoodID(fitting));
    }
    details["hero_" + slot] = std::to_string(number);
    details["hero_" + slot + "_name"] = qvData->getNameFromGoodID(number);
    details[slot + "_enchantment_list"] = ids;
    details[slot + "_enchantment_name_list"] = names;
}

// The abilities go out as separate lists from three families of getters; the labels with an
// asterisk belong to the get...Value family. The values are read at the moment of the call, so
// abilities have to be refreshed beforehand.
void heroDetails(HistoryActor& g) {
    analytics::Properties details = stageProperties("diffculty_choose");
    details["hero_id"] = std::to_string(heroId(g));
    details["hero_name"] = heroName(g);
    details["hero_level"] = g.GetActorLv();
    details["hero_job"] = std::to_string(g.jobId + 1);
    details["hero_job_name"] = qvData->getNameFromJobID(g.jobId + 1);
    details["hero_power_list"] = labelled({{"攻击", g.GetCurPower()},
                                           {"防御", g.GetCurDefence()},
                                           {"精神", g.GetCurIntellegence()},
                                           {"敏捷", g.GetCurExplosion()},
                                           {"暴击", g.GetCurFortune()}});
    details["hero_power_equiped_list"] = labelled({{"攻击*", g.getAttackValue()},
                                                   {"防御*", g.getDefenceValue()},
                                                   {"精神*", g.getIntellegenceValue()},
                                                   {"敏捷*", g.getAgileValue()},
                                                   {"暴击*", g.getLuckyValue()}});
    details["hero_wuwei_list"] = labelled({{"武力", g.GetBasePower(true)},
                                           {"统帅", g.GetBaseDefence(true)},
                                           {"智力", g.GetBaseIntellegence(true)},
                                           {"敏捷", g.GetBaseExplosion(true)},
                                           {"暴击", g.GetBaseFortune(true)},
                                           {"移动", g.GetBaseSpeed()}});
    describeItem(details, "weapon", g.weapon);
    describeItem(details, "armor", g.coat);
    describeItem(details, "assist", g.assist);
    Texts effects;
    for (const int seid : knownEffects(g)) effects.push_back(std::to_string(static_cast<uint16_t>(seid)));
    details["seidList"] = effects;
    analytics::post("hero_details", details);
}

}  // namespace

// Scene and weapon ids go out here as the game holds them, without the shift by one that
// stageStart and describeItem apply: scene 4 is "4" here and dungeon_id 5 there. Hero ids are
// shifted in both.
void expedition(const SortieRoster& roster) {
    const auto weapon = [](const HistoryActor& general) { return static_cast<uint16_t>(general.weapon.GetGoodID()); };
    KQDa::onEvent(
        "S-expedition-hid",
        {{"p0", std::to_string(history->game_scene)}, {"p1", listOf(roster, heroId)}, {"p2", listOf(roster, weapon)}});
}

void stageStart(const SortieRoster& roster, bool withLead) {
    analytics::Properties stage = stageProperties("difficulty_choose");
    stage["hero_num_max"] = roster.maxCount;
    stage["hero_num_min"] = roster.minCount;
    stage["hero_num_actually"] = roster.partySize();
    stage["hero_list"] = listOf(roster, heroId);
    stage["hero_name"] = listOf(roster, heroName);
    stage["is_first_clear"] = std::ranges::count(history->gksR, history->game_scene) > 0;
    analytics::post("dungeon_start", stage);
    // Actor 0 is the lead general. Without withLead he gets no event of his own, though hero_list
    // still names him when he is in the party.
    for (HistoryActor* general : roster.party())
        if (withLead || general->actorId != 0) heroDetails(*general);
}

void checkSeidFromAllActor() {
    if (!modConst->OPEN_SPECIAL_DATA) return;
    Json::Value heroes;
    for (const int16_t actorId : history->army) {
        const HistoryActor* general = history->actor(actorId);
        if (!general) continue;
        Json::Value& hero = heroes.append(Json::objectValue);
        hero["heroID"] = heroId(*general);
        hero["heroName"] = heroName(*general);
        // Starts as null and becomes an array with the first append, so a general with no known
        // effect is sent with a null seidList, not an empty one.
        Json::Value& effects = hero["seidList"];
        for (const int seid : knownEffects(*general)) effects.append(seid);
    }
    analytics::post("seid_check", {{"heroList", heroes.toStyledString()}});

    Json::Value books;
    for (const auto& [itemId, count] : history->getConsumeGoodList()) {
        // Only special skill books with a positive count are listed. If none qualifies, the event
        // still goes out, with the text of a JSON null as its list.
        if (count <= 0 || qvData->dicItem[itemId].ueid != ItemKind::SpecialSkillBook) continue;
        Json::Value& book = books.append(Json::objectValue);
        book["good_id"] = itemId;
        // The consumed list's key is raised by one for these two lookups: key 41 is looked up as
        // 42, while good_id above stays 41.
        book["gold_id"] = qvData->getGoldIDFromGoodID(itemId + 1);
        book["good_name"] = qvData->getNameFromGoodID(itemId + 1);
        book["consume_num"] = count;
    }
    analytics::post("seid_item_check", {{"seidItemList", books.toStyledString()}});
}

void checkSpiritFromAllActor() {
    if (!modConst->OPEN_SPECIAL_DATA) return;
    Json::Value held;
    for (const int goldId : spiritItemIds)
        if (const int item = qvData->getGoodIDFromGoldID(goldId); item != -1)
            held[std::to_string(goldId)] = history->getgoodnum(item);
    analytics::post("spirit_check", {{"spiritList", held.toStyledString()}});
}

}  // namespace sortie_reports
