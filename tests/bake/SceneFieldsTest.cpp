#include <gmock/gmock.h>

#include <functional>
#include <stdexcept>

#include "bake/scene/Arguments.h"
#include "bake/scene/BattleChecks.h"
#include "bake/scene/ChapterOrder.h"
#include "bake/scene/Loops.h"
#include "bake/scene/Traps.h"
#include "support/Paths.h"

// The checks across scenes read a command's fields as the assembler does, from the table that defines the command: an
// author may give a value by its field's name or in its place among the values without a name, and a field left out
// has the table's default.

namespace {

using testing::HasSubstr;

using Check = std::function<std::vector<std::string>(const std::vector<bake::Statement>&)>;

std::vector<std::string> warningsOf(const Check& check, const std::string& text) {
    return check(bake::readStatements(text, "S_04.scene"));
}

TEST(SceneFields, EveryCheckReadsAFieldByItsNameOrItsPlaceAlike) {
    const bake::SceneNames names(support::sourceDir() / "assets/sample/json");
    const Check hidden = bake::hiddenUnitWarnings, events = bake::eventSectionWarnings, loops = bake::loopWarnings,
                walk = bake::freeWalkWarnings, ends = [&](const std::vector<bake::Statement>&battle) {
                    return bake::battleEndWarnings(battle, names);
                };
    const struct {
        const char* what;
        const Check& check;
        std::string byName, byPlace, warning;
    } cases[] = {
        {"an enemy's hidden", hidden, "enemies {\nunit grask 3 4 hidden=yes\n}", "enemies {\nunit grask 3 4 0 yes\n}",
         "grask stands hidden"},
        {"a friend's hidden", hidden, "friends {\nunit grask 3 4 hidden=yes\n}", "friends {\nunit grask 3 4 yes\n}",
         "grask stands hidden"},
        {"the battle's rounds", ends, "battle rounds=9\nlist\nsection\nvictory\nend",
         "battle 0 0 9\nlist\nsection\nvictory\nend", "(rounds=9)"},
        {"a flag set off", events,
         "background map=1\nlist\nsection\nflags on=7\nset-flag flag=8 value=no\nsay grask \"x\"",
         "background map=1\nlist\nsection\nflags 7\nset-flag 8 no\nsay grask \"x\"", "shows \"say\""},
        {"the variable tested", events,
         "background map=1\nlist\nsection\nvar-is var=5 value=1\nvar var=6 value=1\nsay grask \"x\"",
         "background map=1\nlist\nsection\nvar-is 5 1\nvar 6 1\nsay grask \"x\"", "shows \"say\""},
        {"a loop's label", loops, "label top\nvar 1 1 op=add\ngoto label=top", "label top\nvar 1 1 op=add\ngoto top",
         "with nothing on the way that waits"},
        {"a walk left on", walk, "free-walk general=aren-holt\nif battle-chosen {\nmenu visible=no\n}\nlist",
         "free-walk aren-holt\nif battle-chosen {\nmenu no\n}\nlist", "the free walk begun at"},
    };
    for (const auto& [what, check, byName, byPlace, warning] : cases) {
        SCOPED_TRACE(what);
        const auto named = warningsOf(check, byName);
        EXPECT_THAT(named, testing::ElementsAre(HasSubstr(warning))) << byName;
        EXPECT_EQ(warningsOf(check, byPlace), named) << byPlace;
    }
}

// The road of the story follows a battle's scene command, its target given by name or in its place.
TEST(SceneFields, TheStorysRoadFollowsASceneCommandWrittenEitherWay) {
    for (const char* onward : {"scene to=story:2", "scene story:2", "if flags 1 {\n}\nscene to=story:2"}) {
        const support::TempDir scenes;
        const std::vector<bake::fs::path> files = {
            scenes.write("R_00.scene", "menu\n"),
            scenes.write("S_00.scene", "background map=1\nlist\nlist\n" + std::string(onward)),
            scenes.write("R_01.scene", "menu\n"), scenes.write("R_02.scene", "menu visible=yes\n")};
        EXPECT_THAT(bake::storyRoad(files), testing::ElementsAre(0, 2)) << onward;
    }
}

// The game runs a battle's whole list after the victory, each scene line there setting the scene anew, and no other
// list's: the road takes the last one outside every block, or one in a block where none stands outside. A battle's
// scene line there sets the scene as a story's does, and the hub then opens that scene's story.
TEST(SceneFields, TheStorysRoadGoesOnWhereTheLastSceneLineAfterTheVictoryLeads) {
    const struct {
        const char* what;
        std::string events, victory;
        std::vector<int> road;
    } cases[] = {
        {"the last of two", "", "scene story:1\nscene story:2\n", {0, 2}},
        {"outside a block, before one", "", "scene story:2\nif flags 1 {\nscene story:1\n}\n", {0, 2}},
        {"in a block alone", "", "if flags 1 {\nscene story:2\n}\n", {0, 2}},
        {"in the events, not after the victory", "section\nscene story:2\n", "say aren-holt \"On.\"\n", {0, 1}},
        {"a battle's, which leads to its story", "", "scene battle:2\n", {0, 2}},
        {"a battle's after a story's", "", "scene story:1\nscene battle:2\n", {0, 2}},
        {"a story's after a battle's", "", "scene battle:1\nscene story:2\n", {0, 2}},
        {"a battle's in a block, after a story's outside",
         "",
         "scene story:2\nif flags 1 {\nscene battle:1\n}\n",
         {0, 2}},
    };
    for (const auto& [what, events, victory, road] : cases) {
        SCOPED_TRACE(what);
        const support::TempDir scenes;
        const std::string battle = "list\nbackground map=1\nlist\n" + events + "list\n" + victory;
        const std::vector<bake::fs::path> files = {
            scenes.write("R_00.scene", "menu\n"), scenes.write("S_00.scene", battle),
            scenes.write("R_01.scene", "menu\n"), scenes.write("R_02.scene", "menu\n")};
        EXPECT_EQ(bake::storyRoad(files), road) << battle;
    }
}

// A default is the table's: a set-flag without a value sets the flag, a free walk without a general ends the walk.
TEST(SceneFields, AFieldLeftOutHasItsDefaultAndAFieldThatIsNotThereIsAMistake) {
    const auto setFlag = bake::readStatements("set-flag 3\nfree-walk\nif flags 3 {\n}", "R_04.scene");
    const auto flag = bake::argumentsOf(setFlag[0]);
    ASSERT_TRUE(flag);
    EXPECT_TRUE(flag->is("value", "yes"));
    EXPECT_FALSE(flag->is("value", "no"));
    EXPECT_EQ(flag->word("flag"), "3");
    EXPECT_TRUE(bake::argumentsOf(setFlag[1])->is("general", "none"));
    EXPECT_EQ(bake::argumentsOf(setFlag[2])->word("on"), "3");
    EXPECT_THROW(flag->word("flags"), std::logic_error);
    EXPECT_FALSE(bake::argumentsOf(setFlag[3]));
}

}  // namespace
