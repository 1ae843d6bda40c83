/*
 * Saves a running game, loads it again and compares, in a world with its own files and a test
 * service. SaveHistory gathers the shared history into a DSaveHistory record and writes it to a
 * slot, and LoadHistory reads a slot and puts it back. CheckedSave does the reading and the
 * restoring as two steps, so a file can be judged without touching the game. Many tests change the
 * game between saving and loading, so that what the load brings back can be told from what was
 * still there.
 */
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <iterator>

#include <gmock/gmock.h>
#include "battle/BattleReplay.h"
#include "battle/MapElem.h"
#include "core/ChessFile.h"
#include "core/JsonAccess.h"
#include "core/SecretFile.h"
#include "data/FunctionConst.h"
#include "platform/engine/system/Base64.h"
#include "platform/engine/system/Clock.h"
#include "platform/engine/system/Log.h"
#include "platform/engine/system/MainThread.h"
#include "service/Store.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "state/save/CheckedSave.h"
#include "state/save/DHistoryParser.h"
#include "state/save/DSaveHistory.h"
#include "state/save/SaveVersion.h"
#include "support/KilledCopy.h"
#include "support/OnlineWorld.h"
#include "support/Paths.h"
#include "support/RowsForTests.h"
#include "ui/account/cloud/single/CloudSave.h"
#include "ui/account/saves/GameLoader.h"

using namespace support::sample;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class SavedGame : public support::OnlineWorld {
protected:
    SavedGame() { history->InitHistory(); }
    ~SavedGame() override { engine::MainThread::waitForBackgroundWork(); }

    // Lists the general with his side and, if he is the player's own, in the army as well, which
    // the saves keep apart from the battle lists.
    static HistoryActor& place(int id, Side side, int x, int y) {
        HistoryActor& general = *history->actor(id);
        general.side = general.colorSide = side;
        general.x = x;
        general.y = y;
        history->sideList(side).add(&general);
        if (side == Side::Own) history->army.add(id);
        return general;
    }

    // The round 4, the money 700 and the three positions are what later tests look for after a
    // load. Only Aren joins the army.
    static void startBattle() {
        history->game_state = GameState::Battle;
        history->bg_id = 1;
        history->GenerateMapArray(0);
        history->SetCurRound(4);
        history->SetMoney(700);
        place(kAren, Side::Own, 3, 4);
        place(kReeve, Side::Friend, 5, 4);
        place(kGrask, Side::Enemy, 6, 2);
    }

    /// Nothing but the files is left.
    void restartGame() {
        // Work under way is finished before reload takes away data that it may use. The token goes
        // with that data, so it is set again. Pointers to generals taken before this call must be
        // looked up anew.
        settle();
        engine::MainThread::waitForBackgroundWork();
        reload();
        qvData->playerToken = kToken;
    }

    static std::string slotFile(int slot) { return DHistoryParser::slotFileName(slot, false); }

    // The saving times and the slot number differ between two saves of the same game, so they are
    // blanked before records are compared.
    static DSaveHistory withoutTime(int slot) {
        DSaveHistory save = CheckedSave::fromSlot(slot).value().record();
        save.store_time = save.store_time_new = "";
        save.slot = 0;
        return save;
    }

    // Writes one row under a fixed id and makes it the general's whole list, replacing what his
    // table row had. A second call overwrites the row for whoever already uses it.
    static void giveEffect(HistoryActor& general, Effect type, std::vector<int> numbers) {
        constexpr int16_t kId = 9000;
        Seid& row = qvData->dicSeid[kId];
        row.seid = kId;
        row.type = static_cast<int16_t>(type);
        row.special_effe = std::move(numbers);
        qvData->dicHero.find(general.actorId)->seid = {kId};
        general.UpdataGoodEffect(1);
    }
};

TEST_F(SavedGame, ABattleSurvivesARestartAndSavesTheSameAgain) {
    startBattle();
    HistoryActor* aren = history->actor(kAren);
    aren->levelUp(9);
    aren->UpdateSkills();
    aren->weapon.init(kDawnbrand, 3);
    aren->coat.init(kWardensPlate, 2);
    aren->assist.init(kWardensShield, 1);
    aren->addBuffSeidStack(ACTOR_BUFF::Brand, 2);
    aren->setStateS8(951, 1);
    aren->setStateS8(933, -1);
    aren->turn.actionFinished = 1;
    aren->adjustments.revengeFlat.intelligence = 6;
    history->updateGoodEffect();
    aren->SetCurHp(37);
    const auto abilities = [](HistoryActor* general) {
        return std::array{general->getAttackValue(), general->getIntellegenceValue(), general->getDefenceValue()};
    };
    const auto abilitiesBefore = abilities(aren);

    history->air = Weather::Rain;
    history->GetWeatherSuitEffect();
    history->cur_action_side = Side::Enemy;
    history->SetExtraMaxRound(7);
    history->var(77) = -5;
    // A save leaves the gold in this variable. With the value there beforehand, the first save
    // cannot differ from the second by it.
    history->var(Var::GoldMirror) = history->GetGold();
    history->boolVar(300) = true;
    // Needs more than 32 bits, so a value cut down to an int would come back as 0.
    history->var_block[9] = int64_t{1} << 40;
    history->scene_text = "Hold the ford";
    history->map_elems.push_back(std::make_unique<MapElem>(2, 2, 4, kWall, 3));
    history->map_elems.back()->restoreLand = kPlain;
    // getItem takes a number one above the item's row, while getConsumeGoodNum below takes the row
    // itself.
    history->getItem(kHerb + 1, 3);
    history->getItem(kAshSpear + 1, 1);
    ASSERT_TRUE(history->SaveHistory(1));

    restartGame();
    ASSERT_TRUE(history->LoadHistory(1));
    // Saving at once what was loaded shows whether load and save agree on the record. The single
    // checks below are still needed: a value that neither slot kept would compare equal.
    ASSERT_TRUE(history->SaveHistory(2));
    EXPECT_TRUE(withoutTime(1) == withoutTime(2));

    aren = history->FindActorPosition(3, 4);
    ASSERT_EQ(aren, history->actor(kAren));
    EXPECT_THAT(history->battle_enemy.items(), ElementsAre(history->FindActorPosition(6, 2)));
    EXPECT_EQ(aren->GetCurHp(), 37);
    EXPECT_EQ(aren->getCurBuffStack(ACTOR_BUFF::Brand), 2);
    EXPECT_EQ(aren->getStateS8(933), -1);
    EXPECT_EQ(std::pair(aren->weapon.GetGoodID(), aren->weapon.GetGoodLevel()), std::pair(+kDawnbrand, 3));
    EXPECT_EQ(abilities(aren), abilitiesBefore);
    EXPECT_EQ(aren->learnedSkills.size(), 1u);
    EXPECT_EQ(history->air, Weather::Rain);
    EXPECT_EQ(std::tuple(history->GetCurRound(), history->GetExtraMaxRound(), history->GetMoney()),
              std::tuple(4, 7, 700));
    EXPECT_EQ(history->var(77), -5);
    EXPECT_TRUE(history->boolVar(300));
    EXPECT_EQ(history->var_block[9], int64_t{1} << 40);
    EXPECT_EQ(history->getLandId(2, 2), kWall);
    EXPECT_EQ(history->map_elems.at(0)->countdown, 3);
    EXPECT_EQ(history->getConsumeGoodNum(kHerb), 3);
    EXPECT_TRUE(history->haveItem(kAshSpear + 1));
    EXPECT_FALSE(history->map.empty());
    EXPECT_TRUE(history->map_image);
}

// A save of the classic sample after Tarn Ford, as the game wrote it before saves named their playthrough and the
// service's grants that they hold: it loads whole, goes on as the older game's one playthrough, whose id its saves
// keep from then on, and saved again keeps all that it held, beside the grants that it holds from then on.
TEST_F(SavedGame, ASaveFromBeforeHeldGrantsLoadsAndKeepsAllThatItHolds) {
    constexpr int kHealingHerb = 20;
    std::ifstream in(support::sourceDir() / "tests/state/saves/classic_1143_after_tarn_ford.LM", std::ios::binary);
    const std::string file{std::istreambuf_iterator<char>(in), {}};
    auto older = CheckedSave::fromFile(file, "the older save");
    ASSERT_TRUE(older);
    const DSaveHistory held = older->record();
    ASSERT_EQ(held.version, 1143);
    EXPECT_EQ(held.consume_goods.at(kHealingHerb), 7) << "Tarn Ford's herbs";
    EXPECT_TRUE(held.playthrough_id.empty());
    EXPECT_THAT(held.grants_held, IsEmpty());

    older->restore();
    EXPECT_EQ(history->getConsumeGoodNum(kHealingHerb), 7);
    const std::string playthrough = history->playthrough_id;
    EXPECT_EQ(playthrough, kOlderPlaythrough) << "the older game's playthrough, loaded from any of its saves";
    // Added between load and save, so the new file must hold a grant that the older file did not
    // have.
    history->held_grants.add(GrantKind::Receipt, "a-receipt");
    ASSERT_TRUE(history->SaveHistory(3));

    const DSaveHistory again = CheckedSave::fromSlot(3).value().record();
    EXPECT_EQ(again.version, SaveVersion::Current);
    EXPECT_EQ(again.playthrough_id, playthrough);
    EXPECT_THAT(again.grants_held, ElementsAre(HeldGrant{GrantKind::Receipt, "a-receipt"}));
    EXPECT_EQ(again.consume_goods, held.consume_goods);
    EXPECT_EQ(again.goods, held.goods);
    const auto generals = [](const DSaveHistory& save) {
        std::vector<std::pair<int, int>> levels;
        for (const DSaveHistoryActor& general : save.actors) levels.emplace_back(general.actor_id, general.level);
        return levels;
    };
    EXPECT_EQ(generals(again), generals(held));
    EXPECT_EQ(std::tie(again.money, again.game_scene, again.game_state, again.variables, again.gksR),
              std::tie(held.money, held.game_scene, held.game_state, held.variables, held.gksR));

    // The second load takes the id from the file, where the first had to give one to a save
    // without it.
    CheckedSave::fromSlot(3).value().restore();
    EXPECT_EQ(history->playthrough_id, playthrough) << "the same playthrough, loaded again";
    EXPECT_TRUE(history->held_grants.holds(GrantKind::Receipt, "a-receipt"));
}

// A field that is left out, or that shares a member with another, comes back different.
/// The bytes of a save file stay as they are: a load or a save may get faster, but not write one byte differently.
TEST_F(SavedGame, AGameIsSavedToTheSameBytes) {
    // The time of saving is part of the file, so the clock is set to a fixed moment, and the id
    // and the receipt below are fixed texts too; otherwise the bytes could change from run to run.
    engine::Clock::drive(1'700'000'000);
    startBattle();
    HistoryActor& aren = *history->actor(kAren);
    aren.levelUp(4);
    aren.weapon.init(kDawnbrand, 3);
    aren.SetCurHp(21);
    history->var(77) = -5;
    history->getItem(kHerb + 1, 3);
    history->scene_text = "Hold the ford";
    history->playthrough_id = "0123456789abcdef0123456789abcdef";
    history->held_grants.add(GrantKind::Receipt, "fedcba9876543210fedcba9876543210");

    DHistoryParser parser;
    history->getHistory(&parser);
    const std::string file = parser.encryptData().value();
    // FNV-1a in 64 bits. The cast keeps bytes above 127 from being widened as negative numbers,
    // which would change the upper bits of the hash.
    std::uint64_t hash = 14695981039346656037u;
    for (const char byte : file) hash = (hash ^ static_cast<std::uint8_t>(byte)) * 1099511628211u;
    // The file keeps the time of its saving as the slot list shows it, month and day with a hyphen as every date of
    // the game has them, and as the moment with the zone's offset, so a change of either form changes these bytes too.
    EXPECT_EQ(std::pair(file.size(), hash), std::pair(size_t{642}, std::uint64_t{1389322693540050003u}));
}

/// Received goods are counted in the map since the table of older saves was dropped from the file, so a load leaves
/// that table as free as a new game has it; an older save's table comes back as it was.
TEST_F(SavedGame, ALoadLeavesTheTableOfReceivedGoodsItsFreeSlots) {
    constexpr int kPackedGoods = 50019, kOlderGoods = 50020;
    history->m_ownXianRenGoods[kPackedGoods] = 4;
    ASSERT_TRUE(history->SaveHistory(1));
    restartGame();
    ASSERT_TRUE(history->LoadHistory(1));
    EXPECT_EQ(history->m_ownXianRenGoods.at(kPackedGoods), 4);
    // A key of -1 marks a free slot, and all 2000 are free although the map holds a received item.
    EXPECT_EQ(std::ranges::count(history->goods_receive_keys, -1), 2000);

    DHistoryParser older;
    history->getHistory(&older);
    DSaveHistory& record = *older.getHistory();
    // Empties the record and fills it as an older save would be: version 1113 and the table's
    // first slot, with 3 pieces of kOlderGoods. The load then takes one slot, so 2000 - 1 = 1999
    // stay free.
    record.reset();
    record.version = 1113;
    record.goods_receive_keys_a[0] = kOlderGoods;
    record.goods_receive_counts_a[0] = 3;
    history->ParseHistory(&older);
    EXPECT_EQ(std::pair(history->goods_receive_keys[0], history->goods_receive_counts[0]), std::pair(kOlderGoods, 3));
    EXPECT_EQ(std::ranges::count(history->goods_receive_keys, -1), 1999);
}

TEST_F(SavedGame, EveryFieldOfAGeneralPassesThroughTheGame) {
    using S = DSaveHistoryActor;
    HistoryActor& aren = *history->actor(kAren);
    S in;
    in.copyFrom(aren);
    int next = 11;
    // Each field gets the next number, from left to right: the first is 11 + 11 = 22, number 99
    // gives 110 and number 100 gives 11. So the values run from 11 to 110, never 0 and small
    // enough for a signed byte, and neighbours differ, which shows up a swapped or forgotten
    // field.
    const auto number = [&](auto&... fields) { ((fields = next++ % 100 + 11), ...); };
    number(in.direction, in.init_mark, in.hide, in.spare_word_a, in.spare_word_b, in.spare_word_c, in.x, in.y,
           in.base_hp, in.base_mp, in.cur_hp, in.cur_mp, in.base_power, in.base_defence, in.base_intellegence,
           in.base_explosion, in.base_fortune, in.base_speed, in.power, in.defence, in.intellegence, in.explosion,
           in.fortune, in.level, in.exp, in.acted, in.side, in.state_951, in.state_952, in.state_953, in.state_954,
           in.state_955, in.state_932, in.state_933, in.state_934, in.state_935, in.state_937, in.state_956, in.style,
           in.occu_limit, in.mission_word_a, in.table_word_g, in.face_id, in.state_931, in.history_image_fight_id,
           in.state_936, in.image_id, in.image_change_occu_id, in.force_save, in.is_assist, in.table_word_a,
           in.table_word_b, in.table_word_c, in.table_word_d, in.table_word_e, in.good_effect_word, in.battle_word_a,
           in.battle_flag_b, in.battle_word_c, in.battle_word_d, in.bust_style, in.phase_word_a, in.phase_word_b,
           in.battle_word_e, in.extra_power, in.extra_defence, in.extra_intellegence, in.extra_explosion,
           in.extra_fortune, in.enemy_control_a, in.enemy_control_b, in.consume_image_fight_id, in.battle_word_f,
           in.free_allocation, in.enable_set_occupation_id, in.battle_word_g, in.buff_state, in.friend_control_a,
           in.friend_control_b, in.recover_word, in.spid_flag, in.trainingPoints, in.total_hurt_num, in.single_hurt_num,
           in.total_kill_num, in.single_kill_num, in.use_skill_num, in.use_good_num, in.is_end_type1, in.is_end_type1a,
           in.is_end_type2, in.is_end_type3, in.is_end_type4, in.is_end_type5, in.is_end_type6, in.is_end_type8,
           in.is_end_type9, in.is_end_type10, in.is_end_type11, in.is_end_type12, in.battle_word_h, in.battle_word_i,
           in.battle_word_j, in.hp_word, in.hp_word_b, in.ctor_word_a, in.ctor_word_b, in.ctor_word_c, in.ctor_word_d,
           in.spid_word, in.mission_word_b, in.mission_word_c, in.mission_word_d, in.washedTimes, in.state_word_a,
           in.state_word_b, in.state_word_c, in.state_word_d, in.state_957, in.buff_flag_b, in.state_959, in.init_long,
           in.init_word_a, in.init_word_b, in.init_word_c, in.init_word_d, in.init_word_e, in.init_word_f,
           in.init_word_g, in.init_word_h, in.init_word_i, in.mirrow_power, in.mirrow_defence, in.mirrow_intellegence,
           in.mirrow_explosion, in.mirrow_fortune, in.spid_word_a, in.spid_word_b, in.spid_word_c);
    for (std::span<int32_t> block :
         {std::span<int32_t>(in.battle_mods_a), {in.battle_mods_b}, {in.battle_mods_c}, {in.ability_steal}}) {
        for (int32_t& value : block) number(value);
    }
    // One entry under key 1 in each map is enough to see that the map is carried over. Taking
    // nested_map_a[1] creates the inner map first.
    for (S::IntMap* map : {&in.state_map_a, &in.state_map_b, &in.buff_stacks, &in.buff_seids, &in.super_cond_seids,
                           &in.super_cond_seid_rounds, &in.super_cond_params_rounds, &in.mission_status,
                           &in.consume_seid_map, &in.int_map_c, &in.nested_map_a[1], &in.nested_map_b[1]}) {
        number((*map)[1]);
    }
    for (S::Words* ids :
         {&in.set_hero_seid, &in.AcquisitionSeid, &in.ConsumeSeid, &in.seid_list_a, &in.seid_list_b, &in.ConsumeSpid}) {
        number(ids->emplace_back());
    }
    number(in.skill_marks[1], in.skill_used_marks[1], in.ConsumeSkill[1], in.learnt_skills[1], in.ScriptSpid[0],
           in.spids[0], in.pair_map[1].first, in.pair_map[1].second, in.super_cond_params[1].first,
           in.super_cond_params[1].second, in.stolen_values.emplace_back().value, in.spid_int_list.emplace_back());
    in.spid_enabled = in.mission_end_ids[249] = 1;
    std::tie(in.text_a, in.text_b, in.text_c, in.text_d) = std::tuple("a", "b", "c", "d");

    in.copyTo(&aren);
    // Reads into a fresh record, so a field that copyTo or copyFrom passes over does not come back
    // with its number and the comparison fails.
    S out;
    out.copyFrom(aren);
    EXPECT_TRUE(out == in);
}

TEST_F(SavedGame, AFallenGeneralStaysFallen) {
    startBattle();
    HistoryActor& grask = *history->actor(kGrask);
    // The general leaves the field with a Rescue effect in force, and still his HP must be 0 after
    // the load.
    giveEffect(grask, Effect::Rescue, {3});
    grask.forceLeave();
    // Takes all HP and 9 more: with 50 left the change would be -59 and the result -9. The load
    // must bring back the -9 without raising it to 0.
    history->actor(kReeve)->changeCurHp(-history->actor(kReeve)->GetCurHp() - 9);
    ASSERT_TRUE(history->SaveHistory(1));
    ASSERT_TRUE(history->LoadHistory(1));
    EXPECT_EQ(history->actor(kGrask)->GetCurHp(), 0);
    EXPECT_EQ(history->actor(kReeve)->GetCurHp(), -9);
}

TEST_F(SavedGame, OddRecordsDoNoHarm) {
    startBattle();
    DHistoryParser parser;
    history->getHistory(&parser);
    DSaveHistory& save = *parser.getHistory();
    save.army = {kAren, 999, -3};
    save.battle_own.assign(60, kAren);
    save.goods.emplace_back().good_id = 9999;
    save.actors.emplace_back().actor_id = 999;
    // Taken only after the emplace_back above, which may move the vector's elements and leave an
    // earlier reference dangling.
    DSaveHistoryActor& aren = save.actors[0];
    aren.save_version = 1094;
    aren.name = "Nobody";
    aren.base_power = 99;
    aren.base_fortune = 10;
    aren.mission_end_ids.fill(2);
    // Read before the restore, to show that the 99 in a record of version 1094 does not take its
    // place.
    const int tablePower = history->actor(kAren)->GetBasePower(false);

    history->restore(&parser, false);
    EXPECT_THAT(history->army.items(), ElementsAre(kAren));
    EXPECT_TRUE(history->battle_own.full());
    EXPECT_TRUE(history->goods.empty());
    EXPECT_EQ(qvData->dicHero[kAren].name, "Aren Holt") << "that version stores no names";
    EXPECT_EQ(history->actor(kAren)->GetBasePower(false), tablePower);
    EXPECT_FALSE(history->actor(kAren)->isMissionCompleted(0));

    // One version later the same record's name is taken, so 1095 is the first that carries names.
    aren.save_version = 1095;
    history->restore(&parser, false);
    EXPECT_EQ(qvData->dicHero[kAren].name, "Nobody");
}

TEST_F(SavedGame, ABadFileOrAMereCheckLeavesTheRunningGameAlone) {
    modConst->CHECK_SAVE_TOKEN = 1;
    startBattle();
    ASSERT_TRUE(history->SaveHistory(1));
    const std::string file = *ChessDirectReadFile(slotFile(1), true);
    std::string altered = file;
    altered[file.size() / 2] ^= 0x55;
    // Money and token now differ from those in the file, so either would give away a load that got
    // part of the way.
    history->SetMoney(5);
    qvData->loadedSaveToken = "running";
    const HistoryActor* aren = history->battle_own[0];

    // A file cut short by 20 bytes, one with bits flipped in its middle byte, and a megabyte that
    // is no save at all. Each goes through three ways of reading: the check alone, the slot and
    // the bytes.
    for (const std::string& bad : {file.substr(0, file.size() - 20), altered, std::string(1 << 20, 'x')}) {
        EXPECT_FALSE(CheckedSave::fromFile(bad, "a bad file"));
        ChessDirectWriteFile(slotFile(2), bad);
        EXPECT_FALSE(history->LoadHistory(2));
        EXPECT_FALSE(history->LoadHistory(bad, false));
    }
    // Reading checks the file and changes nothing in the game or in the token; only restore below
    // does.
    auto good = CheckedSave::fromFile(file, slotFile(1));
    ASSERT_TRUE(good);
    EXPECT_EQ(history->GetMoney(), 5);
    EXPECT_EQ(history->battle_own.get(0), aren);
    EXPECT_EQ(qvData->loadedSaveToken, "running");

    good->restore();
    EXPECT_EQ(history->GetMoney(), 700);
    EXPECT_EQ(qvData->loadedSaveToken, good->record().token);
}

TEST_F(SavedGame, AWriteThatFailsOrIsKilledKeepsThePreviousSave) {
    startBattle();
    history->SetGold(120);
    ASSERT_TRUE(history->SaveHistory(5));
    EXPECT_EQ(history->var(Var::GoldMirror), 120);
    history->SetMoney(1);
    history->SetGold(1);

    // Runs in a copy of the process because a hard limit, once lowered, cannot be raised again by
    // an ordinary process. Core files are turned off, since SIGXFSZ at its default action would
    // write one. The limit of 200 bytes breaks off the save part way.
    const auto saveOnFullDisk = [](sighandler_t whenFull) {
        const rlimit noCore{0, 0}, fewBytes{200, 200};
        setrlimit(RLIMIT_CORE, &noCore);
        setrlimit(RLIMIT_FSIZE, &fewBytes);
        std::signal(SIGXFSZ, whenFull);
        // The gold is 1 by now, so a mirror still at 120 shows that it follows a completed save
        // and not an attempted one.
        const bool failedCleanly = !history->SaveHistory(5) && history->var(Var::GoldMirror) == 120;
        _exit(failedCleanly ? 0 : 1);
    };
    EXPECT_PRED1(testing::ExitedWithCode(0),
                 support::runInKilledCopy("the save on a full disk", [&] { saveOnFullDisk(SIG_IGN); }).value_or(-1));
    EXPECT_PRED1(testing::KilledBySignal(SIGXFSZ), support::runInKilledCopy("the save killed by a full disk", [&] {
                                                       saveOnFullDisk(SIG_DFL);
                                                   }).value_or(-1));
    replay.mode = BattleReplay::Mode::Playing;
    EXPECT_FALSE(history->SaveHistory(5));
    // The replay is the process's, not the world's: left playing, it would refuse the saves of the tests after.
    replay.mode = BattleReplay::Mode::Off;

    ASSERT_TRUE(history->LoadHistory(5));
    EXPECT_EQ(history->GetMoney(), 700);
}

TEST_F(SavedGame, ComingBackFromAChallengeRestoresTheSceneAndKeepsTheGains) {
    const int slot = SaveSlot::ChallengeReturn + 4;
    HistoryActor& aren = place(kAren, Side::Own, 30, 40);
    history->game_state = GameState::Story;
    history->game_scene = 4;
    history->bg_id = 1;
    history->rede_actors.add(&aren);
    // The effect lends levels to the weapon. A load that added them once more would end above
    // weaponLevel.
    giveEffect(aren, Effect::ItemLevel, {1, 2});
    history->addActorWeaponLevelOfSeid(&aren);
    const int weaponLevel = aren.weapon.GetGoodLevel();
    history->boolVar(3) = true;
    ASSERT_TRUE(history->SaveHistory(slot));
    ASSERT_TRUE(history->SaveHistory(1));
    EXPECT_THAT(history->gksR, ElementsAre(4));

    // From here the game is as a challenge leaves it: another scene, no actors on stage, money and
    // experience gained, and variables changed.
    history->game_state = GameState::Battle;
    history->game_scene = 5;
    history->rede_actors.clear();
    history->SetMoney(900);
    history->boolVar(3) = false;
    history->boolVar(4) = history->boolVar(256) = true;
    history->var(Var::ReturnBackground) = 2;
    aren.x = 1;
    aren.exp = 33;
    ASSERT_TRUE(history->LoadHistory(slot));

    // The scene, the actors in it and their places come from the slot, while the money 900 and the
    // experience 33 are kept from the challenge. ReturnBackground overrides the saved background 1
    // with 2 and is used up, going back to 0.
    EXPECT_TRUE(history->inStory());
    EXPECT_EQ(std::tuple(history->game_scene, history->bg_id, history->var(Var::ReturnBackground)),
              std::tuple(4, 2, 0));
    EXPECT_THAT(history->rede_actors.items(), ElementsAre(&aren));
    EXPECT_EQ(std::tuple(+aren.x, +aren.exp, history->GetMoney()), std::tuple(30, 33, 900));
    // Variables 3 and 4 return to their saved values, and 256 keeps what the challenge set.
    EXPECT_EQ(std::tuple(history->boolVar(3), history->boolVar(4), history->boolVar(256)),
              std::tuple(true, false, true));
    EXPECT_EQ(aren.weapon.GetGoodLevel(), weaponLevel) << "lent levels are not lent again";

    ASSERT_TRUE(history->LoadHistory(1));
    EXPECT_EQ(history->actor(kAren)->weapon.GetGoodLevel(), weaponLevel);
}

TEST_F(SavedGame, ASaveOfThePredecessorIsSentInForListedPlayers) {
    startBattle();
    // The document drops the negative one, leaving [5,7], and gives the base HP in place of the 35
    // set here.
    history->actor(kAren)->learnedSeids = {5, -3, 7};
    history->actor(kAren)->SetCurHp(35);
    history->clearConsumeGoods();
    history->getItem(kHerb + 1, 0);  // a count of none, which a script's gift of no items leaves
    ASSERT_TRUE(history->SaveHistory(3));
    ASSERT_TRUE(history->SaveHistory(SaveSlot::PerRound));
    funConst->OldGamePath = "Older";
    qvData->itemIdMap.clear();
    qvData->seidIdMap.clear();

    // The player is not listed yet, so this read sends nothing. Once he is, the slot of each round
    // is passed over and only slot 3 goes out, which makes one request.
    ASSERT_TRUE(CheckedSave::fromSlot(3));
    qvData->assetNameMap[qvData->playerToken] = 1;
    ASSERT_TRUE(CheckedSave::fromSlot(SaveSlot::PerRound));
    ASSERT_TRUE(CheckedSave::fromSlot(3));
    settle();

    const auto requests = service.received("/userGameDownload");
    ASSERT_EQ(requests.size(), 1u);
    Json::Value body;
    ASSERT_TRUE(js::parse(requests[0].body, body));
    const Json::Value& document = body["content"];
    EXPECT_EQ(body["index"], 3);
    EXPECT_EQ(document["money"], 700);
    // With only a count of 0 in it, consume_goods is there as null, while goods is left out
    // altogether.
    EXPECT_TRUE(document.isMember("consume_goods") && document["consume_goods"].isNull());
    EXPECT_FALSE(document.isMember("goods"));
    // The army alone is sent, not the friend and the enemy of the battle.
    ASSERT_EQ(document["actors"].size(), 1u);
    EXPECT_EQ(document["actors"][0]["cur_hp"].asInt64(), history->actor(kAren)->GetBaseHp());
    EXPECT_EQ(js::dump(document["actors"][0]["AcquisitionSeid"]), "[5,7]");
}

// The document of the fullest camp, a hundred generals in the army and equipped and a bag of every item ten times, is
// longer than any list that the game sends, and the service keeps it whole all the same.
TEST_F(SavedGame, AFullCampOfThePredecessorIsKeptWhole) {
    constexpr int kGenerals = 100;
    setConstant("MAX_OWN_ARMY_NUM", kGenerals);
    qvData->playerToken = kToken;
    // A copy, because the table grows in the loop while rows are still read. The new rows repeat
    // the sample's in turn, each under its own hid.
    const Table<ActorAttr> sample = qvData->dicHero;
    for (int row = sample.size(); row < kGenerals; ++row) {
        ActorAttr copy = sample[row % sample.size()];
        copy.hid = static_cast<uint16_t>(row);
        qvData->dicHero.push_back(copy);
    }
    // Set up again, so that the generals are made from the longer table and under the new limit.
    history->InitHistory();
    startBattle();
    int cell = 0;
    for (HistoryActor& general : history->actors) {
        // One who is already on the player's side, as startBattle leaves Aren, is not entered
        // twice. Cell 23 is (3, 2).
        if (general.side != Side::Own) place(general.actorId, Side::Own, cell % 10, cell / 10);
        general.weapon.init(kIronSword, 3);
        ++cell;
    }
    for (int row = 0; row < qvData->dicItem.size(); ++row)
        if (!qvData->dicItem[row].useItem)
            for (int copy = 0; copy < 10; ++copy) history->addGood(HistoryGood(row));
    ASSERT_TRUE(history->SaveHistory(3));
    funConst->OldGamePath = "Older";
    qvData->itemIdMap.clear();
    qvData->seidIdMap.clear();
    qvData->assetNameMap[qvData->playerToken] = 1;
    ASSERT_TRUE(CheckedSave::fromSlot(3));
    settle();

    Json::Value kept;
    // A failed ASSERT in the lambda leaves only the lambda; kept then stays null and the counts
    // below fail as well.
    service.withStore([&](service::Store& store) {
        const service::Json* account = service::RowsForTests(store).account(kToken);
        ASSERT_TRUE(account && account->contains("inspectedSaves"));
        const std::shared_ptr<std::FILE> file = store.openBlob((*account)["inspectedSaves"].value("3", ""));
        ASSERT_TRUE(file);
        std::string text;
        for (int c = std::fgetc(file.get()); c != EOF; c = std::fgetc(file.get())) text += static_cast<char>(c);
        // Without this the test could pass with a document that did not reach the limit.
        EXPECT_GT(text.size(), service::kLongestList);
        ASSERT_TRUE(js::parse(text, kept));
    });
    EXPECT_EQ(kept["actors"].size(), history->actors.size());
    EXPECT_EQ(kept["goods"].size(), history->goods.size());
}

TEST_F(SavedGame, TheSnapshotIsHandedOutAsText) {
    startBattle();
    EXPECT_FALSE(History::getSaveData());
    EXPECT_FALSE(History::getReplayFileData());
    ASSERT_TRUE(history->SaveHistory(SaveSlot::Snapshot));
    const auto bytes = engine::base64Decode(History::getSaveData().value()).value();
    EXPECT_EQ(CheckedSave::fromFile(std::string(bytes.begin(), bytes.end()), "the snapshot").value().record().money,
              700);
}

TEST_F(SavedGame, ACopyIsReadInTheLayoutOfItsWriterAndABodyThatDoesNotUnpackIsNamed) {
    std::vector<std::string> warnings;
    engine::log::setListener([&](engine::log::Level level, const std::string& line) {
        if (level >= engine::log::Level::Warning) warnings.push_back(line);
    });
    startBattle();
    ASSERT_TRUE(history->SaveHistory(1));
    // The single cloud save goes up as the body is written, in the current version but not compressed; a slot's
    // copy and the special upload send the slot's file, compressed.
    const std::string single = cloud_save::packRunningGame().value();
    const std::string file = *ChessDirectReadFile(slotFile(1), true);
    // The running money differs from the copies' 700 and must still be 5 at the end, as nothing
    // here is restored.
    history->SetMoney(5);
    for (const std::string& copy : {single, file})
        EXPECT_EQ(saves::readCloudText(engine::base64Encode(copy), "the copy").value().record().money, 700);
    EXPECT_THAT(warnings, IsEmpty());

    // Version, length, then the five bytes of the properties of the stream.
    constexpr size_t kLengthAt = 4, kStreamAt = 8;
    const std::string body = SecretFile().decryptData(file).value();
    // One body has its first property byte spoiled, one states a length that its stream does not
    // have, and one lacks its last 20 bytes.
    std::string badProperties = body, longer = body;
    badProperties[kStreamAt] = '\xFF';
    longer[kLengthAt + 1] = static_cast<char>(longer[kLengthAt + 1] + 1);
    for (const std::string& bad : {badProperties, longer, body.substr(0, body.size() - 20)}) {
        warnings.clear();
        EXPECT_FALSE(CheckedSave::fromSnapshot(bad, "the cloud copy of slot 1"));
        // Encrypted again, so that the slot fails at the unpacking and not at the decryption
        // before it.
        ASSERT_TRUE(ChessDirectWriteFile(slotFile(2), SecretFile().encryptData(bad)));
        EXPECT_FALSE(CheckedSave::fromSlot(2));
        // Each of the two reads gives one warning, and it names its source: the label passed in or
        // the slot's file.
        EXPECT_THAT(warnings, ElementsAre("z7decompressdata failed, reading the cloud copy of slot 1",
                                          "z7decompressdata failed, reading " + slotFile(2)));
    }
    engine::log::setListener({});
    EXPECT_EQ(history->GetMoney(), 5);
}

}  // namespace
