/*
 * Checks how the constants file, the feature file, the service address file and the hall's
 * configuration become settings, and what stays in place when a value has the wrong type or a file
 * is damaged. The fixture sets three hosts, then a test stores JSON text under the name the loader
 * reads and calls the loader. The hosts matter because the endpoint addresses are built from them.
 * A plain test without the fixture runs the predicates over the endpoint table on small arrays,
 * each breaking one rule.
 */
#include <set>

#include "BareGame.h"
#include "core/Settings.h"
#include "data/EndpointPaths.h"
#include "graphics/ChessViewTool.h"

namespace {

class Configuration : public BareGame {
protected:
    // The three hosts differ so that an expected address tells which setting it was built from.
    Configuration() {
        settings::set(settings::kApiHost, "https://main");
        settings::set(settings::kApiTestHost, "https://test");
        settings::set(settings::kRankingTestHost, "https://ranks:9353");
        features = FunctionConst();
    }

    void loadConstants(std::string_view text) {
        // The constants are read from beneath the game path, so this has to match the folder in
        // the resource name below.
        features.GamePath = "realm";
        resource("realm/json/const.json", text);
        constants.loadConfig();
    }

    void loadFeatures(std::string_view text) {
        resource("function.txt", text);
        // The hall test gets its addresses without loadServiceUrl, so the part of that call is to
        // lay the entries of ServiceUrl.txt over them. It has to follow loadConfig, which reads
        // the TestServer switch that decides which entries count.
        features.loadConfig();
        features.loadServiceUrl();
    }
};

// A value of the wrong type is passed over and the default stays: the text "9" leaves
// ENEMY_MAX_LEVEL at 50, and the number 7 leaves HAIMA_APP_ID empty. The rule differs by field,
// since 7.5 is refused for LAND_LIMIT_COUNT while 12.9 becomes 12 for MAX_POISON_HURT. The second
// object of the array is not read, so its 5 does not replace 60.
TEST_F(Configuration, ConstantsTakeOnlyValuesOfTheirOwnType) {
    loadConstants(R"([{"MAX_ACTOR_LEVEL": 60, "ENEMY_MAX_LEVEL": "9", "LAND_LIMIT_COUNT": 7.5, "NEW_FACE": false,
        "MAX_GOOD_STEP": 1, "iTEM_STORE": 65537, "MAX_POISON_HURT": 12.9, "IOS_APP_ID": "id7", "HAIMA_APP_ID": 7,
        "EDITION_CLEAR_WEATHER": 1}, {"MAX_ACTOR_LEVEL": 5}])");
    EXPECT_EQ(constants.MAX_ACTOR_LEVEL, 60);
    EXPECT_EQ(constants.ENEMY_MAX_LEVEL, 50);
    EXPECT_EQ(constants.LAND_LIMIT_COUNT, 5);
    EXPECT_EQ(constants.NEW_FACE, 1);
    EXPECT_EQ(constants.MAX_GOOD_STEP, 0);
    // 65537 is 65536 + 1, so 1 is what its low 16 bits hold.
    EXPECT_EQ(constants.iTEM_STORE, 1);
    EXPECT_EQ(constants.MAX_POISON_HURT, 12);
    EXPECT_EQ(constants.IOS_APP_ID, "id7");
    EXPECT_EQ(constants.HAIMA_APP_ID, "");
    EXPECT_EQ(constants.EDITION_CLEAR_WEATHER, 1);

    // An empty row, an empty array, an object without its array and text cut short must all load
    // without ending the process. The bare object's 1 must not reach MAX_ACTOR_LEVEL.
    for (const char* text : {"[{}]", "[]", R"({"MAX_ACTOR_LEVEL": 1})", "[{"}) {
        loadConstants(text);
        EXPECT_EQ(constants.MAX_ACTOR_LEVEL, 60) << text;
        EXPECT_EQ(constants.MAX_GOOD_STEP, 0) << text;
    }
}

// The cap is 65535, the largest 16-bit number: 2147483647 and 70000 are both brought down to it,
// and 65535 itself passes unchanged.
TEST_F(Configuration, ACountThatWouldAskForGigabytesIsCutToTheIdSpace) {
    loadConstants(R"([{"MAX_SHOP_GOOD_NUM": 2147483647, "MAX_OWN_ARMY_NUM": 70000, "WEAPON_NUM": 65535}])");
    EXPECT_EQ(constants.MAX_SHOP_GOOD_NUM, 65535);
    EXPECT_EQ(constants.MAX_OWN_ARMY_NUM, 65535);
    EXPECT_EQ(constants.WEAPON_NUM, 65535);
}

// InitConfig raises the skill count from 2 to the 3 rows of the table. An image count is the
// highest picture number plus one, so imgid 6 gives 7 and imageid 3 gives 4, and a row with kNoRow
// adds nothing.
TEST_F(Configuration, SkillTablesRaiseTheirCounts) {
    constants.MAX_SKILL_NUM = 2;
    data.dicSkill.resize(3);
    data.dicSkill.find(0)->imgid = kNoRow;
    data.dicSkill.find(1)->imgid = 6;
    data.dicSkillAct.push_back().imageid = 3;
    constants.InitConfig();
    EXPECT_EQ(constants.MAX_SKILL_NUM, 3);
    EXPECT_EQ(constants.skillImageCount, 7);
    EXPECT_EQ(constants.skillActImageCount, 4);
}

// Levels count from 1, so level 2 reads the second entry, 55. Level 3 has an entry too, but it
// lies above MAX_ACTOR_LEVEL and gives the fallback of 100, as level 0 does. Special items have no
// table here and fall back to 150, and an unknown type gives 0.
TEST_F(Configuration, LevelExperienceFallsBackOutsideItsTable) {
    constants.MAX_ACTOR_LEVEL = 2;
    constants.MAX_SPECIAL_GOOD_LEVEL = 9;
    data.levelExpA = {40, 55, 70};
    EXPECT_EQ(constants.getLevelExp(ModConst::kGeneralLevel, 2), 55);
    EXPECT_EQ(constants.getLevelExp(ModConst::kGeneralLevel, 3), 100);
    EXPECT_EQ(constants.getLevelExp(ModConst::kGeneralLevel, 0), 100);
    EXPECT_EQ(constants.getLevelExp(ModConst::kSpecialItemLevel, 1), 150);
    EXPECT_EQ(constants.getLevelExp(4, 1), 0);
}

// TestServer is the number 1 and not true, so the address stays on the main host. A design width
// of 0 has the right type but is still refused and leaves 900, while the height of 480 is taken.
TEST_F(Configuration, FeaturesTakeOnlyValuesOfTheirOwnType) {
    loadFeatures(R"({"TestServer": 1, "GamePath": "realm", "ThinkingDataAppId": "", "DESIGN_SCREEN_SIZE_X": 0,
        "DESIGN_SCREEN_SIZE_Y": 480, "AUTO_DELETE_FRIEND_ANEMY": false, "PackageName": "fromManifest"})");
    EXPECT_EQ(features.url(Endpoint::Login), "https://main/Login2017");
    EXPECT_EQ(features.GamePath, "realm");
    EXPECT_EQ(features.ThinkingDataAppId, "");
    EXPECT_EQ(DESIGN_SCREEN_SIZE_X, 900);
    EXPECT_EQ(DESIGN_SCREEN_SIZE_Y, 480);
    EXPECT_FALSE(features.AUTO_DELETE_FRIEND_ANEMY);
    EXPECT_NE(features.PackageName, "fromManifest");
}

TEST_F(Configuration, TestServerMovesTheEndpointsThatHaveATwin) {
    loadFeatures(R"({"TestServer": true})");
    EXPECT_EQ(features.url(Endpoint::ExchangeItem), "https://test/exchangeItem");
    EXPECT_EQ(features.url(Endpoint::GetMwWorldBossLb), "https://ranks:9353/getMwWorldBossLb");
    const std::set<Endpoint> onTheMainServer = {Endpoint::GetUserDayTaskActivityList,
                                                Endpoint::UpdateUserDayTaskScoreReward,
                                                Endpoint::UpdateUserDayTaskListReward};
    // The loop goes by slot number because the numbering has reserved places. Those must hold an
    // empty address, and their count has to be the slots less the rows of the path table, so that
    // no slot is left without either.
    int reserved = 0;
    for (int slot = 0; slot < kEndpointSlots; ++slot) {
        const std::string& address = features.serviceUrls[slot];
        const auto endpoint = static_cast<Endpoint>(slot);
        if (isReservedSlot(slot)) {
            ++reserved;
            EXPECT_EQ(address, "") << slot;
        } else if (endpoint != Endpoint::GetMwWorldBossLb) {
            // The ranking endpoint lives on a host of its own and was checked above, so this
            // branch leaves it out.
            EXPECT_TRUE(address.starts_with(onTheMainServer.contains(endpoint) ? "https://main/" : "https://test/"))
                << slot;
        }
    }
    EXPECT_EQ(reserved, kEndpointSlots - std::ssize(kEndpointPaths));
}

// The checks that stop the build over the table of paths, each on a small table of its shape: an endpoint declared
// without its path, a path copied from the line above, a number out of its order or beyond the table, a row without
// its kind. A reserved slot and a pair named as sharing its path pass.
TEST(EndpointPaths, EachShapeOfAPathOutOfItsRecipeIsFound) {
    constexpr auto slot = [](int number) { return static_cast<Endpoint>(number); };
    constexpr EndpointPath sound[] = {{slot(0), "/a"}, {slot(1), "/b"}, {slot(3), "/c"}};
    constexpr int reserved[] = {2};
    // Slots 0, 1 and 3 have paths and 2 is reserved, which accounts for all 4. With 5 slots,
    // number 4 has neither.
    EXPECT_TRUE(everySlotHasAPathOrIsReserved(sound, 4, reserved));
    EXPECT_FALSE(everySlotHasAPathOrIsReserved(sound, 5, reserved)) << "endpoint 4 declared without its path";
    EXPECT_FALSE(everySlotHasAPathOrIsReserved(sound, 4, std::span<const int>())) << "slot 2 neither named nor kept";
    // Slot 1 has a path and is reserved as well; a slot may be one or the other, not both.
    constexpr int reservedButNamed[] = {1, 2};
    EXPECT_FALSE(everySlotHasAPathOrIsReserved(sound, 4, reservedButNamed));

    constexpr EndpointPath copied[] = {{slot(0), "/a"}, {slot(1), "/b"}, {slot(3), "/b"}};
    constexpr std::pair<Endpoint, Endpoint> shared[] = {{slot(1), slot(3)}};
    EXPECT_TRUE(eachPathIsItsEndpointsOwn(sound, {}));
    EXPECT_FALSE(eachPathIsItsEndpointsOwn(copied, {})) << "the path of the line above copied";
    EXPECT_TRUE(eachPathIsItsEndpointsOwn(copied, shared));

    // The numbers must rise from row to row, though they may leave gaps: 0, 3, 1 falls back and 0,
    // 1, 1 repeats.
    constexpr EndpointPath outOfOrder[] = {{slot(0), "/a"}, {slot(3), "/c"}, {slot(1), "/b"}};
    constexpr EndpointPath numberCopied[] = {{slot(0), "/a"}, {slot(1), "/b"}, {slot(1), "/c"}};
    EXPECT_TRUE(eachEndpointHasASlotOfItsOwn(sound));
    EXPECT_FALSE(eachEndpointHasASlotOfItsOwn(outOfOrder));
    EXPECT_FALSE(eachEndpointHasASlotOfItsOwn(numberCopied));
    EXPECT_TRUE(everyPathHasASlot(sound, 4));
    EXPECT_FALSE(everyPathHasASlot(sound, 3)) << "beyond the table";

    constexpr EndpointPath kinded[] = {{slot(0), "/a", Request::GamesOwn}, {slot(1), "/b", Request::OwedGrant}};
    EXPECT_TRUE(everyRowHasAKind<EndpointPath>(kinded));
    EXPECT_FALSE(everyRowHasAKind<EndpointPath>(sound)) << "rows that leave their kind out";
}

TEST_F(Configuration, ServiceUrlFileReplacesTheAddressesOfItsMode) {
    resource("ServiceUrl.txt",
             R"({"HTTP_ADDR_VISTOR_LOGIN_URL": "https://a/in", "HTTP_ADDR_RECORD_PAY_INFO_TEST": "https://b/pay"})");
    loadFeatures("{}");
    EXPECT_EQ(features.url(Endpoint::VisitorLogin), "https://a/in");
    EXPECT_EQ(features.url(Endpoint::RecordPayInfo), "https://main/recordpayinfo2017");
    loadFeatures(R"({"TestServer": true})");
    EXPECT_EQ(features.url(Endpoint::VisitorLogin), "https://test/vlogin2017");
    EXPECT_EQ(features.url(Endpoint::RecordPayInfo), "https://b/pay");
}

TEST_F(Configuration, AnUnusableFeatureFileEndsTheProcess) {
    // EXPECT_EXIT runs its statement in a child process, so the fixture in this process survives
    // each exit and the next case can follow.
    const auto failure = testing::ExitedWithCode(1);
    EXPECT_EXIT(features.loadConfig(), failure, "function.txt data read error, will exit.");
    EXPECT_EXIT(loadFeatures("{"), failure, "function.txt json parse error, will exit.");
    EXPECT_EXIT(loadFeatures(R"({"GamePath": "../other"})"), failure, "outside the game");
    EXPECT_EXIT(loadFeatures(R"({"PackageName": "/etc"})"), failure, "outside the game");
}

TEST_F(Configuration, TheHallChoosesTheModulesFileAndServer) {
    resource("configure.txt", R"({"EnableGameHallMode": true, "TestServer": true, "EncryptResource": "true"})");
    hall.loadConfig();
    EXPECT_EQ(hall.identityVerifyUrl, "https://test/2019/bscheck");
    EXPECT_FALSE(hall.EncryptResource);

    // Both copies exist, so GameName tells which one was read. The downloaded copy wins until
    // moduleUpdated is set, and then the one under games does. Neither file names TestServer, so
    // the test host comes from the hall's configuration.
    writable.write("games/north/GameResources/function.txt", R"({"GameName": "installed"})");
    writable.write("gamehall/gamehall/north/GameResources/function.txt", R"({"GameName": "downloaded"})");
    hall.moduleName = "north";
    hall.moduleInGames = data.hallModuleFromWritable = true;
    features.loadConfig();
    EXPECT_EQ(features.GameName, "downloaded");
    EXPECT_EQ(features.url(Endpoint::Login), "https://test/Login2017");

    hall.moduleUpdated = true;
    features.loadConfig();
    EXPECT_EQ(features.GameName, "installed");

    // Joined to the games folder as it stands, this name would lead to the downloaded copy that
    // exists above, so the read error shows that the name itself is refused.
    hall.moduleName = "../gamehall/gamehall/north";
    EXPECT_EXIT(features.loadConfig(), testing::ExitedWithCode(1), "read error");
}

// mmChannelId is used when EnableMM is on and the field is filled; an SMSType of 2 goes back to
// channelId.
TEST_F(Configuration, SmsPaymentPrefersItsOwnChannel) {
    features.channelId = "store";
    features.EnableMM = true;
    EXPECT_EQ(features.getChannelId(), "store");
    features.mmChannelId = "sms";
    EXPECT_EQ(features.getChannelId(), "sms");
    features.SMSType = 2;
    EXPECT_EQ(features.getChannelId(), "store");
}

}  // namespace
