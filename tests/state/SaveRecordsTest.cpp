/*
 * These tests check that saved games load from layouts as old as 1030 and that the current layout
 * comes back as written. Old bodies are built by hand or by splicing an older version word onto a
 * current save, then passed to the parser, which fills the history that the test inspects.
 * Generals and items are also parsed on their own through a reader. The constants, feature paths
 * and data tables set by the fixture steer the loading, so a test changes them before it loads or
 * measures anything that depends on them.
 */
#include <gmock/gmock.h>

#include "core/DMemoryReader.h"
#include "core/DMemoryWriter.h"
#include "data/BareGame.h"
#include "state/HistoryGood.h"
#include "state/save/DHistoryParser.h"
#include "state/save/DSaveHistory.h"
#include "state/save/SaveVersion.h"

using testing::ElementsAre;
using testing::Pair;

namespace {

/// What a save of 1144 adds at its end where it names no playthrough and no grants: the id's count and its bytes, and
/// the count of the grants.
constexpr size_t kGrantsHeldBytesWhenNone = 4 + DSaveHistory::kPlaythroughIdBytes + 4;

/// Writes a body by hand.
struct Body : DMemoryWriter {
    // Values are given as int and narrowed by a cast, so 255 here becomes the byte 0xFF, which
    // reads back as -1 when taken as signed.
    Body& i8(std::initializer_list<int> values) { return put<int8_t>(values); }
    Body& i16(std::initializer_list<int> values) { return put<int16_t>(values); }
    Body& i32(std::initializer_list<int> values) { return put<int32_t>(values); }
    Body& zeros(int count) { return raw(std::string(count, '\0')); }
    // The 32-bit count comes first and no terminator follows the characters.
    Body& text(std::string_view value) { return i32({static_cast<int>(value.size())}).raw(value); }
    Body& raw(std::string_view value) {
        writeBytes(value);
        return *this;
    }
    template <class T>
    Body& put(std::initializer_list<int> values) {
        for (const int value : values) write(static_cast<T>(value));
        return *this;
    }
};

// A general's id and job index the small tables filled here. Ids 0 and 1 have entries, while an id
// such as 500 lies outside them and takes the path for strangers.
class SaveRecords : public BareGame {
protected:
    SaveRecords() {
        constants.MAX_OWN_ARMY_NUM = 32;
        constants.MAX_FRIEND_ARMY_NUM = 2;
        constants.MAX_ENEMY_ARMY_NUM = 3;
        // Marked goods are stored by their offset from this index, so offset 1 in a body means
        // good 21.
        constants.firstMarkedGoodIndex = 20;
        constants.markedGoodCount = 4;
        features.GamePath = "Game";

        ActorAttr hero;
        hero.rimg_id = 6;
        hero.face_id = 9;
        hero.jobid = 1;
        data.dicHero = {hero, hero};
        data.dicJobExtraB = {30, 31};
    }

    // Parses one record from a body and returns it even if parsing fails. The check is EXPECT
    // because a fatal ASSERT needs a function that returns void, so a failed parse shows up as a
    // reported failure and perhaps more in the caller.
    template <class Record>
    static Record read(const Body& body, int version, bool convert = false) {
        Record record;
        DMemoryReader reader(body.bytes());
        EXPECT_TRUE(record.parseData(&reader, version, convert));
        return record;
    }

    // Measures a layout by parsing zeros and asking the reader how far it came. Zero counts leave
    // the variable lists empty, so the result is the size of the fixed parts plus the counts. The
    // buffer must stay longer than the largest layout, which is 1491 bytes in the table below.
    static int bytesOfBlankGeneral(int version) {
        const std::string zeros(4000, '\0');
        DMemoryReader reader(zeros);
        EXPECT_TRUE(DSaveHistoryActor().parseData(&reader, version));
        return reader.getIndex();
    }

    /// The oldest layout.
    static Body general1030(int id, int job) {
        // With its two lists filled this body has 126 bytes: the 121 of a blank general, plus
        // three bytes in the first list and two in the second.
        Body body;
        body.i16({id, job, 2, 1, 0, 0, 0, 0, 7, 8});
        body.i16({-1, 20, 90, 10, 30, 31, 32, 33, 34, 5, 40, 41, 42, 43, 44, 12}).i16({55});
        // Three items of nine bytes each: an id byte and four words. The id 255 reads back as -1,
        // an empty slot.
        body.i8({3}).i16({2, 0, 9, 0}).i8({255}).zeros(8).i8({255}).zeros(8);
        // A list's position is the skill's id, so the three bytes 0, 0, 1 after the count load as
        // skill 2 at level 1.
        body.i8({1, 2}).zeros(9).i32({3}).i8({0, 0, 1});
        body.i8({0}).i16({0, 0, 0, 4}).i8({0}).i16({0, 77, 0, -1, -1}).i8({1});
        body.i32({2}).i8({0, 1});
        return body;
    }

    // Lays out a whole save in the order the parser reads it, beginning with the version word.
    // There are no field tags, so a value added, dropped or given another width shifts everything
    // after it.
    static Body battle1030() {
        Body body;
        body.i32({1030, 3}).text("event").text("scene").text("battle").text("noon").i32({12, 4});
        body.i32({1}).raw(general1030(1, 0).bytes()).i32({0});
        // Of these three marked goods, offset 1 with a count of 5 is the one that survives
        // loading; the zero and the negative count are dropped.
        body.i32({3}).i8({0, 5, -2}).i32({700, 50});
        body.i32({1}).i16({1}).i32({1}).i16({1}).i32({0, 1}).i16({0});
        body.i16({-1, 1, 7, 0, 0, 0, 9}).i32({20, 2, 48, 96}).i32({1, 3, 4, 5, 6}).i32({7});
        body.i32({3}).i8({0, 0, 1}).i32({2}).i16({0}).i32({0, 0, 1}).i16({0}).i32({0, 11}).text("win").zeros(10);
        // Keys and amounts sit in separate lists: 900 comes here first and its amount, 6, only
        // after the variables.
        body.i32({1, 900}).i8({0}).i32({3}).i16({0, -8, 0}).i32({0}).i32({1, 6}).i32({0});
        return body;
    }

    DHistoryParser parser;
    // Refers to the history inside the parser, so what a test sets here is what saveData writes,
    // and a load overwrites it. It must be declared after the parser, since members are
    // initialised in that order.
    DSaveHistory& save = *parser.getHistory();
};

TEST_F(SaveRecords, GeneralGrowsExactlyAtTheVersionsThatAddedFields) {
    // Lists only the versions at which the size changes. The size may also shrink, as from 1491 to
    // 995 at 1139.
    const std::map<int, int> sizeFrom = {
        {1030, 121},  {1032, 123},  {1033, 133},  {1036, 137},  {1038, 141},  {1041, 145},  {1042, 149},  {1043, 153},
        {1046, 165},  {1048, 169},  {1049, 173},  {1050, 181},  {1051, 185},  {1052, 205},  {1054, 213},  {1055, 217},
        {1056, 221},  {1057, 224},  {1058, 228},  {1059, 232},  {1061, 236},  {1063, 240},  {1068, 241},  {1070, 249},
        {1073, 253},  {1074, 257},  {1075, 289},  {1076, 290},  {1078, 298},  {1079, 374},  {1080, 940},  {1081, 1042},
        {1083, 1054}, {1087, 1058}, {1088, 1062}, {1089, 1066}, {1090, 1090}, {1092, 1094}, {1093, 1098}, {1094, 1102},
        {1095, 1146}, {1097, 1192}, {1099, 1208}, {1100, 1209}, {1101, 1211}, {1102, 1213}, {1103, 1217}, {1104, 1297},
        {1108, 1301}, {1109, 1305}, {1111, 1317}, {1113, 1341}, {1115, 1345}, {1116, 1347}, {1117, 1351}, {1119, 1375},
        {1120, 1383}, {1122, 1399}, {1124, 1407}, {1125, 1411}, {1126, 1415}, {1127, 1419}, {1128, 1427}, {1129, 1447},
        {1130, 1451}, {1132, 1463}, {1133, 1475}, {1134, 1479}, {1135, 1483}, {1136, 1487}, {1137, 1491}, {1139, 995},
        {1140, 1001}, {1141, 1017}, {1142, 1021}};
    // The entry before upper_bound is the last one at or below the version: 1031 finds 1032, steps
    // back to 1030 and expects 121. Stepping back is valid because the loop starts at the first
    // key.
    for (int version = 1030; version <= 1143; ++version)
        EXPECT_EQ(bytesOfBlankGeneral(version), std::prev(sizeFrom.upper_bound(version))->second) << version;
}

TEST_F(SaveRecords, EditionsHaveTheirOwnOlderLayouts) {
    // Measured before the path changes, because the path selects the layout.
    const int before1077 = bytesOfBlankGeneral(1076), at1084 = bytesOfBlankGeneral(1084),
              at1099 = bytesOfBlankGeneral(1099);
    features.GamePath = "pavrud";
    // The sum adds 676 bytes to the 290 of version 1076, giving 966, where the ordinary layout of
    // 1083 has 1054.
    EXPECT_EQ(bytesOfBlankGeneral(1083), before1077 + 19 * 4 + 250 * 2 + 2 * 4 + (2 + 10 + 11) * 4);
    EXPECT_EQ(bytesOfBlankGeneral(1084), at1084);
    features.GamePath = "tomvel";
    // This edition already has the 1208 bytes of 1099 at version 1098, where the ordinary layout
    // has 1192.
    EXPECT_EQ(bytesOfBlankGeneral(1098), at1099);
}

TEST_F(SaveRecords, OldestSaveLoadsAndIsRepaired) {
    constants.IS_HALF_BASEABILITY = 0;
    ASSERT_TRUE(parser.LoadHistory(battle1030().bytes()));

    EXPECT_EQ(save.battle_name, "battle");
    EXPECT_EQ(save.money, 700);
    EXPECT_THAT(save.battle_enemy, ElementsAre(0));
    EXPECT_THAT(save.consume_goods, ElementsAre(Pair(21, 5)));
    EXPECT_THAT(save.bool_variables, ElementsAre(Pair(2, true)));
    EXPECT_THAT(save.variables, ElementsAre(Pair(1, -8)));
    EXPECT_EQ(save.m_ownXianRenGoods[900], 6);
    EXPECT_EQ(save.air, 4);
    EXPECT_EQ(std::pair(save.force_forbid[29], save.force_forbid[30]), (std::pair<int16_t, int16_t>(0, -1)));
    // The element in the body ends with 6, so the second parameter is filled in at load with -1.
    EXPECT_EQ(std::pair(save.map_elems.at(0).param1, save.map_elems.at(0).param2), std::pair(6, -1));
    EXPECT_EQ(save.r_script_index, -1);

    const DSaveHistoryActor& general = save.actors.at(0);
    // The word -1 in the body is read as unsigned.
    EXPECT_EQ(general.base_hp, 65535);
    // No word of the general holds 60 or 70; both are worked out at load, with the half-ability
    // switch at 0.
    EXPECT_EQ(std::pair(general.base_power, general.power), std::pair(60, 70));
    EXPECT_EQ(general.weapon.good_id, 3);
    EXPECT_EQ(general.coat.good_id, -1);
    EXPECT_THAT(general.learnt_skills, ElementsAre(Pair(2, 1)));
    EXPECT_EQ(general.ConsumeSkill[1], 1);
    // The image comes from the hero table, not from the general's bytes.
    EXPECT_EQ(general.image_id, 6);
    EXPECT_EQ(general.history_image_fight_id, 31);
    EXPECT_FALSE(general.hasName());
}

TEST_F(SaveRecords, EveryCutOfABodyIsRefused) {
    const std::string body = battle1030().bytes();
    // Starts at the empty body and stops one byte short of the full one, which must load.
    for (size_t length = 0; length < body.size(); ++length)
        EXPECT_FALSE(parser.LoadHistory(body.substr(0, length))) << length;
}

TEST_F(SaveRecords, CountsBeyondTheBodyOrTheListAreRefused) {
    // Neither count can be met by the 64 bytes that follow, so the parse has to fail rather than
    // trust the number.
    for (const int count : {INT_MAX, -1}) {
        const Body note = Body().i32({1, count}).zeros(64);
        DMemoryReader reader(note.bytes());
        EXPECT_FALSE(DSaveHistoricalInfo().parseData(&reader, 1142));
    }
    // Three friends exceed the fixture's limit of two. Writing does not stop this; loading refuses
    // it.
    save.battle_friend = {1, 2, 3};
    DMemoryWriter crowded;
    parser.saveData(&crowded);
    EXPECT_FALSE(parser.LoadHistory(crowded.bytes()));
}

TEST_F(SaveRecords, CrowdedStorySceneIsReadable) {
    constants.MAX_OWN_ARMY_NUM = 80;
    save.reset();
    save.game_state = 2;
    save.rede_actors.assign(80, 1);
    DMemoryWriter writer;
    parser.saveData(&writer);
    ASSERT_TRUE(parser.LoadHistory(writer.bytes()));
    EXPECT_EQ(save.rede_actors.size(), 80u);
}

// Whether the story runs on from its list, as between two free walks, is kept since 1143; a save from before reads as
// the hub at rest at its list, as the game read it then.
TEST_F(SaveRecords, TheStoryGoingOnFromItsListIsKeptAndOlderSavesRestThere) {
    save.reset();
    save.game_state = 2;
    save.r_script_index = 1;
    save.r_script_goes_on = 1;
    DMemoryWriter writer;
    parser.saveData(&writer);
    const std::string current(writer.bytes());
    ASSERT_TRUE(parser.LoadHistory(current));
    EXPECT_EQ(std::pair(save.r_script_index, save.r_script_goes_on), std::pair(1, int8_t{1}));

    // The same save as the version before wrote it: its word of version, and no byte for the field at the end, nor
    // for those of later versions.
    DMemoryWriter version;
    version.writeInt(1142);
    // The splice below replaces the first four bytes, which is right only while they hold the
    // version.
    ASSERT_EQ(bytesToInt(current, 0), SaveVersion::Current);
    // The 5 stands for the four bytes of the version word and the one byte of the story field. The
    // cut fits only a save without playthrough or grants, whose ending has a fixed length.
    const std::string older =
        std::string(version.bytes()) + current.substr(4, current.size() - 5 - kGrantsHeldBytesWhenNone);
    ASSERT_TRUE(parser.LoadHistory(older));
    // The load before left 1 in this same history, so the 0 shows that an older save resets the
    // field.
    EXPECT_EQ(std::pair(save.r_script_index, save.r_script_goes_on), std::pair(1, int8_t{0}));
    EXPECT_FALSE(parser.LoadHistory(current.substr(0, current.size() - 1))) << "a current save cut short";
}

// The playthrough's id and the grants that it holds are kept since 1144; a save from before holds neither, and reads
// whole all the same.
TEST_F(SaveRecords, ThePlaythroughAndItsGrantsAreKeptAndOlderSavesHoldNone) {
    save.reset();
    save.game_state = 2;
    save.money = 70;
    save.playthrough_id = "0123456789abcdef0123456789abcdef";
    save.grants_held = {{GrantKind::Receipt, "first"}, {GrantKind::Receipt, "second"}};
    DMemoryWriter writer;
    parser.saveData(&writer);
    const std::string current(writer.bytes());
    ASSERT_TRUE(parser.LoadHistory(current));
    EXPECT_EQ(save.playthrough_id, "0123456789abcdef0123456789abcdef");
    EXPECT_THAT(save.grants_held,
                ElementsAre(HeldGrant{GrantKind::Receipt, "first"}, HeldGrant{GrantKind::Receipt, "second"}));

    // Both are emptied so that the ending has the fixed length that the cut below removes.
    save.grants_held.clear();
    save.playthrough_id.clear();
    DMemoryWriter none;
    parser.saveData(&none);
    DMemoryWriter version;
    version.writeInt(1143);
    // Only the version word and the ending are taken off here; the story field's byte stays, as
    // 1143 already has it.
    const std::string older =
        std::string(version.bytes()) + none.bytes().substr(4, none.bytes().size() - 4 - kGrantsHeldBytesWhenNone);
    ASSERT_TRUE(parser.LoadHistory(older));
    EXPECT_EQ(save.money, 70);
    EXPECT_TRUE(save.playthrough_id.empty());
    EXPECT_THAT(save.grants_held, testing::IsEmpty());
    EXPECT_FALSE(parser.LoadHistory(current.substr(0, current.size() - 1))) << "a current save cut short";
}

TEST_F(SaveRecords, PredecessorIdsAreConverted) {
    features.OldGamePath = "Older";
    data.itemIdMap = {{3, 13}, {41, 51}};
    data.seidIdMap = {{8, 18}};
    data.assetSpecialFirstId = 40;
    data.assetSpecialLastId = 42;
    ASSERT_TRUE(parser.LoadHistory(battle1030().bytes()));
    // Offset 1 is first counted from the predecessor's first id, 40, giving 41, which the map
    // turns into 51.
    EXPECT_THAT(save.consume_goods, ElementsAre(Pair(51, 5)));
    EXPECT_EQ(save.actors.at(0).weapon.good_id, 13);
    EXPECT_EQ(save.actors.at(0).face_id, 9);

    DMemoryWriter again;
    // A second conversion would now turn 13 into 99, so a save written again must load with its
    // ids untouched.
    data.itemIdMap[13] = 99;
    parser.saveData(&again);
    ASSERT_TRUE(parser.LoadHistory(again.bytes()));
    EXPECT_EQ(save.actors.at(0).weapon.good_id, 13) << "converted twice";

    const auto item = read<DSaveHistoryGood>(Body().i16({3, 1, 0, 0, 0, 8}).zeros(58).i16({4, 0, 0, 0}), 1090, true);
    EXPECT_EQ(item.RLSeids[0], 18);
    // Accessories are stored one above their id, with 0 for none: 4 means item 3, which maps to 13
    // and is stored as 14.
    EXPECT_EQ(item.accessory1, 14);
    EXPECT_EQ(item.accessory2, 0);

    // Neither 500 is in the hero or job tables, so the face and fight image from the body itself
    // remain.
    const auto stranger = read<DSaveHistoryActor>(general1030(500, 500), 1030, true);
    EXPECT_EQ(stranger.face_id, 4);
    EXPECT_EQ(stranger.history_image_fight_id, 77);
}

TEST_F(SaveRecords, SparseArraysComeBackAtTheirLengths) {
    DSaveHistoryActor general;
    general.AcquisitionSeid = {4, 0, 0, 0, 0, 0, 0, 9};
    general.learnt_skills = {{3, 1}, {5000, 1}};
    general.mission_end_ids[249] = 2;
    general.ctor_word_b = 70000;
    general.super_cond_params[7] = {0x11, 0x22};
    Body body;
    general.saveData(&body);
    // Just the entries that are not zero are written, as a count and then pairs of index and
    // value: 4 at 0 and 9 at 7.
    EXPECT_THAT(body.bytes(), testing::HasSubstr(Body().i32({2}).i16({0, 4, 7, 9}).bytes()));
    // The second parameter is written ahead of the first.
    EXPECT_THAT(body.bytes(), testing::HasSubstr(Body().i32({1, 7, 0x22, 0x11}).bytes()));

    const auto back = read<DSaveHistoryActor>(body, 1142);
    // The array comes back at its full length of 50, not at the 8 it was given.
    general.AcquisitionSeid.resize(50);
    EXPECT_EQ(back.AcquisitionSeid, general.AcquisitionSeid);
    EXPECT_EQ(back.ConsumeSeid.size(), 100u);
    // Skill 5000 does not survive the round trip.
    EXPECT_THAT(back.learnt_skills, ElementsAre(Pair(3, 1)));
    EXPECT_EQ(back.mission_end_ids[249], 2);
    // The field is kept in 16 bits: 70000 - 65536 = 4464.
    EXPECT_EQ(back.ctor_word_b, 4464);
}

TEST_F(SaveRecords, ItemSurvivesItsRecord) {
    HistoryGood item;
    item.SetGoodID(-1);
    item.SetGoodPower(-1, -4);
    // The value comes first and the index second, the reverse of what a reader may expect.
    item.setRLSeids(6, 9);
    item.customName = "Twenty bytes of name";
    item.accessory4 = 2;
    DSaveHistoryGood record;
    record.copyFrom(item);
    Body body;
    record.saveData(&body);

    HistoryGood back;
    read<DSaveHistoryGood>(body, 1142).copyTo(&back);
    // An id of -1 makes the item empty, yet its power, name and other fields must still survive.
    EXPECT_TRUE(back.isEmpty());
    EXPECT_EQ(back.GetGoodPower(), -4);
    EXPECT_EQ(back.getRLSeids(9), 6);
    EXPECT_EQ(back.customName, item.customName);
    EXPECT_EQ(back.specialId, item.specialId);
    EXPECT_EQ(back.accessory4, 2);
}

// General 0 is kept by the army list, 3 by the enemy list and 2 by its mark; 1 has none of these
// and goes. The order of those left is unchanged.
TEST_F(SaveRecords, ReduceKeepsListedAndMarkedGenerals) {
    for (int id = 0; id < 4; ++id) save.actors.emplace_back().actor_id = id;
    save.army = {0};
    save.battle_enemy = {3};
    save.actors[2].force_save = 1;
    save.reduce();
    std::vector<int> kept;
    for (const auto& general : save.actors) kept.push_back(general.actor_id);
    EXPECT_THAT(kept, ElementsAre(0, 2, 3));
}

}  // namespace
