/*
 * Runs single story commands and numbered messages from scene text and checks what they change in
 * the shared history. command() gives one command to drive by hand, tick by tick, while
 * runScript() plays a whole text; send() wraps the latter for messages. Within a test each step
 * works on what the earlier ones left, so their order matters. The last test saves commands,
 * rebuilds them and compares the records.
 */
#include <gmock/gmock.h>

#include "battle/MapElem.h"
#include "core/DMemoryWriter.h"
#include "script/commands/story/ScriptActorTalk.h"
#include "support/BattleWorld.h"
#include "support/RecordingSink.h"
#include "support/Scenes.h"

namespace {

using namespace support::sample;
using support::command;
using support::runScript;
using testing::ElementsAre;

class StoryCommandsTest : public support::BattleWorld {
protected:
    StoryCommandsTest() { field(8, 8); }

    // A test command that holds is done on its first run. Each call builds a new command, so no
    // result carries over to the next.
    static bool passes(std::string_view test) { return command(test)->HandleScript() == Script::kDone; }
    // Writes each line as a quoted argument of the message. The expected 0 means that the script
    // ended without waiting a tick.
    static void send(int number, std::initializer_list<std::string> lines) {
        std::string text = fmt::format("message {}", number);
        for (const std::string& line : lines) text += fmt::format("\n\"{}\"", line);
        EXPECT_EQ(runScript(text), 0);
    }
};

TEST_F(StoryCommandsTest, TitlesTakeVariablesAndFitTheirField) {
    history->var(12) = 3;
    // Variable 13 was never set and prints as 0.
    command("event-name \"Day var2[12] of var2[13]\"")->HandleRScript(nullptr);
    EXPECT_EQ(history->chapter_name, "Day 3 of 0");
    // The last character takes several bytes and no longer fits; it is dropped whole, so the name
    // never ends in half a character.
    command("place-name \"" + std::string(28, 'a') + "城\"")->HandleRScript(nullptr);
    EXPECT_EQ(history->scene_name, std::string(28, 'a'));
}

TEST_F(StoryCommandsTest, AClickedGeneralAndTheChiefFaceEachOther) {
    modConst->EDITION_SECTION_MODE = 1;
    history->game_state = GameState::Story;
    int id = 1;
    for (const auto& [x, y] : {std::pair{1, 5}, {1, 6}, {3, 2}, {5, 5}, {5, 6}}) {
        HistoryActor* general = history->actor(id++);
        general->x = x;
        general->y = y;
        history->rede_actors.add(general);
    }
    // The chief is general 3, alone at (3,2) ahead of the two pairs. The talk then turns both
    // sides: general 4 towards him and him towards general 4.
    EXPECT_EQ(ChiefCommander(), 3);
    ScriptActorTalk::faceForTalk(*history->actor(4));
    EXPECT_EQ(history->actor(4)->direction, 3);
    EXPECT_EQ(history->actor(3)->direction, 1);
}

TEST_F(StoryCommandsTest, PositionTestsKnowGroupsAndOverlookTheHidden) {
    place(kAren, Side::Own, 4, 4);
    place(kBrisa, Side::Friend, 0, 0);
    // Corwen keeps his cell while off the field, so the cases below show that he counts neither as
    // inside a rectangle nor as Brisa's neighbour.
    place(kCorwen, Side::Own, 1, 1).battleState = Presence::OffField;
    place(kRaider, Side::Enemy, 5, 5);
    runScript("var 1 5\nvar 2 0");
    // A friend counts among ours, which is why Brisa is found at (0,0). Aren at (4,4) and raider
    // at (5,5) touch only by a corner, and mode=1 accepts that.
    const std::pair<const char*, bool> cases[] = {
        {"at ours 0 0", true},
        {"at ours 5 5", false},
        {"at selected 4 4", false},
        {"inside any 1 0 2 1", false},
        {"inside enemy 0 0 5 5", true},
        // The bake refuses such a rectangle written as numbers; one made from variables is read as holding no cell.
        {"inside* raider1 x1=$1 y1=$1 x2=$2 y2=$2", false},
        {"adjacent any enemy mode=1", true},
        {"adjacent ours ours mode=1", false},
        {"adjacent 2 enemy mode=1", false},
        {"adjacent @900 enemy mode=1", false},
    };
    for (const auto& [test, expected] : cases) EXPECT_EQ(passes(test), expected) << test;
}

TEST_F(StoryCommandsTest, AFireIsLitBetweenItsDelays) {
    const auto fire = command("fire 2 3 before=3 after=2");
    std::vector<std::size_t> lit;
    while (fire->HandleScript() > 0) lit.push_back(history->map_elems.size());
    // The count is taken after each tick that still waits: three before the fire is lit, then two
    // with it burning. The call that ends the command is not recorded.
    EXPECT_THAT(lit, ElementsAre(0, 0, 0, 1, 1));
    runScript("fire 2 3 remove=yes");
    EXPECT_TRUE(history->map_elems.empty());
}

TEST_F(StoryCommandsTest, AFaceOfAGeneralWhoDoesNotExistChangesNothing) {
    // The case rests on this general being absent from the sample; if one is added there, the test
    // stops here instead of checking something else.
    ASSERT_EQ(history->actor(35), nullptr);
    const int face = history->actor(kAren)->faceId;
    runScript("head-state 16");
    EXPECT_EQ(history->actor(kAren)->faceId, face);
    runScript("head-state 2");
    EXPECT_EQ(history->actor(kAren)->faceId, -2);
}

TEST_F(StoryCommandsTest, MessagesChangeHitPointsWithinBounds) {
    HistoryActor& aren = place(kAren, Side::Own, 1, 1);
    HistoryActor& raider = place(kRaider, Side::Enemy, 2, 1);
    send(38, {"1", "1", "100", "25"});
    // Neither 999 nor the empty piece after the last bar disturbs the change: Aren still loses 30.
    send(1, {"-30", "-1", "0", "1|999|"});
    EXPECT_EQ(aren.GetCurHp(), 70);
    EXPECT_EQ(history->world_boss_map[1], 25);
    send(2, {"5000", "-1", "0", "1,1"});
    EXPECT_EQ(aren.GetCurHp(), aren.getTotalHP());

    // With this variable set, the last line names a variable that holds the general, not the
    // general: 20 leads to raider, stored one higher than his id. The loss of 5000 stops at 0.
    history->var(Var::IndirectMessageGenerals) = 1;
    history->var(20) = kRaider + 1;
    send(1, {"-5000", "-1", "0", "20"});
    EXPECT_EQ(raider.GetCurHp(), 0);
}

TEST_F(StoryCommandsTest, MessagesEditGenerals) {
    HistoryActor& aren = place(kAren, Side::Own, 1, 1);
    // The repeated 12 and the empty piece at the end add nothing. Removing 3 afterwards closes the
    // gap, which leaves 12, 7 and then 0.
    send(9, {"12,3,12,7,", "1", "1|0"});
    send(9, {"3", "0", "1"});
    EXPECT_THAT(std::span(aren.learnedSeids).first(3), ElementsAre(12, 7, 0));
    send(10, {"1001,7,", "1", "2"});
    EXPECT_THAT(std::span(history->good_acquisition_seid[1]).first(3), ElementsAre(1001, 7, 0));
    // The corners may come in either order: of 9 and 2 the smaller becomes minX, of 3 and 8 the
    // larger maxY.
    send(6, {"9, 3, 2, 8", "5,0"});
    EXPECT_EQ(std::pair(+aren.moveLimit.minX, +aren.moveLimit.maxY), std::pair(2, 8));
    send(33, {"1", "Ab2c"});
    EXPECT_EQ(aren.customName, "");
    // The rename takes effect only with the third line present, and the name ends before its first
    // digit.
    send(33, {"1", "Ab2c", "A stranger."});
    EXPECT_EQ(aren.customName, "Ab");
}

TEST_F(StoryCommandsTest, EveryMessageSurvivesNonsense) {
    // Messages that open a screen or call a service are left out. The rest get numbers far out of
    // range, bare separators and an empty line, and must still end without waiting.
    for (int number = 0; number < 99; ++number) {
        const bool opensScreen = number == 13 || number == 14 || number == 23 || number == 27 || number == 28;
        const bool callsService = number == 30 || number == 31 || number == 32;
        if (opensScreen || callsService) continue;
        send(number, {"-70000", "99999", "x|,", "|"});
        send(number, {""});
    }
}

TEST_F(StoryCommandsTest, MessagesReportToAnalytics) {
    // The sink has to exist before the message is sent, as it records what is reported from then
    // on.
    support::RecordingSink sink;
    send(26, {"a", "b"});
    ASSERT_EQ(sink.named("Custom").size(), 1u);
    EXPECT_EQ(sink.named("Custom")[0]["p1"].asText(), "b");
}

TEST_F(StoryCommandsTest, RecordsReadBack) {
    for (const char* text : {"say 2 fallback=1 \"Hold!\"", "talk \"&Aren Holt\" \"Go.\"", "timed-info \"Dawn\"",
                             "fire 2 3 after=4", "walk 1 4 5 facing=left", "disappear area=yes x2=3 y2=4",
                             "message 7 \"3\"", "story-image 1 4", "pose 1 2", "head-state 3"}) {
        const auto original = command(text), copy = support::replayed(*original);
        ASSERT_TRUE(copy) << text;
        DMemoryWriter first, second;
        original->saveScript(&first);
        copy->saveScript(&second);
        // Comparing saved bytes covers every field that saveScript() writes, with no need to know
        // the fields of each class.
        EXPECT_EQ(first.bytes(), second.bytes()) << text;
    }
}

}  // namespace
