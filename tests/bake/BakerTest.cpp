#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "bake/Baker.h"
#include "bake/art/Expression.h"
#include "bake/art/Picture.h"
#include "core/BakedGame.h"
#include "core/SecretFile.h"
#include "support/Paths.h"

namespace {

using bake::fs::exists;
using nlohmann::json;
using testing::AllOf;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

constexpr const char* kShapes = R"(<svg>
  <symbol id="block"><default fill="#ff0000"/><rect width="{w}" height="{h}" fill="{fill}"/></symbol>
  <symbol id="half"><include name="block" w="{w/2}" fill="{pick(f,#00ff00,#0000ff)}"/></symbol>
  <symbol id="dot"><circle r="9"/></symbol>
  <symbol id="veil"><default opacity="1"/><rect width="{w}" height="{h}" fill="#000000" opacity="{opacity}"/></symbol>
</svg>)";

/// A battle's events that end it won or lost, as a battle needs.
constexpr std::string_view kEvents = "list\nsection\n    victory\n    end\nsection\n    defeat\n    lose\n    end\n";

class BakerTest : public testing::Test {
protected:
    BakerTest() {
        assets.write("sample/function.txt", R"({"GamePath": "demo", "PackageName": "demo.package"})");
        assets.write("shared/shapes.svg", kShapes);
    }

    bake::BakeResult bake() {
        standInForTheStart();
        return bake::bakeAll(assets.path(), out.path());
    }

    /// A bake stops without the files that the game's start reads: a case that writes no source of its own for one
    /// has it as a plain file, so that what it bakes is a game that starts.
    void standInForTheStart() {
        const auto standIn = [&](const std::string& plain, const std::string& source) {
            const bool own = !source.empty() && exists(assets.path() / source);
            if (own)
                bake::fs::remove(assets.path() / plain);
            else if (!exists(assets.path() / plain))
                assets.write(plain, "stand-in");
        };
        for (const std::string_view file : baked_game::kSharedStartFiles)
            if (file != "strings.xml") standIn("shared/files/" + std::string(file), "");
        standIn("sample/files/json/dic_hero.json", "sample/json/dic_hero.json");
        standIn("sample/files/Scenes/R_00.eex_new", "sample/scenes/R_00.scene");
        standIn("sample/files/logo.jpg", "");
    }

    bake::fs::path path(const std::string& name, const std::string& variant = "classic") const {
        return out.path() / variant / "GameResources" / name;
    }
    std::string read(const std::string& name, const std::string& variant = "classic") const {
        return bake::readFile(path(name, variant));
    }

    support::TempDir assets, out;
};

TEST_F(BakerTest, MakesOnlyWhatChangedAndRemovesWhatIsGone) {
    assets.write("shared/a.art", "half.png : half 8x8\ndot.png : dot 8x8");
    assets.write("sample/json/first.json", "[]");
    assets.write("sample/json/second.json", "[]");
    assets.write("sample/scenes/R_00.scene", "list \"One\"\n    purse value=1\n    ending\n");
    assets.write("sample/scenes/R_01.scene", "list \"Two\"\n    purse value=1\n    ending\n");
    ASSERT_THAT(bake().errors, IsEmpty());
    EXPECT_THAT(bake().made, IsEmpty());

    assets.write("sample/json/first.json", "[{}]");
    EXPECT_THAT(bake().made, ElementsAre("demo/json/first.json"));

    assets.write("sample/scenes/R_01.scene", "list \"Two\"\n    purse value=2\n    ending\n");
    EXPECT_THAT(bake().made, ElementsAre("demo/Scenes/R_01.eex_new"));

    // "half" reaches "block" only through its include.
    std::string shapes = kShapes;
    assets.write("shared/shapes.svg", shapes.replace(shapes.find("<rect"), 5, "<rect rx='2'"));
    EXPECT_THAT(bake().made, ElementsAre("globalres/half.png"));

    bake::fs::remove(assets.path() / "sample/json/second.json");
    EXPECT_THAT(bake().made, IsEmpty());
    EXPECT_FALSE(exists(path("demo/json/second.json")));
    assets.write("sample/lone/only.json", "[]");
    bake();
    bake::fs::remove_all(assets.path() / "sample/lone");
    bake();
    // A folder that a file leaves empty goes too, as its existence may mean something.
    EXPECT_FALSE(exists(path("demo/lone")));

    bake::fs::remove_all(out.path() / "classic");
    bake();
    EXPECT_EQ(read("demo/json/first.json"), "[{}]");
}

TEST_F(BakerTest, VariantsOverrideSwitchesEncryptAndPackageAModule) {
    assets.write("sample/json/const.json", R"([{"OLD_UI": 1, "MAX_SKILL_NUM": 9}])");
    assets.write("sample/json/table.json", "[1]");
    assets.write("shared/layouts/shop/Buy.xml", "<layout/>");
    assets.write("sample/variants/classic.json", "{}");
    assets.write("sample/variants/modern.json",
                 R"({"const.json": {"OLD_UI": 0}, "function.txt": {"EncryptResource": true}})");
    assets.write("sample/variants/hall.json", R"({"configure.txt": {"EnableGameHallMode": true}})");
    assets.write("sample/variants/newest.json", R"({"extends": "modern", "const.json": {"MAX_SKILL_NUM": 4}})");
    assets.write("sample/variants/sealedhall.json",
                 R"({"extends": "hall", "configure.txt": {"EncryptResource": true}})");
    assets.write("sample/variants/sealedmodule.json",
                 R"({"extends": "hall", "function.txt": {"EncryptResource": true}})");
    ASSERT_THAT(bake().errors, IsEmpty());
    EXPECT_EQ(json::parse(SecretFile().decryptData(read("demo/json/const.json", "newest")).value()),
              json::parse(R"([{"OLD_UI": 0, "MAX_SKILL_NUM": 4}])"));

    EXPECT_EQ(json::parse(read("demo/json/const.json"))[0]["OLD_UI"], 1);
    EXPECT_EQ(json::parse(SecretFile().decryptData(read("demo/json/const.json", "modern")).value()),
              json::parse(R"([{"OLD_UI": 0, "MAX_SKILL_NUM": 9}])"));
    EXPECT_EQ(SecretFile().decryptData(read("demo/json/table.json", "modern")), "[1]");
    EXPECT_EQ(json::parse(read("function.txt", "modern"))["EncryptResource"], true);
    EXPECT_EQ(read("globalres/Buy.csb", "modern"), "<layout/>");
    // The hall's module lies beside the application's resources, for the service to offer as a download.
    const auto module = out.path() / "hall/modules/demo.package/GameResources";
    EXPECT_EQ(bake::readFile(module / "demo/json/table.json"), "[1]");
    EXPECT_TRUE(exists(module / "function.txt"));
    EXPECT_FALSE(exists(path("demo.package", "hall")));
    // The hall's switch seals the hall's files and the module's; the module's own seals only the module, as the hall
    // reads no feature table of a module until it starts one.
    const auto sealedIn = [&](const bake::fs::path& file) { return SecretFile().decryptData(bake::readFile(file)); };
    for (const char* variant : {"sealedhall", "sealedmodule"})
        EXPECT_EQ(sealedIn(out.path() / variant / "modules/demo.package/GameResources/demo/json/table.json"), "[1]")
            << variant;
    EXPECT_EQ(sealedIn(path("demo/json/table.json", "sealedhall")), "[1]");
    EXPECT_EQ(read("demo/json/table.json", "sealedmodule"), "[1]");
}

TEST_F(BakerTest, MergesStringsAndTakesAKeyTwiceOnlyWithTheSameText) {
    assets.write("shared/strings/a.txt", "# Shop\nbuy = Buy <%d> & go\nsame = Same\nlevel = \" Lv \"");
    assets.write("shared/strings/b.txt", "same = Same\nlines = a=1\\n第二");
    EXPECT_THAT(bake().warnings, IsEmpty());
    EXPECT_THAT(read("globalres/strings.xml"),
                AllOf(HasSubstr(">Buy &lt;%d&gt; &amp; go<"), HasSubstr("> Lv <"), HasSubstr(">a=1\n第二<")));
}

TEST_F(BakerTest, PaintsStripsLayersRangesAndSheets) {
    assets.write("shared/a.art", R"(
        strip.png strip.bmp : half 8x4 frames=2
        shade{08..10}.png : block 8x8 fill={pick(ni,#010101,#020202,#030303)} + block 2x2 fill=#ffffff
        sheet pack.plist
        one.png : block 4x4
        two.png : block 6x2 fill=#0000ff
        end)");
    ASSERT_THAT(bake().errors, IsEmpty());
    const auto picture = [&](const std::string& name) { return bake::Picture::decode(read("globalres/" + name)); };

    EXPECT_EQ(picture("strip.png").pixel(1, 1), 0x00FF00FFu);
    EXPECT_EQ(picture("strip.png").pixel(1, 7), 0x0000FFFFu);
    EXPECT_EQ(picture("strip.png").pixel(6, 1) & 0xFF, 0u);
    EXPECT_EQ(picture("strip.bmp").pixel(6, 1), 0xFF00FFFFu);
    EXPECT_EQ(read("globalres/strip.bmp")[28], 24);
    EXPECT_EQ(picture("shade09.png").pixel(2, 2), 0x020202FFu);
    EXPECT_EQ(picture("shade09.png").pixel(3, 3), 0xFFFFFFFFu);
    EXPECT_THAT(read("globalres/pack.plist"), HasSubstr("{{6,0},{6,2}}"));
    EXPECT_EQ(picture("pack.png").pixel(6, 0), 0x0000FFFFu);
}

// A watermark over a blank ground is faded whole by its opacity, though its template knows none; a template that takes
// the opacity itself is not faded twice, and a later layer does not take the first one's.
TEST_F(BakerTest, ALayerIsDrawnAtItsOwnOpacity) {
    assets.write("shared/a.art", R"(
        mark.png : block 8x8 fill=#000000 opacity=0 + block 4x4 fill=#ffffff opacity=.5
        veiled.png : veil 8x8 opacity=.5 + block 2x2 fill=#ffffff)");
    ASSERT_THAT(bake().errors, IsEmpty());
    const auto alpha = [&](const std::string& name, int x, int y) {
        return int(bake::Picture::decode(read("globalres/" + name)).pixel(x, y) & 0xFF);
    };
    EXPECT_EQ(alpha("mark.png", 0, 0), 0);
    EXPECT_NEAR(alpha("mark.png", 4, 4), 128, 2);
    EXPECT_NEAR(alpha("veiled.png", 0, 0), 128, 2);
    EXPECT_EQ(alpha("veiled.png", 4, 4), 255);
}

TEST_F(BakerTest, OneGridGivesTerrainAndPicture) {
    // The game finds a land's row by its place, so river (13) is the fourteenth.
    json lands = json::array();
    for (int land = 1; land <= 14; ++land) lands.push_back({{"mapid", land}});
    assets.write("sample/json/map_terrain.json", lands.dump());
    assets.write("sample/maps/legend.txt", ". 0 plain\n~ 13 river");
    assets.write("sample/maps/7-ford.map", "..~\n~..");
    assets.write("sample/land.svg", R"(<svg><symbol id="map-base"><include name="block"/></symbol>
        <symbol id="map-cell"><rect if="kind=='river'" x="24" y="24" width="48" height="48" fill="#0000ff"/></symbol></svg>)");
    ASSERT_THAT(bake().errors, IsEmpty());

    EXPECT_EQ(json::parse(read("demo/terrainJson/terrainMap_7.json")),
              json::parse(R"({"map_width": 3, "map_height": 2, "map_value": [[0, 0, 13], [13, 0, 0]]})"));
    const auto map = bake::Picture::decode(read("demo/img/HM/7.bmp"));
    EXPECT_EQ(std::pair(map.width(), map.height()), std::pair(144, 96));
    EXPECT_EQ(map.pixel(96, 47), 0x0000FFFFu);
    EXPECT_EQ(map.pixel(95, 47), 0xFF0000FFu);
}

// Where the docs give a rule that the game does not enforce, the bake says so and bakes on.
// A road that comes back to a scene that it has passed is told of only when no way from there reaches an ending, as
// the flags that the road sets and tests steer it: a branch whose flag the way round clears goes round once and out,
// one whose flag stays set sends it round for ever, and one with no test at all as well. The game runs the whole list
// after the victory, where a scene line only sets the scene: one that always runs after the branch takes its place.
TEST_F(BakerTest, WarnsOfARoadThatGoesRoundWithoutAWayOut) {
    assets.write("sample/json/dic_gk.json", R"([{"gkid": 1, "type": 1}, {"gkid": 2, "type": 1}])");
    assets.write("sample/scenes/R_00.scene",
                 "list\n    set-flag 305\n    set-flag 306\n    sortie-limit most=2\n    menu\n"
                 "list\n    if battle-chosen {  # the sortie\n"
                 "        menu no\n    }\n");
    assets.write("sample/scenes/S_00.scene", fmt::format("list\n    purse value=1\n{}list\n    if flags on=305 {{\n"
                                                         "        scene story:1\n    }}\n",
                                                         kEvents));
    assets.write("sample/scenes/R_01.scene",
                 "list\n    purse value=1\n    sortie-limit most=2\n    menu\n"
                 "list\n    if battle-chosen {\n        menu no\n    }\n");
    assets.write("sample/scenes/R_02.scene", "list\n    ending\n");
    const struct {
        const char *victory, *told;  // told: empty where the bake is silent
    } roads[] = {
        {"    if flags on=306 {\n        set-flag 306 value=no\n        scene story:1\n    }\n", ""},
        {"    if flags on=306 {\n        scene story:1\n    }\n",
         "S_01.scene:13: this leads back to the story of scene 1 with flag 306 set, and nothing on the way round "
         "changes "
         "that, so the test at S_01.scene:12 sends the road this way again"},
        {"    if flags on=306 {\n        scene story:1\n    }\n    scene story:2\n", ""},
        {"    scene story:2\n    if flags on=306 {\n        scene story:1\n    }\n",
         "S_01.scene:14: this leads back to the story of scene 1 with flag 306 set, and nothing on the way round "
         "changes that, so the test at S_01.scene:13 sends the road this way again"},
        {"    scene story:1\n", "S_01.scene:12: this leads back to the story of scene 1, which"},
    };
    for (const auto& [victory, told] : roads) {
        SCOPED_TRACE(victory);
        assets.write("sample/scenes/S_01.scene", fmt::format("list\n    purse value=1\n{}list\n{}", kEvents, victory));
        if (*told)
            EXPECT_THAT(bake().warnings, ElementsAre(HasSubstr(told)));
        else
            EXPECT_THAT(bake().warnings, IsEmpty());
    }
}

// A branch inside the march's block leaves the story only where its own test passes: elsewhere the march goes on into
// the battle, so the roads from both are followed, in each layout of the branch, and a chapter that neither reaches is
// still told of.
TEST_F(BakerTest, FollowsTheMarchPastABranchInItsBlock) {
    assets.write("sample/json/dic_gk.json", R"([{"gkid": 1, "type": 1}, {"gkid": 2, "type": 1}, {"gkid": 3}])");
    assets.write("sample/scenes/S_00.scene", fmt::format("list\n    purse value=1\n{}list\n", kEvents));
    assets.write("sample/scenes/R_01.scene", "list\n    chapter index=0 \"Greywood\"\n    ending\n");
    assets.write("sample/scenes/R_02.scene", "list\n    chapter index=5 \"Reeds\"\n    ending\n");
    assets.write("sample/scenes/R_03.scene", "list\n    chapter index=6 \"Aside\"\n    ending\n");
    const std::string march =
        "list\n    if ask {\n        set-flag 300\n    }\n    sortie-limit most=2\n    menu\nlist\n    if "
        "battle-chosen "
        "{\n        menu no\n";
    for (const std::string branch : {"        if flags on=300 {\n            ending\n        }\n",
                                     "        if ask {\n            scene story:2\n        }\n",
                                     "        purse value=1\n        if flags on=300 {\n            if ask {\n"
                                     "                scene story:2\n            }\n        }\n"}) {
        SCOPED_TRACE(branch);
        assets.write("sample/scenes/R_00.scene", march + branch + "    }\n");
        const auto warnings = bake().warnings;
        EXPECT_THAT(warnings, Contains(HasSubstr("R_03.scene:2: no story or battle leads to \"Aside\", the story of "
                                                 "scene 3")));
        EXPECT_THAT(warnings, Not(Contains(HasSubstr("\"Greywood\""))));
        if (branch.find("story:2") != std::string::npos) {
            EXPECT_THAT(warnings, testing::SizeIs(1));
        }
    }
}

// A story without a battle must leave on every way that the game may take through it: each answer of a choice, each
// outcome of a test that the way has not decided already, a march. Where one way runs out of its lists, the bake stops
// at the story's last line, naming the test that leads that way; where the march keeps the menu, at its test.
TEST_F(BakerTest, FollowsEveryWayOutOfAStory) {
    assets.write("sample/scenes/R_01.scene", "list\n    set-flag 300\n    ending\n");
    const struct {
        const char *story, *stops;  // stops: empty where every way leaves
    } stories[] = {
        {"list\n    choice \"a\" \"b\"\n    case 1 {\n        scene story:1\n    }\n    case 2 {\n        ending\n    "
         "}\n",
         ""},
        {"list\n    if flags on=300 {\n        scene story:1\n    } else {\n        ending\n    }\n", ""},
        {"list\n    if flags on=300 {\n        scene story:1\n    }\n    if flags off=300 {\n        ending\n    }\n",
         ""},
        {"list\n    label again\n    if ask {\n        scene story:1\n    }\n    goto again\n", ""},
        {"list\n    sortie-limit most=2\n    menu\nlist\n    if battle-chosen {\n        menu no\n        scene "
         "story:1\n    }\n",
         ""},
        {"list\n    choice \"a\" \"b\"\n    case 1 {\n        scene story:1\n    }\n    case 2 {\n        info \"b\"\n "
         "   "
         "}\n    info \"on\"\n",
         "R_00.scene:9: this story goes on to its battle when it ends, as it does where the test at R_00.scene:6 "
         "passes"},
        {"list\n    if flags on=300 {\n        scene story:1\n    }\n    info \"on\"\n",
         "R_00.scene:5: this story goes on to its battle when it ends, as it does where the test at R_00.scene:2 "
         "fails"},
        {"list\n    if flags on=300 {\n        scene story:1\n    } else {\n        info \"b\"\n    }\n",
         "R_00.scene:6: this story goes on to its battle when it ends"},
        {"list\n    menu\nlist\n    if battle-chosen {\n        info \"on\"\n    }\n",
         "R_00.scene:4: the march that this lets through runs to the end of the story's lists with the menu still "
         "offered"},
    };
    for (const auto& [story, stops] : stories) {
        SCOPED_TRACE(story);
        assets.write("sample/scenes/R_00.scene", story);
        const auto errors = bake().errors;
        if (*stops)
            EXPECT_THAT(errors, ElementsAre(HasSubstr(stops)));
        else
            EXPECT_THAT(errors, IsEmpty());
    }
}

// The menu of a story that goes on to its battle, and the one that a free walk brings up, offer March, which needs
// the seats that sortie-limit gives: without them March stands greyed and only Load leads out. Each way to the menu is
// walked with the seats set nowhere, where they surely run, and where they may not have.
TEST_F(BakerTest, RefusesAMarchWithoutSeats) {
    assets.write("sample/json/dic_gk.json", R"([{"gkid": 1, "type": 1}])");
    assets.write("sample/json/dic_hero.json", R"([{"hid": 1, "name": "Aren"}])");
    assets.write("sample/scenes/S_00.scene", fmt::format("list\n    purse value=1\n{}list\n    ending\n", kEvents));
    const std::string march = "list\n    if battle-chosen {\n        free-walk none\n        menu no\n    }\n";
    const struct {
        const char *story, *place, *told;  // told: empty where the bake is silent
        bool refused;
    } cases[] = {
        {"list\n    free-walk 1\n", "R_00.scene:4", "nothing in this story gives the sortie its seats", true},
        {"list\n    purse value=1\nlist\n    if flags off=1 {\n        set-flag 1\n        free-walk 1\n    }\n",
         "R_00.scene:8", "the menu that this free walk brings up would open with no seat", true},
        {"list\n    purse value=1\n    menu\n", "R_00.scene:5", "March in this menu would open with no seat", true},
        {"list\n    sortie-limit most=0\n    menu\n", "R_00.scene:4", "most=0 gives the sortie no seat", true},
        {"list\n    sortie-limit most=2\nlist\n    if flags off=1 {\n        free-walk 1\n    }\n", "", "", false},
        {"list\n    if flags off=1 {\n        free-walk 1\n        sortie-limit most=2\n    }\n", "", "", false},
        {"list\n    sortie-limit most=2 limited=no\n    menu\n", "", "", false},
        {"list\n    if flags on=300 {\n        sortie-limit most=2\n    }\n    menu\n", "R_00.scene:7",
         "the sortie's seats are set only at R_00.scene:5, in a block or a list that may not have run", false},
        {"list\n    menu\nlist\n    sortie-limit most=2\n", "R_00.scene:4",
         "the sortie's seats are set only at R_00.scene:6", false},
    };
    for (const auto& [story, place, told, refused] : cases) {
        SCOPED_TRACE(story);
        assets.write("sample/scenes/R_00.scene", std::string("list\n    set-flag 300\n") + story + march);
        const bake::BakeResult result = bake();
        const auto& messages = refused ? result.errors : result.warnings;
        EXPECT_THAT(messages, *told ? ElementsAre(AllOf(HasSubstr(place), HasSubstr(told)))
                                    : testing::Matcher<const std::vector<std::string>&>(IsEmpty()));
        if (!refused) {
            EXPECT_THAT(result.errors, IsEmpty());
        }
    }

    // A story with no battle after it, such as a hub that leads on by its own roads, offers no March.
    assets.write("sample/scenes/R_00.scene", "list\n    menu\nlist\n    if clicked 1 {\n        ending\n    }\n");
    bake::fs::remove(assets.path() / "sample/scenes/S_00.scene");
    EXPECT_THAT(bake().errors, IsEmpty());
}

TEST_F(BakerTest, WarnsOfAChapterOutOfPlaceAndOfAMapThatLeavesAScreenBare) {
    assets.write("sample/json/dic_gk.json", R"([{"gkid": 1, "gkname": "Ford"}, {"gkid": 2}, {"gkid": 3}])");
    assets.write("sample/scenes/R_00.scene", "list\n    chapter index=0 \"Ford\"\n");
    assets.write("sample/scenes/S_00.scene",
                 fmt::format("list\n    purse value=1\n{}list\n    scene story:2\n", kEvents));
    // Off the road, which is told, and where the index says nothing.
    assets.write("sample/scenes/R_01.scene", "list\n    chapter index=7 \"Aside\"\n");
    assets.write("sample/scenes/S_01.scene", fmt::format("list\n    purse value=1\n{}", kEvents));
    assets.write("sample/scenes/R_02.scene", "list\n    chapter index=2 \"Keep\"   # after the ford\n");
    assets.write("sample/scenes/S_02.scene", fmt::format("list\n    purse value=1\n{}list\n    ending\n", kEvents));
    assets.write("sample/json/map_terrain.json", R"([{"mapid": 1}])");
    assets.write("sample/maps/legend.txt", ". 0 plain");
    assets.write("sample/land.svg", R"(<svg><symbol id="map-base"><include name="block"/></symbol>
        <symbol id="map-cell"><rect width="1" height="1"/></symbol></svg>)");
    std::string tall;
    for (int row = 0; row < 10; ++row) tall += std::string(19, '.') + "\n";
    assets.write("sample/maps/1-wide.map", tall.substr(20));
    assets.write("sample/maps/2-whole.map", tall);

    const bake::BakeResult result = bake();
    EXPECT_THAT(result.errors, IsEmpty());
    EXPECT_THAT(result.warnings,
                testing::UnorderedElementsAre(
                    AllOf(HasSubstr("R_02.scene:2: \"Keep\" is chapter 2 of the story's road, after Ford"),
                          HasSubstr("give it index=1 in place of index=2")),
                    HasSubstr("R_01.scene:2: no story or battle leads to \"Aside\", the story of scene 1"),
                    AllOf(HasSubstr("1-wide.map"), HasSubstr("19 columns and 9 rows"))));
}

TEST_F(BakerTest, AMistakeFailsEveryBakeWithItsPlace) {
    assets.write("sample/references/rules.txt",
                 "hero.jobs -> job.id unless v==0\nhero.face -> file img/Face/{v+7}.png\njob.id counts rows from 1");
    assets.write("sample/json/job.json", R"([{"id": 1}])");
    assets.write("sample/maps/legend.txt", "");
    assets.write("sample/json/dic_gk.json", R"([{"gkid": 1, "gkname": "Ford"}])");
    assets.write("sample/scenes/S_00.scene", fmt::format("battle rounds=9\n{}", kEvents));
    const struct {
        const char *file, *text, *place, *reason;
    } mistakes[] = {
        {"sample/json/hero.json", "[\n{\"jobs\": \"1,0\"},\n {\"id\": 2,\n  \"jobs\": \"1,4\"}]",
         "hero.json:4: row 2, \"jobs\"", "job.id has no 4"},
        {"sample/json/hero.json", R"([{"face": 2}])", "hero.json:1: row 1", "img/Face/9.png"},
        {"sample/scenes/S_01.scene", "battle rounds=9\n", "S_01.scene:1",
         "no stage row: json/dic_gk.json needs a row with \"gkid\": 2"},
        {"sample/json/other.json", "[\n{,}]", "other.json:2", "syntax error"},
        {"shared/layouts/a/A.xml", "<layout>\n<text text='@gone'/></layout>", "A.xml:2", "no string \"gone\""},
        {"shared/packages/B.xml", "<package>\n\n<image file='ui/x.png'/></package>", "B.xml:3", "ui/x.png"},
        {"shared/strings/s.txt", "fine = Fine\nno text", "s.txt:2", "key = text"},
        {"shared/strings/s.txt", "buy = Buy\nbuy = Other", "s.txt:2", "'buy' has another text at"},
        {"shared/a.art", "\nx.png : nothing 4x4", "a.art:2", "no template 'nothing'"},
        {"shared/a.art", "x.png : block 4x4 fill=$mauve", "a.art:1", "'mauve' has no value"},
        {"shared/a.art", "x.png : block", "a.art:1", "needs a size"},
        {"shared/a.art", "../../x.png : block 4x4", "a.art:1", "outside GameResources"},
        {"shared/a.sounds", "x.wav : bell notes=H4", "a.sounds:1", "'H4' is not a note"},
        {"sample/maps/1.map", "?", "1.map:1", "'?' is not in the legend"},
        {"sample/variants/odd.json", R"({"consts.json": {}})", "odd.json", "consts.json"},
        {"sample/variants/odd.json", R"({"extends": "gone"})", "odd.json", "extends gone"},
        {"sample/variants/odd.json", R"({"extends": "odd"})", "odd.json", "extends itself"},
        // A switch whose key is misspelt, which the game would never read.
        {"sample/variants/odd.json", R"({"const.json": {"NEW_GAME_SAVE": 1, "NEW_GAME_SAV": 1}})", "odd.json",
         "const.json has no key NEW_GAME_SAV"},
        // Read by place, so that row 2 would answer for the job with id 3.
        {"sample/json/job.json", "[{\"id\": 1},\n {\"id\": 3}]", "job.json:2: row 2, \"id\"", "needs \"id\": 2"},
        {"sample/json/job.json", "[{\"id\": 1}, {}]", "job.json:1: row 2, \"id\"", "is missing"},
        {"sample/references/more.txt", "job.id counts rows from one", "more.txt:1", "counts rows from NUMBER"},
        // Text that an editor saved in another form than the bake reads, named as such.
        {"shared/strings/s.txt", "\xFF\xFEk", "s.txt:1", "this file is in UTF-16 (its first bytes are FF FE)"},
        {"sample/maps/1.map", "\xFE\xFF.", "1.map:1", "UTF-16 (its first bytes are FE FF)"},
        {"sample/json/other.json", "\xFF\xFE[", "other.json:1", "UTF-16"},
        {"sample/scenes/R_00.scene", "list\n    purse value=1\r    purse value=2\r", "R_00.scene:2",
         "this line ends with a lone carriage return, as the old Mac editors ended lines"},
        {"shared/a.art", "x.png : block 4x4\r\ny.png : block 4x4\r", "a.art:2", "lone carriage return"},
    };
    for (const auto& [file, text, place, reason] : mistakes) {
        const std::string written = assets.write(file, text);
        for (int attempt = 0; attempt < 2; ++attempt)
            EXPECT_THAT(bake().errors, ElementsAre(AllOf(HasSubstr(place), HasSubstr(reason)))) << text;
        bake::fs::remove(written);
    }
    EXPECT_THAT(bake().errors, IsEmpty());
}

// An `end` wins the battle unless a `lose` before it in its section, outside a block that has closed, lost it.
TEST_F(BakerTest, ABattleNeedsAnEndThatNoLossBeforeItTurnsIntoADefeat) {
    assets.write("sample/json/dic_gk.json", R"([{"gkid": 1}])");
    const struct {
        const char* events;
        bool winnable;
    } cases[] = {
        {"list\nsection\n    victory\n    end\nsection\n    defeat\n    lose\n    end\n", true},
        {"list\nsection\n    defeat\n    lose\n    end\n", false},
        {"list\nsection\n    round 9 is=at-least\n    if defeat {\n        lose\n    }\n    end\n", true},
        {"    end\nlist\nsection\n    defeat\n    lose\n    end\n", true},
        // The list after the victory ends nothing.
        {"list\nsection\n    defeat\n    lose\n    end\nlist\n    end\n", false},
    };
    for (const auto& [events, winnable] : cases) {
        assets.write("sample/scenes/S_00.scene", fmt::format("list\n    battle rounds=9\n{}", events));
        if (winnable)
            EXPECT_THAT(bake().errors, IsEmpty()) << events;
        else
            EXPECT_THAT(bake().errors, ElementsAre(HasSubstr("S_00.scene:3: no section of this battle can end it won")))
                << events;
    }
}

// Many editors begin a file saved as UTF-8 with a byte order mark, and Windows ones end its lines with CR LF.
TEST_F(BakerTest, ReadsEveryTextSourceAfterAByteOrderMark) {
    const std::string mark = "\xEF\xBB\xBF";
    assets.write("shared/a.art", mark + "# icons\r\nx.png : block 4x4\r\n");
    assets.write("shared/strings/s.txt", mark + "fine = Fine\r\n");
    assets.write("sample/json/dic_gk.json", mark + R"([{"gkid": 1, "gkname": "Ford"}])");
    assets.write("sample/references/rules.txt", mark + "dic_gk.gkid counts rows from 1\r\n");
    assets.write("sample/json/map_terrain.json", R"([{"mapid": 1}])");
    assets.write("sample/land.svg", R"(<svg><symbol id="map-base"><include name="block"/></symbol>
        <symbol id="map-cell"><rect width="1" height="1"/></symbol></svg>)");
    assets.write("sample/maps/legend.txt", mark + ". 0 plain\r\n");
    assets.write("sample/maps/1-ford.map", mark + "..\r\n..\r\n");
    assets.write("sample/scenes/R_00.scene", mark + "# The ford\r\nlist\r\n    purse value=1\r\n    ending\r\n");
    const bake::BakeResult result = bake();
    EXPECT_THAT(result.errors, IsEmpty());
    EXPECT_THAT(read("globalres/strings.xml"), HasSubstr(">Fine<"));
    EXPECT_TRUE(exists(path("globalres/x.png")));
    EXPECT_TRUE(exists(path("demo/Scenes/R_00.eex_new")));
}

// A layout that an earlier bake accepted is read again once a file that it read has changed, as the file of templates
// that it imports, and what it refers to is checked anew.
TEST_F(BakerTest, ALayoutIsReadAgainOnceAFileThatItImportsChanges) {
    assets.write("shared/strings/s.txt", "fine = Fine");
    const auto cards = [&](const char* text) {
        assets.write("shared/layouts/a/Cards.xml",
                     fmt::format("<layout>\n<template name='card'><text text='{}'/></template></layout>", text));
    };
    cards("@fine");
    assets.write("shared/layouts/a/A.xml", "<layout>\n<import file='Cards.csb'/>\n<card/></layout>");
    ASSERT_THAT(bake().errors, IsEmpty());

    cards("@missing");
    EXPECT_THAT(bake().errors, ElementsAre(AllOf(HasSubstr("A.xml:3"), HasSubstr("no string \"missing\""))));
    cards("@fine");
    EXPECT_THAT(bake().errors, IsEmpty());
}

TEST_F(BakerTest, AFailedBakeLeavesWhatWasMadeBefore) {
    assets.write("sample/json/dic_hero.json", R"([{"hid": 1, "name": "Ann"}])");
    assets.write("sample/json/other.json", "[1]");
    assets.write("sample/scenes/R_00.scene", "army ann\nending\n");
    ASSERT_THAT(bake().errors, IsEmpty());
    const std::string scene = read("demo/Scenes/R_00.eex_new"), ledger = bake::readFile(out.path() / "ledger.txt");

    // A scene that assembles but names a general who does not exist, beside a change that is sound.
    assets.write("sample/scenes/R_00.scene", "army ann\narmy 2\nending\n");
    assets.write("sample/json/other.json", "[2]");
    for (int attempt = 0; attempt < 2; ++attempt) {
        const bake::BakeResult failed = bake();
        EXPECT_THAT(failed.errors, ElementsAre(HasSubstr("R_00.scene:2: dic_hero.hid has no 2")));
        EXPECT_THAT(failed.made, IsEmpty());
        EXPECT_EQ(read("demo/Scenes/R_00.eex_new"), scene);
        EXPECT_EQ(read("demo/json/other.json"), "[1]");
        EXPECT_EQ(bake::readFile(out.path() / "ledger.txt"), ledger);
    }

    assets.write("sample/scenes/R_00.scene", "army ann\narmy 1\nending\n");
    ASSERT_THAT(bake().errors, IsEmpty());
    EXPECT_NE(read("demo/Scenes/R_00.eex_new"), scene);
    EXPECT_EQ(read("demo/json/other.json"), "[2]");
    EXPECT_THAT(bake().made, IsEmpty());
    EXPECT_THAT(std::vector(bake::fs::directory_iterator(out.path()), {}),
                testing::Each(testing::Property(
                    &bake::fs::directory_entry::path,
                    testing::Property(&bake::fs::path::filename, testing::Not(std::string("unpublished"))))));
}

// An assets folder with nothing in it makes no game: the bake stops, naming each file that the game's start reads.
TEST(BakerEmpty, AFolderWithoutWhatTheStartReadsStopsNamingEach) {
    const support::TempDir assets, out;
    const bake::BakeResult result = bake::bakeAll(assets.path(), out.path());
    EXPECT_THAT(result.made, IsEmpty());
    EXPECT_THAT(result.errors, AllOf(Contains(AllOf(HasSubstr("shared: nothing here makes ty_DengLuZhuJieMian.csb"),
                                                    HasSubstr("which the game reads as it starts"))),
                                     Contains(HasSubstr("sample: nothing here makes json/dic_hero.json")),
                                     Contains(HasSubstr("sample: nothing here makes Scenes/R_00.eex_new")),
                                     Contains(HasSubstr("sample: nothing here makes logo.jpg"))));
    EXPECT_FALSE(exists(out.path() / "classic"));
}

TEST(ExpressionTest, ExpandsNamesAndExpressions) {
    bake::Scope scope;
    scope.setAll({{"w", "10"}, {"half", "{w/2}"}, {"side", "left"}});
    const std::pair<const char*, const char*> cases[] = {
        {"{1+2*3-w%4} {-(half-w)/4}", "5 1.25"},
        {"$w by $half for 3$ ", "10 by 5 for 3$ "},
        {"{side=='up' ? 1 : side=='left' and !0 ? 2 : 3}", "2"},
        {"{w>=10 or 0}{w<10}", "10"},
        {"{pick(4,'a','b','c')}", "b"},
        {"{alpha(mix(#000000,#2040ff,.5),1)}", "#102080ff"},
    };
    for (const auto& [text, expanded] : cases) EXPECT_EQ(scope.expand(text), expanded);
    for (const char* wrong : {"{1+}", "{w", "{side*2}", "{1/0}", "{dark(red,1)}", "{min(1)}", "{'open}"})
        EXPECT_THROW(scope.expand(wrong), std::invalid_argument) << wrong;
}

}  // namespace
