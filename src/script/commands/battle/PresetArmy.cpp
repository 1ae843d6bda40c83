// The armies of the tower's floors, which come from "warheroesJson/" instead of the scene.
#include <fmt/format.h>
#include <json/value.h>

#include <algorithm>

#include "battle/ai/AiCodes.h"
#include "core/ChessFile.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "script/commands/battle/Deployment.h"
#include "script/commands/battle/Units.h"
#include "script/commands/party/GeneralChanges.h"

namespace script {
namespace {

// Reads a preset army from a JSON file and turns its units into deployed generals.
// DispatchEnemyAddFriend takes the units in file order: it joins each to its side, then sets
// orders, cell and level, and lets prepare() fit abilities and gear. In a tower battle the floor's
// level rule and bonuses are applied first, and the unit's own bonuses come on top of them. The
// steps build on one another, since the floor reads the level set just before and the bonuses
// raise values that must already be initialised. Number lists are stored as text, and a missing
// text gives an empty list.
NumberList numbers(const Json::Value& unit, std::string_view key) {
    const std::string text = js::getLooseString(unit, key);
    return text.empty() ? NumberList{} : ChessData::getMapData2(text);
}

void giveOrders(HistoryActor& actor, const NumberList& orders) {
    const int mode = orders[0];
    // These two modes read the second number as a general, the others read the second and third as
    // a cell. The fields a mode does not use are zeroed, so no target from earlier orders
    // survives.
    const bool afterGeneral = mode == AiMode::AttackTarget || mode == AiMode::Follow;
    actor.aiMode = static_cast<int16_t>(mode == -1 ? AiMode::Aggressive : mode);
    actor.aiTargetId = static_cast<int16_t>(afterGeneral ? orders[1] : 0);
    actor.aiTargetX = static_cast<uint16_t>(afterGeneral ? 0 : orders[1]);
    actor.aiTargetY = static_cast<uint16_t>(afterGeneral ? 0 : orders[2]);
}

/// The list holds HP, MP and the five abilities by their index.
void strengthen(HistoryActor& actor, const NumberList& list, bool inPercent) {
    enum Position { kHp, kMp, kFirstAbility };
    if (list.empty()) return;
    const auto raised = [&](auto value, int position) {
        // With 15 in the list, 200 becomes 230 in percent and 215 otherwise.
        return value + (inPercent ? value * list[position] / 100 : list[position]);
    };
    for (const Ability& ability : kAbilities)
        (actor.*ability.setCurrent)(raised(actor.currentAbility(ability.index), kFirstAbility + ability.index), 0);
    actor.SetCurHp(raised(actor.GetCurHp(), kHp));
    actor.SetCurMp(raised(actor.GetCurMp(), kMp));
    // The base is worked back from the raised value without what the gear adds, or the gear would
    // count twice: 230 HP with 30 from gear gives a base of 200.
    actor.SetBaseHp(actor.GetCurHp() - actor.GetGoodsAddHp());
    actor.SetBaseMp(actor.GetCurMp() - actor.GetGoodsAddMp());
}

// Except under kFixed, the floor's enemy_lv is a lower limit: with 20 there and 27 from the
// player's generals, the result is 27, while kFixed stays at 20. An unlisted rule falls back to
// the script's level.
int floorLevel(const TowerStageData& floor, int levelByScript) {
    enum Rule { kAverage = 1, kBestThree, kBest, kFixed };
    switch (floor.gk_lv) {
        case kAverage: return std::max(floor.enemy_lv, history->getBaseLevel(history->battle_own.size()));
        case kBestThree: return std::max(floor.enemy_lv, history->getBaseLevel(3));
        case kBest: return std::max(floor.enemy_lv, history->getBaseLevel(1));
        case kFixed: return floor.enemy_lv;
        default: return std::max(floor.enemy_lv, levelByScript);
    }
}

void fitToFloor(HistoryActor& actor, const TowerStageData& floor, int jobGrade) {
    actor.SetActorLv(std::max(floorLevel(floor, actor.GetActorLv()), 1));
    // The grade follows from the level, so the level has to be set first, and the abilities are
    // rebuilt only after both.
    chooseJobGrade(actor, jobGrade);
    actor.recoverState(false);
    actor.InitAbility(false);
    // strengthen() derives the base HP and MP from the current ones, so the general must be at
    // full strength before it.
    refill(actor);
    // Percentages come before fixed amounts, and the order shows: 200 with 10 percent and then 50
    // gives 270, the other way round 275.
    strengthen(actor, floor.atriPlusPercent, true);
    strengthen(actor, floor.atriPlus, false);
    for (const int seid : floor.seid) actor.learnSeid(seid);
    actor.UpdateSkills();
}

/// `choice` is the item, counted from 1, and its level.
void equip(HistoryActor& actor, GearSlot slot, int defaultSlot, const NumberList& choice) {
    if (choice[0] == 0) actor.SetDefaultGood(defaultSlot, false);
    // A choice of 0 or 1 ends here, the first with the default item and the second with none. A
    // choice of 5 gives item 4.
    if (choice[0] <= kNoItemChoice || !qvData->dicItem.inRange(choice[0] - 1)) return;
    gear(actor, slot).SetGoodID(choice[0] - 1);
    if (slot != GearSlot::Assist) gear(actor, slot).SetGoodLevel(choice[1]);
}

void prepare(HistoryActor& actor, const Json::Value& unit, int jobGrade) {
    actor.recoverState(false);
    actor.InitAbility(false);
    const TowerStageData* floor = qvData->dicTowerWar.rowOrEmpty(history->tower_id).row(history->tower_war_id);
    // A tower or floor that is not in the data leaves the pointer null, and the general then gets
    // only the unit's own bonuses.
    if (history->battle_mode == BattleKind::Tower && floor) fitToFloor(actor, *floor, jobGrade);
    strengthen(actor, numbers(unit, "atriPlusPercent"), true);
    strengthen(actor, numbers(unit, "atriPlus"), false);

    // All slots are emptied first, so that a choice of no item does not leave earlier gear in
    // place.
    for (HistoryGood* item : {&actor.weapon, &actor.coat, &actor.assist}) item->SetGoodID(-1);
    equip(actor, GearSlot::Weapon, kDefaultWeapon, numbers(unit, "weapon_id"));
    equip(actor, GearSlot::Coat, kDefaultCoat, numbers(unit, "armor_id"));
    equip(actor, GearSlot::Assist, kDefaultAssist, numbers(unit, "assist_id"));
    for (const int seid : numbers(unit, "seid")) actor.learnSeid(seid);
    fillForTheBattle(actor);
}

}  // namespace

void DispatchEnemyAddFriend(int file, const params::DispatchEnemy& table) {
    const auto text = ChessReadFile(fmt::format("warheroesJson/{}.json", file));
    Json::Value units;
    // A file that is missing or cannot be parsed deploys nobody.
    if (!text || !js::parse(*text, units)) return;

    int enemies = 0, friends = 0;
    for (int index = 0; index < js::size(units); ++index) {
        const Json::Value& unit = js::at(units, index);
        const int number = js::getInt(unit, "hero_id"), army = js::getInt(unit, "army_id");
        // Generals are numbered from 1 in the file and from 0 in the history, so hero_id 7 is
        // actor 6.
        HistoryActor* actor = history->actor(number - 1);
        if (!actor) continue;

        const Side side = static_cast<Side>(army);
        const bool listed = army == static_cast<int>(Side::Enemy) || army == static_cast<int>(Side::Friend);
        if (listed) {
            // A unit that its side does not accept is passed over entirely. The counters below
            // move only for accepted ones, so the numbers are stored without gaps: the third enemy
            // goes to TowerEnemyIds + 2.
            if (!history->sideList(side).add(actor)) continue;
            history->var(side == Side::Enemy ? Var::TowerEnemyIds + enemies++ : Var::TowerFriendIds + friends++) =
                number;
        }
        giveOrders(*actor, numbers(unit, "initial_ai"));
        actor->enemyClass = 0;
        takePosition(*actor, side, js::getInt(unit, "coordinates_x"), js::getInt(unit, "coordinates_y"),
                     js::getInt(unit, "orientation"));
        actor->SetActorLv(scriptLevel());
        // Grades are matched by position in the file, so a skipped unit still uses up its entry.
        // Units past the end of the table get -1.
        if (listed) prepare(*actor, unit, index < std::ssize(table.entries) ? table.entries[index].jobGrade : -1);
        actor->UpdateSkills();
        history->LoadBattleActorImage(actor->actorId);
        actor->battleState = static_cast<Presence>(std::max(js::getInt(unit, "hide"), 0));
    }
}

}  // namespace script
