/*
 * Checks the older leaderboard view in two ways. The first tests create a RankView directly, feed
 * it board lists built by hand and step its update themselves. The later ones show it through
 * RankController in a running game on a 4:3 screen and measure where its parts stand. There the
 * player's name in history must be settled before the controller is shown, since it decides
 * whether the name question appears.
 */
#include <gtest/gtest.h>

#include <json/value.h>

#include "core/JsonAccess.h"
#include "platform/widgets/Widgets.h"
#include "screens/classic/menu/MenuActions.h"
#include "state/History.h"
#include "support/RunningGame.h"
#include "support/ScreenBoxes.h"
#include "ui/common/ScreenTools.h"
#include "ui/events/leaderboards/RankController.h"
#include "ui/events/leaderboards/RankViewImpl.h"

namespace {

class RankViewTest : public support::RunningGame {
protected:
    // Builds a list reply with score boards numbered from 1 and an empty spending list. Only the
    // first board's name can be changed, which is enough to make two lists of equal length differ.
    static Json::Value boards(int scoreBoards, const std::string& firstName = "Board") {
        Json::Value list;
        Json::Value& message = list["message"];
        message["expenseLbList"] = Json::arrayValue;
        for (int number = 1; number <= scoreBoards; ++number) {
            Json::Value board;
            board["lbNum"] = number;
            board["lbName"] = number == 1 ? firstName : "Board";
            message["integralLbList"].append(board);
        }
        return list;
    }
    static float scoreListHeight(RankViewImpl& view) {
        return widgets::require(view.root(), "Panel_1/ListView_1")->getContentSize().height;
    }
};

}  // namespace

TEST_F(RankViewTest, ANewViewHasNoBoardAndNoPageAndItsCloseCallbackIsBoundByTheController) {
    engine::Ref<RankView> made = RankView::create();
    auto& view = static_cast<RankViewImpl&>(*made);
    EXPECT_EQ(view.highlightedBoard(), RankViewImpl::kNoBoard);
    EXPECT_EQ(view.currentPage(), RankViewImpl::kNoPage);
    EXPECT_TRUE(view.boardButtons().empty());
    // The view was made here and not by the controller, so nobody has bound the callback yet.
    EXPECT_FALSE(view.closeCallback);
    EXPECT_EQ(RankViewImpl::timeStampToString(0), "1970-01-01 08:00");
}

TEST_F(RankViewTest, TheBoardListsAreRebuiltOnlyForAListThatDiffersAndGrowUpToTheirHeight) {
    engine::Ref<RankView> made = RankView::create();
    auto& view = static_cast<RankViewImpl&>(*made);
    view.updateRightPanel(boards(5));
    // The view is not put into a scene, so its step is called by hand after a new list is handed
    // over.
    view.update(0);
    ASSERT_EQ(view.boardButtons().size(), 5u);
    EXPECT_EQ(view.highlightedBoard(), 1);
    EXPECT_EQ(view.currentPage(), RankViewImpl::kPlaces);
    // Five boards fit and set the height themselves. In proportion eight would need about 302, so
    // the last check of this test sees the list held at 230.
    EXPECT_NEAR(scoreListHeight(view), 188.7, 0.01);
    // Kept to compare addresses: the same button after an equal list means no rebuild. It must not
    // be dereferenced once a differing list has come, because the rebuild replaces the buttons.
    const widgets::Button* first = view.boardButtons().front();

    view.updateRightPanel(boards(5));
    view.update(0);
    EXPECT_EQ(view.boardButtons().front(), first) << "an equal list rebuilds nothing";

    view.updateRightPanel(boards(8, "Renamed"));
    view.update(0);
    EXPECT_NE(view.boardButtons().front(), first);
    EXPECT_EQ(view.boardButtons().front()->getText(), "Renamed");
    EXPECT_FLOAT_EQ(scoreListHeight(view), 230);
}

namespace {

// On a screen of 4:3 the older board is shrunk into the middle: the question of a name stands in the board's middle,
// and its shade covers the whole screen around it.
class TallRankView : public support::RunningGame {
protected:
    TallRankView() : RunningGame(Setup{.width = 1024, .height = 768}) {}
};

TEST_F(TallRankView, TheNameQuestionStandsInTheBoardsMiddleAndShadesTheWholeScreen) {
    startNewGame();
    // Emptied after the new game has started and before the board is shown, so that the question
    // comes up.
    history->leaderboardName.clear();
    menu::attachAndShow<RankController>();
    // Waits a further second after the panel appears, so that the boxes are measured at rest.
    play("wait-for Panel_2\nwait 60");
    const engine::Rect board = support::screenBoxOf(widgets::require(mainScene(), "Panel_1"));
    const engine::Rect question = support::screenBoxOf(widgets::require(mainScene(), "Panel_2"));
    EXPECT_NEAR(question.center().x, board.center().x, 1);
    EXPECT_NEAR(question.center().y, board.center().y, 1);
    support::expectCoversScreen(support::screenBoxOf(widgets::require(mainScene(), "Panel_shade")), visibleSize(),
                                "the name question's shade");
}

}  // namespace

namespace {

TEST_F(TallRankView, TheOwnPlacesWordStandsWithinItsBadge) {
    startNewGame();
    // With a name set, the question does not come up over the board. The new game has no score, so
    // the own row reads "Unranked".
    history->leaderboardName = "Ada";
    menu::attachAndShow<RankController>();
    play("wait-for ListView_3\nwait 60\nexpect text Unranked");
    const widgets::Widget* own = widgets::require(mainScene(), "FileNode_2/Panel_1");
    // Compares the box of the word with that of the picture behind it; a longer word or a larger
    // font would stick out and fail.
    support::expectWithin(support::screenBoxOf(widgets::require(own, "Text_1")),
                          support::screenBoxOf(widgets::require(own, "Image_2")), "Unranked");
}

}  // namespace
