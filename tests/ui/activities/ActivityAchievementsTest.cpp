#include <gmock/gmock.h>

#include <nlohmann/json.hpp>

#include "app/Localization.h"
#include "data/ChessData.h"
#include "net/FormPost.h"
#include "net/HttpManager.h"
#include "platform/engine/Director.h"
#include "platform/widgets/Widgets.h"
#include "state/History.h"
#include "support/OnlineWorld.h"
#include "support/RowsForTests.h"
#include "ui/account/achievements/AchievementLists.h"
#include "ui/activities/ActivityTabs.h"
#include "ui/activities/ActivityViewImplement.h"
#include "ui/activities/screen/ActivityControllerImplement.h"
#include "ui/common/GlobalPrompt.h"

using testing::ElementsAre;

namespace {

using View = ActivityViewImplement;
using activity_tabs::controller;
using activity_tabs::view;

constexpr int64_t kReachedAt = 1748000000000;

/// The activity screen's achievement page. The player has reached Proving Grounds and Stormstring, the third and the
/// sixth of the seven; the service adds the three players of its sample.
class ActivityAchievements : public support::OnlineWorld {
protected:
    ActivityAchievements() {
        history->InitHistory();
        service.withStore([](service::Store& store) {
            service::RowsForTests(store).accounts()[kToken]["achievements"] = {{"3", kReachedAt}, {"6", kReachedAt}};
        });
        activity_tabs::open(View::TabKind::Achievement, [this] { settle(); });
        settle();
    }
    static std::string text(engine::Node* parent, const char* name) {
        return widgets::require<widgets::Text>(parent, name)->getString();
    }
    /// The definitions' places in the rows of a list, row by row.
    static std::vector<std::vector<int>> cells(widgets::ListView* list) {
        std::vector<std::vector<int>> rows;
        for (widgets::Widget* row : list->getItems()) {
            rows.emplace_back();
            for (engine::Node* cell : row->getChildren()) rows.back().push_back(cell->getTag());
        }
        return rows;
    }
    static std::vector<bool> shown() {
        return {view().personalAchievementNode->isVisible(), view().globalAchievementNode->isVisible(),
                view().globalRankNode->isVisible()};
    }
};

TEST_F(ActivityAchievements, ThePagesFillFromTheServiceAndSwitchByTheirButtons) {
    ASSERT_TRUE(view().achievementNode->isVisible());
    EXPECT_THAT(shown(), ElementsAre(true, false, false));
    EXPECT_EQ(text(view().personalAchievementNode, "text_jin_du"), "2/7");
    EXPECT_THAT(cells(view().personalAchievementListView), ElementsAre(ElementsAre(2, 5, 0, 1, 3), ElementsAre(4, 6)))
        << "those reached first, and the others after them in the same rows";

    view().globalAchievementTabButton->click();
    EXPECT_THAT(shown(), ElementsAre(false, true, false));
    // One account and the three players of the sample.
    const auto share = [](int index) {
        return text(view().globalAchievementListView->getItem(index / 5)->getChildAt(index % 5), "ren_shu");
    };
    EXPECT_EQ(share(0), "Reached by 75%");
    EXPECT_EQ(share(2), "Reached by 50%");
    EXPECT_EQ(share(3), "Reached by 0%");

    view().globalRankTabButton->click();
    EXPECT_THAT(shown(), ElementsAre(false, false, true));
    ASSERT_EQ(view().globalRankListView->numChildren(), 2) << "four players, two to a row";
    widgets::Widget* first = view().globalRankListView->getItem(0);
    EXPECT_EQ(text(first->getChildAt(0), "Text_WanJia_name"), "Ashen Wren");
    EXPECT_EQ(text(first->getChildAt(0), "Text_ChengJiuFenShu"), "40");
    // The player's 20 points are third, before the Old Ferryman's 10.
    auto* own = widgets::require<widgets::Widget>(view().globalRankNode, "Panel_2");
    EXPECT_EQ(text(own, "Text_PaiHang"), "3");
    EXPECT_EQ(text(own, "Text_ChengJiuFenShu"), "20");

    view().personalAchievementTabButton->click();
    EXPECT_THAT(shown(), ElementsAre(true, false, false));
}

TEST_F(ActivityAchievements, TheOwnRowOfTheLastPlayerHasNoPlaceAndEveryRowIsShown) {
    view().achievements().model.ranking = nlohmann::json::parse(R"([
        {"gamePlayerID": 1, "gamePlayerName": "A", "totalScore": 30, "grade": 3, "createDate": 0, "headURL": ""},
        {"gamePlayerID": 2, "gamePlayerName": "B", "totalScore": 20, "grade": 2, "createDate": 0, "headURL": "", "my": null},
        {"gamePlayerID": 3, "gamePlayerName": "C", "totalScore": 10, "grade": 1, "createDate": 0, "headURL": "", "my": true}
    ])");
    view().updateGlobalRankNode();
    auto* own = widgets::require<widgets::Widget>(view().globalRankNode, "Panel_2");
    EXPECT_EQ(text(own, "Text_PaiHang"), "---");
    EXPECT_EQ(text(own, "Text_WanJia_name"), "C");
    ASSERT_EQ(view().globalRankListView->numChildren(), 2);
    EXPECT_EQ(text(view().globalRankListView->getItem(1)->getChildAt(0), "Text_PaiHang"), "3");
}

}  // namespace

/// The page opened without a network: by a player logged in before the service went down, whose lists go and find no
/// peer, and by one whose login never reached the service, whose lists cannot go. Each is told once that the network is
/// needed, rather than shown empty lists without a word.
class OfflineAchievements : public support::OnlineWorld, public testing::WithParamInterface<bool> {
protected:
    OfflineAchievements() { history->InitHistory(); }
};

TEST_P(OfflineAchievements, ThePageSaysOnceThatTheNetworkIsNeeded) {
    service.stop();
    if (GetParam()) {
        // The login that the network kept from the service leaves no token.
        HttpManager::getInstance()->postJsonNew(online::apiAddress("/login"), nlohmann::json::object(), {});
        settle();
        qvData->playerToken.clear();
    }
    ASSERT_TRUE(activity_tabs::open(View::TabKind::Achievement, [this] { settle(); }));
    settle();
    ASSERT_TRUE(view().achievementNode->isVisible());
    // The screen's other tabs may have said it as it opened: the page's own lists, asked again, say it too.
    GlobalPrompt::withdrawAll();
    view().personClickCallback();
    view().globalClickCallback();
    view().rankClickCallback();
    settle();
    EXPECT_EQ(activity_tabs::labelsShowing(LL("net_unreachable")), 1);
    EXPECT_EQ(view().personalAchievementListView->getItems().size(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Logins, OfflineAchievements, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
    return info.param ? "LoginKeptFromTheService" : "LoggedInBefore";
});
