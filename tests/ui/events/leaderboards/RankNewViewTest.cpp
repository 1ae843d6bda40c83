/*
 * Opens the newer leaderboard screen on the service's sample boards and compares what its parts
 * show with the expected texts. The fixture prepares the local history and closes the screen
 * again, as the screen is a single shared instance. Tests put scores into the service first, then
 * open the screen, tap tabs and let the replies settle before reading. The pure text helpers are
 * checked without a screen.
 */
#include <gmock/gmock.h>

#include "app/Localization.h"
#include "platform/ui/Ui.h"
#include "platform/widgets/TextField.h"
#include "state/History.h"
#include "support/OnlineWorld.h"
#include "support/RowsForTests.h"
#include "ui/events/leaderboards/RankNewViewImpl.h"

namespace {

using Screen = RankNewViewImpl;
// The sample's boards: 2 recharge, 3 spending, 1 the score board of the Proving Grounds and 4 the world boss's.
constexpr int kTrials = 1, kPatrons = 2, kSpending = 3;

class RankNewViewTest : public support::OnlineWorld {
protected:
    // A name is set beforehand because an empty one brings up the question for a name; the test
    // that wants the question clears it again before open().
    RankNewViewTest() {
        history->InitHistory();
        history->leaderboardName = "Warden";
    }
    // Closes a screen that a test left open, so that the next test starts from a new one. The slot
    // is empty when the test has closed its screen itself.
    ~RankNewViewTest() override {
        if (RankNewView* screen = singleNodeSlot<RankNewView>()) screen->close();
    }
    // init() starts the requests and settle() lets their replies arrive, so the boards are drawn
    // when this returns. The reference is to the shared instance and must not be used after
    // close().
    Screen& open() {
        RankNewView::getInstance()->init();
        settle();
        return static_cast<Screen&>(*RankNewView::getInstance());
    }
    static ui::Object& part(Screen& screen, std::string_view name) { return *ui::require(screen.view(), name); }
    static std::string text(Screen& screen, std::string_view name) { return part(screen, name).getText(); }
    void tap(Screen& screen, std::string_view name) {
        part(screen, name).click();
        settle();
    }
    // Reads one named field from the rows of a list, top to bottom, so the result also shows the
    // order of the rows.
    static std::vector<std::string> column(Screen& screen, std::string_view list, const char* field) {
        std::vector<std::string> texts;
        auto& items = *ui::require<ui::List>(screen.view(), list);
        for (int at = 0; at < items.getNumItems(); ++at)
            texts.push_back(ui::require(items.getItem(at), field)->getText());
        return texts;
    }
    // Writes the score straight into the account's stored data instead of sending it, which lets
    // the time be 0. The name goes in as well, since the board's row shows it. Tests call this
    // before open(), so that the boards they read already hold the score.
    void upload(int lbNum, int score) {
        service.withStore([&](service::Store& store) {
            service::RowsForTests(store).accounts()[kToken]["boardScores"][std::to_string(lbNum)] = {{"best", score},
                                                                                                     {"at", 0}};
            service::RowsForTests(store).accounts()[kToken]["rankingName"] = "Warden";
        });
    }
};

}  // namespace

TEST(RankNewViewTexts, TimesBandsAndThresholds) {
    // Times are shown at UTC+8, so second 0 reads 08:00. 1748865600 is noon UTC on 2 June 2025 and
    // reads 20:00.
    EXPECT_EQ(Screen::timeStampToString(0), "1970-01-01 08:00");
    EXPECT_EQ(Screen::timeStampToString(1'748'865'600), "2025-06-02 20:00");
    // A band whose two ends are equal shows one number, not "3-3".
    EXPECT_EQ(Screen::bandTitle(3, 3), LL("di") + "3" + LL("ming"));
    EXPECT_EQ(Screen::bandTitle(4, 10), LL("di") + "4-10" + LL("ming"));
    // Types 2 and 3 have words of their own, type 1 uses the board's name for its points, here
    // "Points", and a type outside these falls back to the general word. The flag chooses between
    // ">=" for a lower bound and "<" for an upper one.
    const std::tuple<int, bool, std::string> thresholds[] = {{2, true, LL("累计充值") + ">=1000"},
                                                             {2, false, LL("累计充值") + "<1000"},
                                                             {3, true, LL("消费元宝") + ">=1000"},
                                                             {1, true, "Points>=1000"},
                                                             {7, true, LL("积分") + ">=1000"}};
    for (const auto& [type, lower, title] : thresholds)
        EXPECT_EQ(Screen::thresholdTitle(type, "Points", lower, 1000), title) << type;
}

TEST_F(RankNewViewTest, OpensOnTheFirstKindWithBoardsAndDrawsItsFirstBoard) {
    Screen& screen = open();
    EXPECT_EQ(screen.currentKind(), Screen::kRecharge);
    EXPECT_EQ(screen.currentBoard(), kPatrons);
    EXPECT_THAT(column(screen, "n4", "n6"), testing::ElementsAre("Patrons of the Keep"));
    EXPECT_EQ(text(screen, "n7/n3"), "Ashen Hawk");
    EXPECT_EQ(text(screen, "n7/n4"), "68");
    // n7, n8 and n9 are the first, second and third places of the podium. This board has nobody in
    // third place, so placeholder words stand there.
    EXPECT_EQ(text(screen, "n9/n3"), LL("xuweiyidai"));
    EXPECT_EQ(text(screen, "n9/n4"), LL("zanwu"));
    EXPECT_FALSE(part(screen, "n7/n5").isVisible()) << "no times on a recharge board";
    // Passes when the own row is hidden, or when it shows and carries the word for a player
    // without a place.
    EXPECT_FALSE(part(screen, "n34").isVisible() && text(screen, "n34/n2") != LL("weishangbang"));
    for (const char* tab : {"btn_chongzhi", "btn_xiaohao", "btn_guanka"}) EXPECT_TRUE(part(screen, tab).isVisible());
}

TEST_F(RankNewViewTest, AScoreBoardShowsThePodiumTheRestAndTheOwnPlace) {
    upload(kTrials, 600);
    Screen& screen = open();
    tap(screen, "btn_guanka");
    EXPECT_EQ(screen.currentBoard(), kTrials);
    EXPECT_EQ(text(screen, "n8/n3"), "Tarn Warden");
    EXPECT_EQ(text(screen, "n7/n5"), "2025-03-20 21:14");
    // The list starts at 4 because the podium already holds the first three. With 600 points the
    // player is third, so the own name stands on the podium and again in the own row, n36.
    EXPECT_THAT(column(screen, "n35", "n5"), testing::ElementsAre("4", "5", "6"));
    EXPECT_THAT(column(screen, "n35", "n7"), testing::ElementsAre("Greywood Fox", "Cinder Monk", "Quiet Reed"));
    EXPECT_EQ(text(screen, "n9/n3"), "Warden");
    EXPECT_EQ(text(screen, "n36/n2"), "3");
    EXPECT_EQ(text(screen, "n36/n6"), "600");
    EXPECT_EQ(text(screen, "n36/n7"), "---") << "the test put no time on it";
    EXPECT_THAT(text(screen, "n45/n1"), testing::HasSubstr("2025-01-01 00:00"));
}

TEST_F(RankNewViewTest, TheRewardTabsListBandsAndThresholds) {
    Screen& screen = open();
    tap(screen, "btn_guanka");
    // The sub-tab constants double as child positions in the list n3, so reordering either would
    // tap another tab.
    ui::require<ui::List>(screen.view(), "n3")->getChildAt(Screen::kRankRewards)->click();
    settle();
    // The reward bands 1, 2-3 and 4-10 show both forms of title: one number for a single place, a
    // range for the others.
    EXPECT_THAT(column(screen, "jiangliwupin", "n5"),
                testing::ElementsAre(LL("di") + "1" + LL("ming"), LL("di") + "2-3" + LL("ming"),
                                     LL("di") + "4-10" + LL("ming")));
    ui::require<ui::List>(screen.view(), "n3")->getChildAt(Screen::kReachRewards)->click();
    settle();
    EXPECT_THAT(column(screen, "jiangliwupin", "n5"), testing::ElementsAre("Trial points>=100", "Trial points>=500"));

    // Another board of another kind, then back: the kind's tab always starts on its places.
    tap(screen, "btn_xiaohao");
    EXPECT_EQ(screen.currentSubTab(), Screen::kPlaces);
    EXPECT_EQ(screen.currentBoard(), kSpending);
}

TEST_F(RankNewViewTest, ANamelessPlayerIsAskedForANameThatIsKept) {
    upload(kTrials, 600);
    // upload() has given the account a name on the service, but the local one is what decides
    // whether to ask, so emptying it is enough.
    history->leaderboardName.clear();
    Screen& screen = open();
    tap(screen, "btn_guanka");
    widgets::Widget* panel = widgets::require(screen.view(), "Panel_2");
    ASSERT_TRUE(panel->isVisible());
    widgets::EditBox* field = screen.nicknameField();
    // ASSERT rather than EXPECT, since the field is dereferenced right below.
    ASSERT_NE(field, nullptr);
    field->setString("Eighteen");
    widgets::require(panel, "Button_1")->click();
    settle();
    EXPECT_TRUE(history->leaderboardName.empty()) << "the service refused a name of eight characters";
    // The refusal leaves the panel and its field in use, so the second try goes through the same
    // objects.
    field->setString("Lantern");
    widgets::require(panel, "Button_1")->click();
    settle();
    EXPECT_EQ(history->leaderboardName, "Lantern");
    EXPECT_EQ(text(screen, "n36/n4"), "Lantern") << "the own row of the board on show takes the name";
    screen.close();
    // find() is used because the panel is expected to be missing.
    EXPECT_EQ(widgets::find(open().view(), "Panel_2"), nullptr) << "named players are not asked again";
}
