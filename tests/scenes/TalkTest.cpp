/*
 * Checks the talks of stories from their text to the box on the screen. The first tests call the
 * parsers, the variable replacement and the pager directly. The later ones run a game in one of
 * its variants, put a talk on its screen and read the box after taps, keys and steps. The steps
 * between two taps matter there: a tap on a page that is still being typed completes it, a tap on
 * a complete page turns it.
 */
#include <fmt/format.h>
#include <fmt/ranges.h>

#include "StoryGame.h"
#include "app/ChessApplication.h"
#include "app/ChessLayer.h"
#include "graphics/ChessViewTool.h"
#include "graphics/controls/RichLabel.h"
#include "platform/widgets/Widgets.h"
#include "scenes/RichLabelController.h"
#include "scenes/dialogue/RichLabelViewImp.h"

namespace {

using namespace support::sample;
using Lines = std::vector<std::string>;

class TalkText : public support::SampleWorld {
protected:
    void SetUp() override { history->InitHistory(); }

    /// Each item as "speaker@position:line/line".
    static std::string parse(std::string_view text, bool newer = false) {
        TalkList talk(TalkList::Box::Layout);
        newer ? talk.newGenerateTalkList(text) : talk.GenerateTalkList(text);
        Lines items;
        for (const TalkItem& item : talk.items)
            items.push_back(fmt::format("{}@{}:{}", item.speakerId, item.position, fmt::join(item.lines, "/")));
        return fmt::format("{}", fmt::join(items, " "));
    }
};

TEST_F(TalkText, OlderFormat) {
    qvData->dicOwnhero.clear();
    // In these literals "\\n" is a backslash and an n, and "\n" a real line break. The
    // two-character mark splits lines where the text has no real break: "one\\ntwo" gives two
    // lines, while "one\\ntwo\n" keeps the mark and gives a second, empty line. Text before the
    // first speaker is dropped, and a name or number that matches nobody gives speaker 10000.
    const std::pair<const char*, const char*> cases[] = {
        {"", "10000@-1:"},
        {"one\\ntwo", "10000@-1:one/two"},
        {"one\\ntwo\n", "10000@-1:one\\ntwo/"},
        {"dropped\n&Corwen\nHi\nBye", "2@-1:Hi/Bye"},
        {"&Corw\nHi", "10000@-1:Hi"},
        {"&Corwen\\nHi, *.1", "2@-1:Hi, Brisa Vane"},
        {"&*.4\n&*.9999\nWho?", "4@-1: 10000@-1:Who?"},
    };
    for (const auto& [text, items] : cases) EXPECT_EQ(parse(text), items) << text;
}

TEST_F(TalkText, OwnHeroMarkersStayInTheirLine) {
    // The markers pick parts of this entry: "*.1" gives HoRen, "*+1" gives Ho and "*,1" gives Ren.
    // A lone "*" as speaker is general 0, and one at the very end of a text gives nothing.
    qvData->dicOwnhero = {ArmyRename{1, "Ren", "Ho"}};
    EXPECT_EQ(parse("&Corwen\n*.1, *+1!\n&*\nI am *,1 *"), "2@-1:HoRen, Ho! 0@-1:I am Ren ");
    EXPECT_EQ(parse("&Corwen|Hail *.", true), "2@0:Hail HoRen");
}

TEST_F(TalkText, NewerFormatSeatsItsSpeakers) {
    // The number after the bar counts seats from 1, so 3 gives position 2, while 0 and 7 both end
    // at position 0. A line without its own speaker, the x, joins the item before it.
    EXPECT_EQ(parse("&Maeli|0\nAh\n&Corwen|7\nSo\n&Corwen|3\nHi\nx", true), "4@0:Ah 2@0:So 2@2:Hi/x");
    EXPECT_EQ(qvData->talkActors[0].actorId, TalkActor::kEmpty);
    EXPECT_EQ(qvData->talkActors[2].actorId, kCorwen);
}

TEST_F(TalkText, Variables) {
    history->var(7) = -25;
    // The result opens with -25 from variable 7, whose leading zeros do not matter, and 0 from the
    // unset variable 8, run together as "-250". Empty or unclosed brackets stay as text.
    EXPECT_EQ(replaceTalkVariables("var2[0007]var2[8] var2[] var2[7"), "-250 var2[] var2[7");
}

TEST_F(TalkText, TypesWholeCharactersAndPagesByThree) {
    history->setSetting(Setting::MessageSpeed, Speed::Medium);
    const Lines lines{"a[C28好", "", "c", "d"};
    TalkPager pager;
    // One advance adds one whole unit: first the letter, then the colour mark "[C28" in one go,
    // then the three bytes of 好 together, so neither a mark nor a character shows half. The empty
    // second line takes a step of its own.
    for (const Lines& shown : {Lines{"a"}, {"a[C28"}, {"a[C28好"}, {"a[C28好", ""}})
        EXPECT_EQ(pager.advance(lines, 0), shown);
    // The page is still being typed, so this turn fills it to its three lines. The next turn goes
    // to the rest, "d", and the last returns true because no line is left.
    EXPECT_FALSE(pager.turn(lines));
    EXPECT_EQ(pager.advance(lines, 0).size(), 3u);
    EXPECT_FALSE(pager.turn(lines));
    EXPECT_EQ(pager.advance(lines, 0), Lines{"d"});
    EXPECT_TRUE(pager.turn(lines));
    EXPECT_EQ(pager.advance({}, 0), Lines{});
}

constexpr const char* kHall = R"(list "Story"
    background floor=41
    appear reeve-ondry 59 52 facing=down
    appear aren-holt 57 60 facing=up
)";
constexpr const char* kOlderTalk = R"(
    talk "&Reeve Ondry" "The beacon went dark three nights ago." "Now [C29Grask's raiders] are at the ford." "We are few."
         "&Aren Holt" "Then we hold the ford, and light it again."
    info "The company marches [C45at dawn]." "Choose your gear, and then rest before the long road."
    purse value=7
    info "Done."
)";

RichLabelViewImp& view() {
    return *RichLabelController::getInstance()->getView();
}

TEST_F(StoryGame, LayoutBoxFollowsItsSpeakers) {
    RedeScreen& hub = openStory(std::string(kHall) + kOlderTalk);
    ASSERT_TRUE(stepUntil([&] { return hub.dialogueBox->isShow(); }));
    tapAt(450, 100);
    EXPECT_TRUE(view().isPageComplete());
    EXPECT_EQ(view().getTalk().title, "Reeve Ondry");
    EXPECT_TRUE(general(kReeve).actionPose & RedeScreen::kSpeakingMark);
    engine::Node* content = widgets::require(view().getRootNode(), "contentParent");
    EXPECT_EQ(content->getPositionX(), 50);
    // Child 1 is the second line of the talk. Its coloured run is a node of its own, whose string
    // has lost the brackets and the code.
    const auto* coloured = content->getChildren().at(1)->getChildByTag<widgets::Text>(1001);
    ASSERT_TRUE(coloured);
    EXPECT_EQ(coloured->getString(), "Grask's raiders");
    EXPECT_EQ(coloured->getColor().r, 0xE7);
    shot("talk-layout-right");

    tapAt(450, 100);
    step(60);
    EXPECT_GT(content->getPositionX(), 120);
    // Read through the pointer taken on the earlier page: the turn hides the node and must not
    // free it.
    EXPECT_FALSE(coloured->isVisible());
    shot("talk-layout-left");

    tapAt(450, 100);
    step(80);
    EXPECT_EQ(view().getRootNode()->getName(), "ty_TiShi");
    EXPECT_FALSE(general(kAren).actionPose & RedeScreen::kSpeakingMark);
    shot("talk-hint");
    // The box is measured in the older pixel font; the label's own font must fit it with a margin on both sides.
    const float boxWidth = widgets::require(view().getRootNode(), "textBG")->getContentSize().width;
    int lines = 0;
    for (engine::Node* node : view().getRootNode()->getChildren()) {
        auto* line = dynamic_cast<widgets::Text*>(node);
        if (!line || line->getName() != "content") continue;
        ++lines;
        // Coloured runs are children placed relative to their line and may reach past its own
        // text, so the right edge is the farthest of these ends.
        float right = line->getTextSize().width;
        for (engine::Node* piece : line->getChildren())
            if (auto* run = dynamic_cast<widgets::Text*>(piece); run && run->isVisible())
                right = std::max(right, run->getPositionX() + run->getTextSize().width);
        // The limit is half the box because the line's position counts from the middle: a box 400
        // wide allows 185.
        EXPECT_LE(line->getPositionX() + right, boxWidth / 2 - 15) << "a line of width " << right;
    }
    EXPECT_GT(lines, 0) << "the hint shows its text";

    hub.dialogueBox->press();
    // Read with no step in between, since the script goes on to a second info that shows the box
    // again.
    EXPECT_FALSE(hub.dialogueBox->isShow());
}

struct ModernStory : StoryGame {
    ModernStory() : StoryGame("modern") {}
};

TEST_F(ModernStory, FourFacesLightTheSpeaker) {
    RedeScreen& hub = *chess().open<RedeScreen>();
    ASSERT_TRUE(stepUntil([&] { return hub.dialogueBox->isShow(); }, 2000));
    hub.dialogueBox->hide();
    hub.dialogueBox->setInfo("&Corwen|1\nWho goes there?\n&Maeli|4\nA friend, with [C3Aherbs] for the road.", 0,
                             kTalkInStory, true, -1, true);
    hub.dialogueBox->addToParent(ChessApplication::getInstance()->getSceneBySelf(), 0);
    step(30);
    hub.dialogueBox->press();
    step(60);
    EXPECT_EQ(view().getRootNode()->getChildByName("img/Face/10.png")->getColor().r, 166);
    EXPECT_EQ(view().getRootNode()->getChildByName("img/Face/12.png")->getColor().r, 255);
    shot("talk-four-faces");
}

struct OldestStory : StoryGame {
    OldestStory() : StoryGame("oldest") {}
};

struct TalkHost : Screen {
    TalkHost() : Screen(ScreenId{}) {}
    void onMessage(Message* message) override { heard.push_back(message->type); }
    std::vector<int> heard;
};

TEST_F(OldestStory, EveryHandDrawnLayoutPagesByTapsAndReportsItsEnd) {
    constexpr int kTalkId = 77;
    // The two switches pick the layout. The stage also needs the newer format, with seats behind
    // the names, and the longer constructor call below.
    const struct {
        const char* name;
        int plain, stage;
        const char* text;
    } layouts[] = {
        {"classic", 0, 0, "&Reeve Ondry\nI count [C29var2[7] raiders].\n&Aren Holt\nThen we hold."},
        {"plain", 1, 0, "&Reeve Ondry\nI count [C29var2[7] raiders].\n&Aren Holt\nThen we hold."},
        {"stage", 0, 1, "&Reeve Ondry|1\nI count [C29var2[7] raiders].\n&Aren Holt|4\nThen we hold."},
    };
    openStory(std::string(kHall) + "    wait 1000\n");
    step(30);
    // The value lands right behind the colour code: "[C29var2[7] raiders]" becomes "[C2940
    // raiders]".
    history->var(7) = 40;
    for (const auto& [name, plain, stage, text] : layouts) {
        SCOPED_TRACE(name);
        modConst->NEW_RICHLABEL = plain;
        modConst->IS_USING_NEW_TALK = stage;
        TalkHost* host = chess().open<TalkHost>();
        const RichLabel* label =
            host->appendActiveControl(stage ? std::make_unique<RichLabel>(text, kTalkId, kTalkInStory, true, -1, true)
                                            : std::make_unique<RichLabel>(text, kTalkId, kTalkInStory));
        step(120);
        ASSERT_TRUE(label->currentItem());
        EXPECT_EQ(label->currentItem()->lines, Lines{"I count [C2940 raiders]."});
        shot(fmt::format("talk-{}", name));

        tapAt(450, 100);
        step(60);
        ASSERT_TRUE(label->currentItem());
        EXPECT_EQ(label->currentItem()->speakerId, kAren);
        EXPECT_TRUE(host->heard.empty());
        tapAt(450, 100);
        step(2);
        EXPECT_EQ(host->heard, std::vector{kTalkId});
        // The host owns the label, so the label pointer is not to be used from here on. The next
        // layout gets a host with an empty record.
        chess().removeScreen(host, true);
        step(2);
    }
}

TEST_F(OldestStory, HandDrawnBoxHoldsTheScriptUntilItsLastPage) {
    RedeScreen& hub = openStory(std::string(kHall) + kOlderTalk);
    ASSERT_TRUE(stepUntil([&] { return hub.talkLabel != nullptr; }));
    step(200);
    EXPECT_EQ(hub.talkLabel->currentItem()->speakerId, kReeve);
    shot("talk-drawn-first");
    tapAt(450, 100);
    step(60);
    EXPECT_EQ(hub.talkLabel->getTalk().title, "Aren Holt");
    shot("talk-drawn-second");

    // No tap follows, so the info between the talk and the payment of 7 has to close by itself.
    history->setSetting(Setting::ManualPaging, 0);
    const int money = history->GetMoney();
    hub.talkLabel->nextPage();
    EXPECT_TRUE(stepUntil([&] { return history->GetMoney() == money + 7; }));
}

/// Two talks and a choice whose answers pay differently.
constexpr const char* kTalksThenChoice = R"(list "Story"
        background floor=41
        appear aren-holt 57 70
        say aren-holt "A long speech."
        say aren-holt "And another."
        choice face=aren-holt "Herbs." "Coin." "Nothing."
        case 1 {
            purse value=1
        }
        case 2 {
            purse value=77
        }
        info "Done.")";

/// The layout box of classic and the hand-drawn one of oldest.
struct KeyedStory : StoryGame, testing::WithParamInterface<const char*> {
    KeyedStory() : StoryGame(GetParam()) {}
};

TEST_P(KeyedStory, EnterTurnsTheTalksPagesAndANumberKeyChoosesThatAnswer) {
    RedeScreen& hub = openStory(kTalksThenChoice);
    const int money = history->GetMoney();
    // At most 40 presses, so that a talk that hangs fails the test. The box is looked for before
    // each press, which keeps Enter from answering the choice.
    for (int press = 0; press < 40 && !hub.choiceBox; ++press) play("key enter\nwait 20");
    ASSERT_TRUE(hub.choiceBox) << "Enter did not read the talks through";
    play("wait 60\nkey 4\nwait 10");
    EXPECT_TRUE(hub.choiceBox) << "there is no fourth answer";
    play("key 2\nwait 10");
    EXPECT_EQ(history->GetMoney(), money + 77);
}

INSTANTIATE_TEST_SUITE_P(Boxes, KeyedStory, testing::Values("classic", "oldest"));

struct TallOldestStory : StoryGame {
    TallOldestStory() : StoryGame(Setup{.variant = "oldest", .width = 1600, .height = 900}) {}
};

TEST_F(TallOldestStory, TheHandDrawnBoxStandsOnThePictureThatShows) {
    RedeScreen& hub = openStory(std::string(kHall) + kOlderTalk);
    ASSERT_TRUE(stepUntil([&] { return hub.talkLabel != nullptr; }));
    step(200);
    shot("talk-drawn-tall");
    // The screen is taller than the picture, and only the picture's rows of the frame buffer show.
    const int shown = static_cast<int>(ChessApplication::getInstance()->getChessLayer()->getContentSize().height);
    // Without this difference the bounds below would also hold for a box placed by the whole
    // screen.
    EXPECT_GT(ChessViewTool::getInstance()->getScreenHeight(), shown);
    const DRect& box = hub.talkLabel->rect;
    EXPECT_GE(box.y, 0);
    EXPECT_LE(box.y + box.height, shown);

    // A narration stands in the middle of the picture.
    TalkHost* host = chess().open<TalkHost>();
    const RichLabel* narration =
        host->appendActiveControl(std::make_unique<RichLabel>("The company marches at dawn.", 77, kTalkInStory));
    step(30);
    shot("narration-drawn-tall");
    EXPECT_NEAR(narration->rect.y + narration->rect.height / 2, shown / 2, 1);
}

}  // namespace
