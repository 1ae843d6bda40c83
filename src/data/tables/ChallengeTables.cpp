/*
 * Fills the tables of the challenge modes, from world bosses and towers to sweeps and reward
 * previews. Each method pairs JSON keys with record members and hands them to `load`, which files
 * the records under one member or, for floors, medals and stage rewards, under two. A call
 * replaces the whole table, but without the file the former contents stay. What no column can
 * express is added by a finishing step that runs once the row's columns are filled.
 */
#include "core/SampleDates.h"
#include "data/ChessData.h"
#include "data/tables/Columns.h"
#include "platform/engine/system/Clock.h"

using namespace tables;

void ChessData::getDicWorldBoss() {
    using R = WorldBossNewData;
    // Keys are stored as the file writes them, since no column here asks for `kMinusOne`: boss 1
    // is found under 1, not 0.
    load(dicWorldbossInfo, &R::boss_id, "json/dic_worldboss_info.json",
         {{"boss_id", &R::boss_id},
          {"boss_type", &R::boss_type},
          {"name_img", &R::name_img},
          {"face_img", &R::face_img},
          {"gk_id", &R::gk_id},
          {"hero_skill", &R::hero_skill},
          {"hero_seid", &R::hero_seid},
          {"map_seid", &R::map_seid},
          {"seid", &R::seid},
          {"info", &R::info}});
}

void ChessData::getDicTower() {
    using R = TowerData;
    // The finishing step changes the two time texts in place, so it relies on the columns having
    // filled them already. The number of weeks is worked out once, before the file is read, so
    // every tower of one load gets the same value; a new load works it out again from the clock.
    load(dicTower, &R::tower_id, "json/dic_tower.json",
         {{"tower_id", &R::tower_id},
          {"stagebg", &R::stagebg},
          {"stagebg2", &R::stagebg2},
          {"start_time", &R::start_time},
          {"end_time", &R::end_time},
          {"display_model", &R::display_model},
          {"name", &R::name},
          {"info", &R::info},
          {"index", &R::index},
          {"sweep", &R::sweep},
          {"ranking", &R::ranking},
          {"sweep_limit", &R::sweep_limit},
          {"sweep_money", &R::sweep_money},
          {"layer_loop", &R::layer_loop},
          {"hero_time", &R::hero_time}},
         [weeks = sample_dates::weeksFor(engine::Clock::nowSeconds())](R& tower, const TableRow&) {
             sample_dates::moveTexts({&tower.start_time, &tower.end_time}, weeks);
         });
}

void ChessData::getDicTowerStage() {
    using R = TowerStageData;
    // Filed by tower and then by floor: a row with tower_id 2 and war_id 5 ends up in
    // `dicTowerWar[2][5]`. If two rows share both numbers, the later one stays.
    load(dicTowerWar, &R::tower_id, &R::war_id, "json/dic_tower_war.json",
         {{"tower_id", &R::tower_id},
          {"war_id", &R::war_id},
          {"open", &R::open},
          {"gkname", &R::gkname},
          {"gkinfo", &R::gkinfo},
          {"scene", &R::scene},
          {"map_id", &R::map_id},
          {"type", &R::type},
          {"battle_value", &R::battle_value},
          {"warheroes_id", &R::warheroes_id},
          {"gk_lv", &R::gk_lv},
          {"enemy_lv", &R::enemy_lv},
          {"fight_limit", &R::fight_limit},
          {"num_limit", &R::num_limit},
          {"fix_hid", &R::fix_hid},
          {"avoid_hid", &R::avoid_hid},
          {"avoid_nation", &R::avoid_nation},
          {"avoid_lv", &R::avoid_lv},
          {"avoid_job_class", &R::avoid_job_class},
          {"seid", &R::seid},
          {"atriPlusPercent", &R::atriPlusPercent},
          {"atriPlus", &R::atriPlus}},
         [](R& floor, const TableRow& row) {
             // Two parallel lists become one map: goods 3 and 7 with counts 10 and 2 give 3 to 10
             // and 7 to 2. A good listed twice keeps its last count; the counts are not added up.
             floor.passRewards = readGoodsCounts(row, "pass_rewards", "pass_rewards_num");
         });
}

void ChessData::getDicTowerSeid() {
    using R = TowerSeidData;
    // Filed under its own id, with war_id as a plain member, so several rows can name the same
    // floor. Finding a floor's rows means going through the table.
    load(towerRandomSeid, &R::id, "json/tower_random_seid.json",
         {{"id", &R::id}, {"war_id", &R::war_id}, {"seid", &R::seid}, {"seid_type", &R::seid_type}});
}

void ChessData::getDicJuezhan() {
    using R = JuezhanData;
    // The medals and rewards below use this same juezhan_id as their outer key, so the number must
    // agree across the three files.
    load(juezhanMain, &R::juezhan_id, "json/juezhan_main.json",
         {{"juezhan_id", &R::juezhan_id},
          {"juezhan_name", &R::juezhan_name},
          {"describe", &R::describe},
          {"boss_img", &R::boss_img},
          {"gk_id", &R::gk_id}});
}

void ChessData::getDicJuezhanMedal() {
    using R = JuezhanMedal;
    // Keyed by juezhan_id and stage like `juezhanReward`, so one pair of numbers looks up both.
    // The order member is only stored; it does not decide a medal's place in the table.
    load(juezhanMedal, &R::juezhan_id, &R::stage, "json/juezhan_medal.json",
         {{"juezhan_id", &R::juezhan_id},
          {"stage", &R::stage},
          {"img", &R::img},
          {"order", &R::order},
          {"score", &R::score}});
}

void ChessData::getDicJuezhanReward() {
    using R = JuezhanReward;
    // The items are set on the flat record before it is copied under its two keys, so the copy
    // carries them too.
    load(juezhanReward, &R::juezhan_id, &R::stage, "json/juezhan_reward.json",
         {{"juezhan_id", &R::juezhan_id}, {"stage", &R::stage}, {"name", &R::name}},
         [](R& reward, const TableRow& row) { reward.rewardItems = readGoodsCounts(row, "reward", "num"); });
}

void ChessData::getDicSweep() {
    using R = SweepData;
    // One row for each gkid; a repeated gkid keeps only its later row, without merging the rewards
    // of the two.
    load(dicSweep, &R::gkid, "json/dic_sweep.json",
         {{"gkid", &R::gkid},
          {"variate", &R::variate},
          {"info", &R::info},
          {"rewardFlag", &R::rewardFlag},
          {"reward_specialItem", &R::reward_specialItem},
          {"reward_item", &R::reward_item}});
}

void ChessData::getDicSweepCost() {
    using R = SweepCostData;
    // Stages refer to a row by their own `sweep_type`, so many stages can share one price, and
    // changing a row here changes it for all of them.
    load(dicSweepCost, &R::sweep_type, "json/dic_sweep_cost.json",
         {{"sweep_type", &R::sweep_type}, {"specialItem", &R::specialItem}, {"sweep_cost", &R::sweep_cost}});
}

void ChessData::getDicNetWard() {
    using R = NetWardData;
    // There is no finishing step, so the times and cost limits are stored as read, and whoever
    // uses them must apply them.
    load(netWard, &R::gkid, "json/net_ward.json",
         {{"gkid", &R::gkid},
          {"cycle", &R::cycle},
          {"difficulty", &R::difficulty},
          {"maxRewardNum", &R::maxRewardNum},
          {"freeRewardNum", &R::freeRewardNum},
          {"costType", &R::costType},
          {"costID", &R::costID},
          {"costBaseNum", &R::costBaseNum},
          {"costAddNum", &R::costAddNum},
          {"costMaxNum", &R::costMaxNum},
          {"costSiID", &R::costSiID},
          {"costSiBaseNum", &R::costSiBaseNum},
          {"costSiAddNum", &R::costSiAddNum},
          {"costSiMaxNum", &R::costSiMaxNum},
          {"startTime", &R::startTime},
          {"endTime", &R::endTime},
          {"time_limit", &R::time_limit},
          {"refreshTime", &R::refreshTime},
          {"sweep_on", &R::sweep_on}});
}

void ChessData::getRewardView() {
    using R = RewardView;
    // The lists are read without `kIdList` or `kMinusOne`, so their entries are neither shifted
    // nor cut to 16 bits: a 3 in the file stays 3.
    load(dicRewardView, &R::gk_group, "json/dic_reward_view.json",
         {{"gk_group", &R::gk_group},
          {"hid", &R::hid},
          {"battle_value", &R::battle_value},
          {"specialItem", &R::specialItem},
          {"goodid", &R::goodid}});
}
