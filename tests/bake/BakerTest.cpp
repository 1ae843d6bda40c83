#include <gmock/gmock.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "bake/Baker.h"
#include "bake/art/Expression.h"
#include "bake/art/Picture.h"
#include "core/SecretFile.h"
#include "support/Paths.h"

namespace {

using bake::fs::exists;
using nlohmann::json;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr const char* kShapes = R"(<svg>
  <symbol id="block"><default fill="#ff0000"/><rect width="{w}" height="{h}" fill="{fill}"/></symbol>
  <symbol id="half"><include name="block" w="{w/2}" fill="{pick(f,#00ff00,#0000ff)}"/></symbol>
  <symbol id="dot"><circle r="9"/></symbol>
  <symbol id="veil"><default opacity="1"/><rect width="{w}" height="{h}" fill="#000000" opacity="{opacity}"/></symbol>
</svg>)";

class BakerTest : public testing::Test {
protected:
    BakerTest() {
        assets.write("sample/function.txt", R"({"GamePath": "demo", "PackageName": "demo.package"})");
        assets.write("shared/shapes.svg", kShapes);
    }

    bake::BakeResult bake() { return bake::bakeAll(assets.path(), out.path()); }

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
    assets.write("sample/scenes/R_00.scene", "list \"One\"\n    purse value=1\n");
    assets.write("sample/scenes/R_01.scene", "list \"Two\"\n    purse value=1\n");
    ASSERT_THAT(bake().errors, IsEmpty());
    EXPECT_THAT(bake().made, IsEmpty());

    assets.write("sample/json/first.json", "[{}]");
    EXPECT_THAT(bake().made, ElementsAre("demo/json/first.json"));

    assets.write("sample/scenes/R_01.scene", "list \"Two\"\n    purse value=2\n");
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
    assets.write("sample/json/map_terrain.json", R"([{"mapid": 1}, {"mapid": 14}])");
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
// A road that comes back to a scene that it has passed is told of only when no way from there reaches an ending.
TEST_F(BakerTest, WarnsOfARoadThatGoesRoundWithoutAWayOut) {
    assets.write("sample/json/dic_gk.json", R"([{"gkid": 1, "type": 1}, {"gkid": 2, "type": 1}])");
    assets.write("sample/scenes/R_00.scene",
                 "list\n    set-flag 5\n    set-flag 6\n    menu\nlist\n    if battle-chosen {  # the sortie\n"
                 "        menu no\n    }\n");
    assets.write("sample/scenes/S_00.scene",
                 "list\n    purse value=1\nlist\nlist\n    if flags on=5 {\n"
                 "        scene story:1\n    }\n");
    assets.write("sample/scenes/R_01.scene", "list\n    purse value=1\n");
    assets.write("sample/scenes/S_01.scene",
                 "list\n    purse value=1\nlist\nlist\n    if flags on=6 {\n"
                 "        scene story:1\n    }\n    scene story:2\n");
    assets.write("sample/scenes/R_02.scene", "list\n    ending\n");
    EXPECT_THAT(bake().warnings, IsEmpty());

    assets.write("sample/scenes/S_01.scene", "list\n    purse value=1\nlist\nlist\n    scene story:1\n");
    EXPECT_THAT(bake().warnings,
                ElementsAre(HasSubstr("S_01.scene:5: this leads back to the story of scene 1, which")));
}

TEST_F(BakerTest, WarnsOfAChapterOutOfPlaceAndOfAMapThatLeavesAScreenBare) {
    assets.write("sample/json/dic_gk.json", R"([{"gkid": 1, "gkname": "Ford"}, {"gkid": 2}, {"gkid": 3}])");
    assets.write("sample/scenes/R_00.scene", "list\n    chapter index=0 \"Ford\"\n");
    assets.write("sample/scenes/S_00.scene", "list\n    purse value=1\nlist\nlist\n    scene story:2\n");
    // Off the road, which is told, and where the index says nothing.
    assets.write("sample/scenes/R_01.scene", "list\n    chapter index=7 \"Aside\"\n");
    assets.write("sample/scenes/S_01.scene", "list\n    purse value=1\n");
    assets.write("sample/scenes/R_02.scene", "list\n    chapter index=2 \"Keep\"   # after the ford\n");
    assets.write("sample/scenes/S_02.scene", "list\n    purse value=1\nlist\nlist\n    ending\n");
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
                          HasSubstr("give it index=1"), HasSubstr("not 2")),
                    HasSubstr("R_01.scene:2: no story or battle leads to \"Aside\", the story of scene 1"),
                    AllOf(HasSubstr("1-wide.map"), HasSubstr("19 columns and 9 rows"))));
}

TEST_F(BakerTest, AMistakeFailsEveryBakeWithItsPlace) {
    assets.write("sample/references/rules.txt",
                 "hero.jobs -> job.id unless v==0\nhero.face -> file img/Face/{v+7}.png\njob.id counts rows from 1");
    assets.write("sample/json/job.json", R"([{"id": 1}])");
    assets.write("sample/maps/legend.txt", "");
    assets.write("sample/json/dic_gk.json", R"([{"gkid": 1, "gkname": "Ford"}])");
    assets.write("sample/scenes/S_00.scene", "battle rounds=9");
    const struct {
        const char *file, *text, *place, *reason;
    } mistakes[] = {
        {"sample/json/hero.json", "[\n{\"jobs\": \"1,0\"},\n {\"id\": 2,\n  \"jobs\": \"1,4\"}]",
         "hero.json:4: row 2, \"jobs\"", "job.id has no 4"},
        {"sample/json/hero.json", R"([{"face": 2}])", "hero.json:1: row 1", "img/Face/9.png"},
        {"sample/scenes/S_01.scene", "battle rounds=9", "S_01.scene:1",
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
        // Read by place, so that row 2 would answer for the job with id 3.
        {"sample/json/job.json", "[{\"id\": 1},\n {\"id\": 3}]", "job.json:2: row 2, \"id\"", "needs \"id\": 2"},
        {"sample/json/job.json", "[{\"id\": 1}, {}]", "job.json:1: row 2, \"id\"", "is missing"},
        {"sample/references/more.txt", "job.id counts rows from one", "more.txt:1", "counts rows from NUMBER"},
    };
    for (const auto& [file, text, place, reason] : mistakes) {
        const std::string written = assets.write(file, text);
        for (int attempt = 0; attempt < 2; ++attempt)
            EXPECT_THAT(bake().errors, ElementsAre(AllOf(HasSubstr(place), HasSubstr(reason)))) << text;
        bake::fs::remove(written);
    }
    EXPECT_THAT(bake().errors, IsEmpty());
}

TEST_F(BakerTest, AFailedBakeLeavesWhatWasMadeBefore) {
    assets.write("sample/json/dic_hero.json", R"([{"hid": 1, "name": "Ann"}])");
    assets.write("sample/json/other.json", "[1]");
    assets.write("sample/scenes/R_00.scene", "army ann\n");
    ASSERT_THAT(bake().errors, IsEmpty());
    const std::string scene = read("demo/Scenes/R_00.eex_new"), ledger = bake::readFile(out.path() / "ledger.txt");

    // A scene that assembles but names a general who does not exist, beside a change that is sound.
    assets.write("sample/scenes/R_00.scene", "army ann\narmy 2\n");
    assets.write("sample/json/other.json", "[2]");
    for (int attempt = 0; attempt < 2; ++attempt) {
        const bake::BakeResult failed = bake();
        EXPECT_THAT(failed.errors, ElementsAre(HasSubstr("R_00.scene:2: dic_hero.hid has no 2")));
        EXPECT_THAT(failed.made, IsEmpty());
        EXPECT_EQ(read("demo/Scenes/R_00.eex_new"), scene);
        EXPECT_EQ(read("demo/json/other.json"), "[1]");
        EXPECT_EQ(bake::readFile(out.path() / "ledger.txt"), ledger);
    }

    assets.write("sample/scenes/R_00.scene", "army ann\narmy 1\n");
    ASSERT_THAT(bake().errors, IsEmpty());
    EXPECT_NE(read("demo/Scenes/R_00.eex_new"), scene);
    EXPECT_EQ(read("demo/json/other.json"), "[2]");
    EXPECT_THAT(bake().made, IsEmpty());
    EXPECT_THAT(std::vector(bake::fs::directory_iterator(out.path()), {}),
                testing::Each(testing::Property(
                    &bake::fs::directory_entry::path,
                    testing::Property(&bake::fs::path::filename, testing::Not(std::string("unpublished"))))));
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

// Each string and each picture of the shipped assets is defined once, so that none depends on the order of the files.
TEST(Sample, BakesWithoutAWarning) {
    const support::TempDir out;
    const bake::BakeResult result = bake::bakeAll(support::sourceDir() / "assets", out.path());
    EXPECT_THAT(result.errors, IsEmpty());
    EXPECT_THAT(result.warnings, IsEmpty());
}

// A stage is found by its place in the table, as the battle's value and the challenges read it, so a row that stands
// where another id belongs would give its neighbours' rules to every screen that asks for them.
TEST(Sample, RefusesAStageRowOutOfPlace) {
    const support::TempDir assets, out;
    bake::fs::copy(support::sourceDir() / "assets", assets.path(), bake::fs::copy_options::recursive);
    const bake::fs::path stages = assets.path() / "sample/json/dic_gk.json";
    std::string table = bake::readFile(stages);
    const std::size_t afterFourth = table.find('\n', table.find(R"("gkid": 4,)")) + 1;
    table.insert(afterFourth, R"({"gkid": 10, "gkname": "Watchtower", "type": 1, "buyid": "1,3", "hid": 16},)"
                              "\n");
    bake::writeFile(stages, table);

    const bake::BakeResult result = bake::bakeAll(assets.path(), out.path());
    EXPECT_THAT(result.errors, ElementsAre(AllOf(HasSubstr("dic_gk.json:6: row 5, \"gkid\""), HasSubstr("is 10"),
                                                 HasSubstr("needs \"gkid\": 5"))));
}

namespace {

/// A change to a copy of the sample: `find` (its first occurrence) becomes `put`, with `kEndOfTable` `put` is a row
/// added after a table's last, and with no `find` the file is new. `{ROW}` in any text is the stage row that a case's
/// own chapter takes, the one after the sample's last, and `{N}` and `{NN}` (in two digits) the number of its scene, so
/// that the cases stand on rows and scenes of their own whatever chapters an author adds.
struct Edit {
    const char *file, *find, *put;
};

struct Mistake {
    std::vector<Edit> edits;
    const char *place, *reason;
    bool warns = false;  ///< the bake goes on, with this one warning
};

constexpr char kEndOfTable[] = "after the last row";

constexpr Edit kWatchtowerRow = {"sample/json/dic_gk.json", kEndOfTable,
                                 R"({"gkid": {ROW}, "gkname": "Watchtower", "type": 1, "buyid": "1,3", "hid": 16})"};

/// The stage row and scene of a case's own chapter in a copy of the sample.
struct OwnChapter {
    int row = 0, scene = 0;

    explicit OwnChapter(const bake::fs::path& assets)
        : row(static_cast<int>(json::parse(bake::readFile(assets / "sample/json/dic_gk.json")).size()) + 1),
          scene(row - 1) {}

    std::string fill(std::string text) const {
        for (const auto& [name, value] :
             {std::pair{"{NN}", fmt::format("{:02}", scene)}, std::pair{"{N}", std::to_string(scene)},
              std::pair{"{ROW}", std::to_string(row)}})
            for (std::size_t at; (at = text.find(name)) != std::string::npos;)
                text.replace(at, std::string_view(name).size(), value);
        return text;
    }
};

/// Makes the edits of a case on a copy of the sample, and undoes them when it goes. Where the sample no longer has
/// what a case changes, `misfit` says so: the case, not the content, is then to be mended.
class Edited {
public:
    Edited(const bake::fs::path& assets, const OwnChapter& own, const std::vector<Edit>& edits) {
        for (const Edit& edit : edits)
            if (const std::string why = apply(assets, own, edit); !why.empty()) {
                misfit = fmt::format(
                    "this case of the test no longer fits the sample, not a mistake of the "
                    "content: {}; give the case what it changes in the sample as it stands",
                    why);
                return;
            }
    }
    ~Edited() {
        for (const auto& [path, text] : originals_) bake::writeFile(path, text);
        for (const auto& path : added_) bake::fs::remove(path);
    }
    Edited(const Edited&) = delete;
    Edited& operator=(const Edited&) = delete;

    std::string misfit;

private:
    std::string apply(const bake::fs::path& assets, const OwnChapter& own, const Edit& edit) {
        const std::string file = own.fill(edit.file), put = own.fill(edit.put);
        const bake::fs::path path = assets / file;
        if (!edit.find) {
            if (exists(path)) return fmt::format("the sample has {} already", file);
            bake::writeFile(path, put);
            added_.push_back(path);
            return "";
        }
        if (!exists(path)) return fmt::format("the sample has no {}", file);
        std::string original = bake::readFile(path), changed = original;
        if (edit.find == kEndOfTable) {
            const std::size_t last = changed.rfind('}');
            if (last == std::string::npos) return fmt::format("{} has no rows", file);
            changed.insert(last + 1, ",\n" + put);
        } else {
            const std::string find = own.fill(edit.find);
            const std::size_t at = changed.find(find);
            if (at == std::string::npos) return fmt::format("{} no longer holds \"{}\"", file, find);
            changed.replace(at, find.size(), put);
        }
        bake::writeFile(path, changed);
        originals_.emplace_back(path, std::move(original));
        return "";
    }

    std::vector<std::pair<bake::fs::path, std::string>> originals_;
    std::vector<bake::fs::path> added_;
};

}  // namespace

// What an author gets wrong, each on the whole sample: the bake stops, or warns, at the place of the mistake and says
// what is missing or what was meant.
TEST(Sample, StopsAtAMistakeWithItsPlaceAndWhatItLacks) {
    const support::TempDir assets, out;
    bake::fs::copy(support::sourceDir() / "assets", assets.path(), bake::fs::copy_options::recursive);
    const Mistake mistakes[] = {
        // Roads that lead nowhere.
        {{{"sample/scenes/S_00.scene", "list \"After the victory\"\n",
           "list \"After the victory\"\n    scene story:29\n"}},
         "S_00.scene:48",
         "there is no story of scene 29: scenes/R_29.scene is missing"},
        {{kWatchtowerRow, {"sample/scenes/R_{NN}.scene", nullptr, "list \"The road\"\n    place-name \"Below\"\n"}},
         "R_{NN}.scene:2",
         "there is no battle of scene {N}: scenes/S_{NN}.scene is missing"},
        {{kWatchtowerRow, {"sample/scenes/S_{NN}.scene", nullptr, "list \"Opening\"\n    background map=1\n"}},
         "S_{NN}.scene:1",
         "this battle of the story has no story: scenes/R_{NN}.scene is missing"},
        // Scenes that the game would never read.
        {{{"sample/scenes/R_7.scene", nullptr, "list \"The road\"\n    say aren-holt \"Up.\"\n"}},
         "R_7.scene:1",
         "the game reads the story of scene 7 from R_07.scene, and never from R_7.scene: rename the file"},
        {{kWatchtowerRow, {"sample/scenes/R_{NN}.scene", nullptr, "# The watchtower, to be written.\n"}},
         "R_{NN}.scene:1",
         "this story holds no command, and the game would go from the scene before straight into its battle"},
        // Fields that the game does not read, and ids that name no row.
        {{{"sample/json/dic_hero.json", "\"jobid\": 1,", "\"jobd\": 1,"}},
         "dic_hero.json:2: row 1",
         "the game reads no field \"jobd\" of dic_hero; did you mean \"jobid\"?"},
        {{{"sample/json/dic_item.json", "\"image_id\": 1,", "\"imag_id\": 1,"}},
         "dic_item.json:2: row 1",
         "did you mean \"image_id\"?"},
        {{{"sample/json/dic_gk.json", "\"buyid\"", "\"buy_id\""}}, "dic_gk.json:2: row 1", "did you mean \"buyid\"?"},
        // A number written as text, or text as a number, which the game reads as 0 or as nothing.
        {{{"sample/json/dic_hero.json", "\"atk\": 82,", "\"atk\": \"82\","}},
         "dic_hero.json:2: row 1, \"atk\"",
         "the other rows of dic_hero hold a number here, and the game reads text here as 0: write 82 without quotes"},
        {{{"sample/json/dic_hero.json", "\"seid\": \"16\"", "\"seid\": 16"}},
         "dic_hero.json:2: row 1, \"seid\"",
         "the other rows of dic_hero hold text here, and the game reads a number here as nothing: write \"16\""},
        {{{"sample/json/dic_gk.json", "\"buyid\": \"1,3,", "\"buyid\": \"1,250,"}},
         "dic_gk.json:2: row 1, \"buyid\"",
         "dic_item has no good_id 250"},
        {{{"sample/json/dic_gk.json", "\"buyid\": \"500,501,502\"", "\"buyid\": \"500,690\""}},
         "dic_gk.json:5: row 4, \"buyid\"",
         "690 names consumable 191 from the first (good_id 21), but dic_item has 186 rows"},
        // Numbers that the game would not keep as written, and a field written twice, of which it takes the last.
        {{{"sample/json/dic_item.json", "\"price\": 5,", "\"price\": 70000,"}},
         "dic_item.json:2: row 1, \"price\"",
         "70000 is beyond what the game keeps in dic_item.price, which holds 0 to 65535"},
        {{{"sample/json/dic_item.json", "\"price\": 5,", "\"price\": -9,"}},
         "dic_item.json:2: row 1, \"price\"",
         "-9 is beyond what the game keeps in dic_item.price"},
        {{{"sample/json/dic_item.json", "\"power\": 14,", "\"power\": 22.5,"}},
         "dic_item.json:2: row 1, \"power\"",
         "the game reads a whole number here, and would cut 22.5 to 22"},
        {{{"sample/json/dic_item.json", "\"price\": 5,", "\"price\": 9,\n \"price\": 0,"}},
         "dic_item.json:3: row 1, \"price\"",
         "this row has \"price\" already on line 2, and the game would take only the last"},
        {{{"sample/json/dic_item.json", "\"price\": 5, ", ""}},
         "dic_gk.json:2: row 1, \"buyid\"",
         "Iron Sword (good_id 1) has no \"price\" in dic_item, and the shop would give it away",
         true},
        {{{"sample/json/dic_seid.json", "\"type\": 7, \"special_effe\": \"8\"",
           "\"type\": 480, \"special_effe\": \"8\""}},
         "dic_seid.json:2: row 1, \"special_effe\"",
         "an effect of type 480 reads 10 values, and this one has 1"},
        {{{"sample/json/dic_hero.json", "\"weapon_id\": 0", "\"weapon_id\": 400"}},
         "dic_hero.json:2: row 1, \"weapon_id\"",
         "dic_item.good_id has no 400"},
        {{{"sample/json/dic_hero.json", "\"coat_id\": 0", "\"coat_id\": 3"}},
         "dic_hero.json:2: row 1, \"coat_id\"",
         "Ash Spear (good_id 3) goes in the weapon's place, not the coat's"},
        {{{"sample/scenes/R_00.scene", "army brisa-vane", "army brisa-vain"}},
         "R_00.scene:9",
         "dic_hero.hid has no \"brisa-vain\"; did you mean \"brisa-vane\"?"},
        {{{"sample/scenes/R_00.scene", "    army maeli join\n", "    army maeli join\n    battle-image maeli 405\n"},
          {"sample/art/units.art",
           "img/UnitS/403_{1..1}_spc.bmp img/UnitS/403_{1..1}_spc.png : unit-spc spc cavalry cloth=$white\n",
           "img/UnitS/403_{1..1}_spc.bmp img/UnitS/403_{1..1}_spc.png : unit-spc spc cavalry "
           "cloth=$white\nimg/UnitS/405_1_atk.bmp : unit-atk atk cavalry\nimg/UnitS/405_1_spc.bmp : unit-spc spc "
           "cavalry\n"}},
         "R_00.scene:12",
         "there is no file \"img/UnitS/405_1_mov.bmp\""},
        // A troop of his own without the picture of its attack, which the game would draw as another while it shoots.
        {{{"sample/scenes/R_00.scene", "    army maeli join\n", "    army maeli join\n    battle-image maeli 405\n"},
          {"sample/art/units.art",
           "img/UnitS/403_{1..1}_spc.bmp img/UnitS/403_{1..1}_spc.png : unit-spc spc cavalry cloth=$white\n",
           "img/UnitS/403_{1..1}_spc.bmp img/UnitS/403_{1..1}_spc.png : unit-spc spc cavalry "
           "cloth=$white\nimg/UnitS/405_1_mov.bmp : unit-mov mov cavalry\nimg/UnitS/405_1_spc.bmp : unit-spc spc "
           "cavalry\n"}},
         "R_00.scene:12",
         "there is no file \"img/UnitS/405_1_atk.bmp\""},
        // Win rectangles that hold no cell of the map.
        {{{"sample/scenes/S_02.scene", "inside ours 6 1 16 5", "inside ours 16 5 6 1"}},
         "S_02.scene:48",
         "the rectangle from 16 5 to 6 1 is written backwards, and holds no cell: write its top-left corner first, 6 1 "
         "16 5"},
        {{{"sample/scenes/S_02.scene", "inside ours 6 1 16 5", "inside ours 40 1 46 5"}},
         "S_02.scene:48",
         "the rectangle from 40 1 to 46 5 lies outside map"},
        // A cell where nobody may stand, and values that the game has no use for.
        {{{"sample/scenes/S_00.scene", "unit raider1 13 5", "unit raider1 10 0"}},
         "S_00.scene:17",
         "the cell 10 0 of map 1 is river, which dic_jobWalk bars to every class",
         true},
        {{{"sample/scenes/S_00.scene", "place 1 5 4", "place 1 11 7"}}, "S_00.scene:9", "is river", true},
        {{{"sample/scenes/S_00.scene", "    open-battle\n", "    open-battle\n    fire 40 2\n"}},
         "S_00.scene:22",
         "the cell 40 2 lies outside map 1, which has columns 0 to"},
        {{{"sample/scenes/S_00.scene", "    open-battle\n", "    open-battle\n    revive general=raider1 3 30\n"}},
         "S_00.scene:22",
         "the cell 3 30 lies outside map 1"},
        {{{"sample/scenes/S_00.scene", "unit raider1 13 5", "unit brisa-vane 13 5"}},
         "S_00.scene:17",
         "this general is in the player's army by this battle (R_00.scene:9 has him join), and cannot stand among the "
         "enemies too"},
        {{{"sample/scenes/S_00.scene", "facing=left ai=wait level=1", "facing=left ai=wait level=200"}},
         "S_00.scene:16",
         "a unit's level is levels above the battle's level (below it when negative), at most 50, and the game would "
         "read 200 as -150"},
        {{{"sample/scenes/S_00.scene", "unit raider2 14 3", "unit militia1 14 3"}},
         "S_00.scene:18",
         "this general stands among the friends of this battle already (S_00.scene:13)"},
        {{{"sample/scenes/S_01.scene", "duel brisa-vane captain-verrick", "duel brisa-vane lord-malgrave"}},
         "S_01.scene:71",
         "lord-malgrave is not in this battle: no table of it places him and no scene has him join the army"},
        {{{"sample/scenes/S_00.scene", "    reveal raider3\n", "    reveal raider2\n"}},
         "S_00.scene:19",
         "raider3 stands hidden, and no reveal of this battle names him, so he would never come on",
         true},
        {{{"sample/scenes/S_01.scene", "flags on=3 off=4", "flags on=30 off=4"}},
         "S_01.scene:69",
         "this test needs flag 30, which no scene sets with set-flag 30, so it never passes",
         true},
        {{{"sample/scenes/R_00.scene", "talk \"&Reeve Ondry\"", "talk \"&Reeve\""}},
         "R_00.scene:21",
         "no general is called \"Reeve\"; did you mean \"Reeve Ondry\"?"},
        {{{"sample/scenes/S_00.scene", "ownLeader=aren-holt", "ownLeader=aren-holt climate=7"}},
         "S_00.scene:6",
         "there is no climate 7: the game knows 0 to 4"},
        {{{"sample/scenes/S_00.scene", "    open-battle\n", "    open-battle\n    weather 9\n"}},
         "S_00.scene:22",
         "there is no weather step 9: the game knows 0 to 5"},
        {{{"sample/scenes/R_00.scene", "    purse value=200\n",
           "    purse value=200\n    choice \"Left\"\n           \"Right\"\n    case 3 {\n        info \"No.\"\n    "
           "}\n"}},
         "R_00.scene:15",
         "the choice before has lines 1 to 2, and no line 3"},
        {{{"sample/maps/1-zz.map", nullptr, "...\n"}}, "1-zz.map", "1-tarn-ford.map is map 1 too"},
        // A new general's figure written after the set line of the big map's one-frame avatar.
        {{{"sample/art/people.art", "sheet player/heping.plist\n",
           "img/Pmapobj/{35,36}.bmp img/Pmapobj/{35,36}.png : walker view={ni ? 'up' : 'down'} adept\nsheet "
           "player/heping.plist\n"}},
         "people.art:64",
         "img/Pmapobj/35.bmp is a general's figure on the story's stage, which the game cuts into 20 rows of poses, "
         "and this line gives it 1 frame: give it frames=20"},
        {{{"shared/art/zz.art", nullptr, "ui/zz.png : button 86x38 fill={pick(1,}\n"}},
         "zz.art:1",
         "cannot make sense of {pick(1,}: at the end, expected a value"},
        // What the game takes, but not as the author meant.
        {{{"sample/scenes/R_{NN}.scene", nullptr, "list\n    chapter index=1 \"The Watchtower\"\n    ending\n"}},
         "R_{NN}.scene:2",
         "no story or battle leads to \"The Watchtower\", the story of scene {N}: end a battle's list after the "
         "victory with scene story:{N}",
         true},
        // Roads that go round.
        {{{"sample/scenes/S_02.scene", "list \"After the victory\"\n",
           "list \"After the victory\"\n    scene story:2\n"}},
         "S_02.scene:67",
         "this leads back to the story of scene 2, which the road from the first scene has passed already, and nothing "
         "on the way round leads elsewhere",
         true},
        {{{"sample/scenes/R_01.scene", "        menu no\n", "        menu no\n        scene story:1\n"}},
         "R_01.scene:87",
         "this leads back to the story of scene 1 itself",
         true},
        {{{"sample/scenes/S_02.scene", "list \"After the victory\"\n",
           "list \"After the victory\"\n    scene story:{N}\n"},
          {"sample/scenes/R_{NN}.scene", nullptr, "list\n    say aren-holt \"And now?\"\n"}},
         "R_{NN}.scene:2",
         "the road from the first scene stops here, and no road reaches an ending: lead on from the story of scene {N}",
         true},
        {{{"sample/scenes/R_01.scene", "list \"Marching out\"\n",
           "list \"Marching out\"\n    label again\n    var 700 1 op=add\n    goto again\n"}},
         "R_01.scene:80",
         "this goto goes back to label \"again\" on line 78 with nothing on the way that waits",
         true},
        {{{"sample/scenes/S_00.scene", "    flags off=1\n", "    flags on=300\n"}},
         "S_00.scene:30",
         "this section of the events shows \"reveal\" (S_00.scene:34) whenever its trigger passes, and nothing in it "
         "stops the trigger passing again",
         true},
        {{{"sample/scenes/R_00.scene", "\"The reeve's hall\"", "\"The great hall of the reeve of Tarn\""}},
         "R_00.scene:7",
         "the game keeps the first 29 bytes of a place's name for the saves and the menu",
         true},
        {{{"sample/scenes/R_00.scene", "\"Coin for the road.\"",
           "\"Coin for the road, a horse, a cart, and a mule to draw the cart.\""}},
         "R_00.scene:32",
         "the row of a choice has room for 285",
         true},
        {{{"sample/scenes/S_01.scene", "\"You always did open high.\"",
           "\"You always did open high, and you always did leave your left side bare.\""}},
         "S_01.scene:75",
         "the talk box (ty_RenWuDuiHua_1.xml) has room for 300",
         true},
        {{{"sample/scenes/R_00.scene", "\"Tarn Ford\"", "\"The Ford of Tarn, where the River Runs Wide and Cold\""}},
         "R_00.scene:4",
         "the chapter's caption has room for 900",
         true},
        {{{"sample/scenes/S_00.scene", "show-win-text \"Victory: defeat Grask.\"",
           "show-win-text \"Victory: defeat Grask.\" \"Or hold the bridge.\" \"Or take the mill.\" \"Or burn the "
           "boats.\" \"Or find the reeve.\" \"Or free the ford.\" \"Or wait for the rain.\""}},
         "S_00.scene:26",
         "the victory conditions take 8 lines of the banner (battle/ty_ShengLiTiaoJian.xml), which has room for",
         true},
        {{{"sample/scenes/R_00.scene", "\"Tarn Ford\"", "\"Tarn F\xE9rd\""}},
         "R_00.scene:4",
         "the byte 0xE9 is not UTF-8, and the game would show it as"},
        {{{"sample/scenes/S_00.scene", "\"One bridge, four fools. Take it!\"",
           "\"One bridge, four fools, and not one of them a swimmer!\""}},
         "S_00.scene:22",
         "the talk box (ty_RenWuDuiHua_1.xml) has room for 300",
         true},
    };
    const OwnChapter own(assets.path());
    for (const Mistake& mistake : mistakes) {
        const std::string place = own.fill(mistake.place), reason = own.fill(mistake.reason);
        SCOPED_TRACE(place + ": " + reason);
        const Edited edited(assets.path(), own, mistake.edits);
        if (!edited.misfit.empty()) {
            ADD_FAILURE() << edited.misfit;
            continue;
        }

        const bake::BakeResult result = bake::bakeAll(assets.path(), out.path());
        const auto expected = ElementsAre(AllOf(HasSubstr(place), HasSubstr(reason)));
        if (mistake.warns) {
            EXPECT_THAT(result.errors, IsEmpty());
            EXPECT_THAT(result.warnings, expected);
        } else {
            EXPECT_THAT(result.errors, expected);
        }
    }
}
