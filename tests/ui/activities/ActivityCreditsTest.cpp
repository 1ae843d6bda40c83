/*
 * Drives the credit exchange of a timed fair from both ends: taps on the activity screen on one
 * side, the service's stored account on the other. The fixture seeds the account, has the game
 * fetch the fairs and the credits, and shows the screen. The tests then open a tab or popup, tap,
 * let the requests run out, and compare what the service holds with what the game counts and
 * draws. Clock changes, a lost answer and a stopped service stand for the cases in which an
 * exchange does not simply succeed.
 */
#include <gmock/gmock.h>

#include <json/value.h>

#include "app/Localization.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/OnlineReplies.h"
#include "net/FormPost.h"
#include "net/store/HttpCacheManager.h"
#include "platform/engine/Director.h"
#include "platform/engine/system/Clock.h"
#include "platform/widgets/Widgets.h"
#include "state/History.h"
#include "support/OnlineWorld.h"
#include "support/RowsForTests.h"
#include "support/StandInAnswers.h"
#include "ui/activities/ActivityTabs.h"
#include "ui/activities/ActivityViewImplement.h"
#include "ui/activities/screen/ActivityControllerImplement.h"
#include "ui/common/ComformScreenController.h"
#include "ui/common/GlobalPrompt.h"
#include "ui/items/AccessoryController.h"
#include "ui/shop/ShoppingMall.h"
#include "ui/shop/mall/ShoppingMallImpl.h"
#include "ui/shop/mall_view/ShoppingMallView.h"
#include "ui/shop/mall_view/ShoppingMallViewImp.h"

namespace {

using View = ActivityViewImplement;

// The ids of two credits. The service's account holds the same ids as string keys, so a lookup
// there uses "100001" where the game takes the number.
constexpr int kLanternToken = 100001, kEmberSeal = 100002;
// The herbs' row in the player's history and the number that one exchange adds to it: two
// exchanges add 2 * 5 = 10.
constexpr int kHerbRow = 20, kHerbsInOne = 5;
// The rows of the Lantern Fair, as the sample lists them.
constexpr int kHerbs = 0, kWaterAndSalve = 1, kSealHolders = 2, kEverything = 3, kFarOff = 5;
/// The Lantern Fair's first and last seconds.
constexpr int64_t kFairBegin = 1'748'188'800, kFairEnd = 1'750'600'800;

/// The activity screen of the classic variant, with the credits that the service keeps for the player.
class ActivityCredits : public support::OnlineWorld {
protected:
    // The order matters: the account is filled before the game asks for it, so that the answers
    // already hold the credits, and the answers are let in before the screen is shown. Ten tokens
    // at 2 an exchange pay for the herbs five times.
    ActivityCredits() {
        history->InitHistory();
        service.withStore([](service::Store& store) {
            service::RowsForTests(store).accounts()[kToken]["specialGoods"] = {{"100001", 10}, {"100002", 1}};
        });
        // As the start-up asks for them.
        qvData->getCreditsExchangeListAndExchangeConditionList();
        qvData->getPlayerCreditsItemList();
        settle();
        controller().addParent(engine::Director::getInstance()->getRunningScene());
        controller().show(true);
        settle();
    }

    // The cast reaches the implementation behind the interface's single instance, which the
    // constructor puts under the running scene before showing it.
    static ActivityControllerImplement& controller() {
        return static_cast<ActivityControllerImplement&>(*ActivityController::getInstance());
    }
    static View& view() { return static_cast<View&>(*controller().getView()); }
    // A copy of what the service holds at the moment of the call, independent of what the game
    // believes. Call it again after each exchange, since an earlier copy does not follow the
    // store.
    service::Json account() {
        service::Json copy;
        service.withStore([&](service::Store& store) { copy = service::RowsForTests(store).accounts()[kToken]; });
        return copy;
    }

    /// The first tab of that kind.
    static void tapTab(View::TabKind kind) {
        // Stops at the first match, so further tabs of the same kind are not touched. The FAIL
        // after the loop marks the test as failed but returns only from this helper; the calling
        // test goes on.
        for (widgets::Widget* tab : view().tabListView->getItems()) {
            auto* button = widgets::require<widgets::Button>(tab, "tab_button");
            if (button->getTag() == static_cast<int>(kind)) return button->click();
        }
        FAIL() << "no tab of kind " << static_cast<int>(kind);
    }
    // Looked up anew at each call, because an exchange draws the tab again and a row kept from
    // before need not be the one now shown.
    static widgets::Widget* row(int index) { return view().creditsListView->getItem(index); }
    static widgets::Button* exchangeButton(int index) { return row(index)->getChild<widgets::Button>("Button_13"); }
    static std::string text(engine::Node* parent, const char* name) {
        return widgets::require<widgets::Text>(parent, name)->getString();
    }
    static void tap(engine::Node* parent, const char* name) {
        widgets::require<widgets::Widget>(parent, name)->click();
    }
    // Settles several times over, because an exchange can set off further work once its answer is
    // in, such as reading the counts again and redrawing. Checks on the outcome belong after this
    // call.
    void finish() {
        for (int i = 0; i < 4; ++i) settle();
    }
};

TEST_F(ActivityCredits, TheTabListsTheExchangesWithTheCreditsHeldAndTheirLooks) {
    tapTab(View::TabKind::Credits);
    ASSERT_TRUE(view().creditsNode->isVisible());
    EXPECT_EQ(text(view().creditsNode, "Text_JieShao"),
              "Trade the Lantern Tokens of the Proving Grounds for supplies while the fair lasts.");
    ASSERT_EQ(view().creditsListView->numChildren(), 6);

    // The small list inside a row: the costs come first, then the arrow, then the goods. With a
    // single cost, item 0 is therefore the cost and item 2 the first goods.
    const auto preview = [](int index) { return widgets::require<widgets::ListView>(row(index), "ListView_1"); };
    EXPECT_EQ(preview(kHerbs)->numChildren(), 3) << "a cost, the arrow and a goods";
    // Held against needed: the 10 tokens of the fixture and the 2 that one exchange costs.
    EXPECT_EQ(text(preview(kHerbs)->getItem(0), "Text_1"), "10/2");
    EXPECT_EQ(text(preview(kHerbs)->getItem(2), "Text_1"), "x5") << "the herbs that one exchange brings";
    EXPECT_FALSE(row(kHerbs)->getChild<widgets::Widget>("Button_2")->isVisible());
    EXPECT_EQ(preview(kEverything)->numChildren(), 8) << "two costs, the arrow and five of the six goods";
    // The button appears only where the preview has to leave goods out, here the sixth; the row of
    // herbs fits whole and hides it.
    EXPECT_TRUE(row(kEverything)->getChild<widgets::Widget>("Button_2")->isVisible());
    EXPECT_EQ(text(row(kHerbs), "Text_19"), "Exchanges left: 5");

    EXPECT_EQ(exchangeButton(kHerbs)->getPicture().name(), "btn_ty_PList/btn_duihuan.png");
    EXPECT_TRUE(exchangeButton(kHerbs)->isTouchEnabled());
    // No Seal of Rank was bought: the button shows the conditions, and its touch tells them.
    EXPECT_EQ(exchangeButton(kSealHolders)->getPicture().name(), "btn_ty_PList/tab_cktj.png");
    // An unmet condition leaves the button touchable, and the tap opens a prompt instead of the
    // exchange popup. Too few credits, as in the far-off row below, switch the touch off
    // altogether.
    exchangeButton(kSealHolders)->click();
    EXPECT_FALSE(view().creditsExchangeNode->isVisible());
    EXPECT_TRUE(ComformScreenController::getInstance()->isVisible());
    // Twelve ten thousands are far more than ten.
    EXPECT_EQ(exchangeButton(kFarOff)->getPicture().name(), "btn_ty_PList/btn_djbz_h.png");
    EXPECT_FALSE(exchangeButton(kFarOff)->isTouchEnabled());
    EXPECT_EQ(text(preview(kFarOff)->getItem(0), "Text_1"), "10/120k");
}

TEST_F(ActivityCredits, AnExchangeTakesTheCreditsAndGrantsItsGoodsOnceAndARefusalNothing) {
    tapTab(View::TabKind::Credits);
    exchangeButton(kHerbs)->click();
    widgets::Widget* popup = view().creditsExchangeNode;
    ASSERT_TRUE(popup->isVisible());
    EXPECT_EQ(text(popup, "Text_times"), "1");
    // One is the least that can be chosen, so the minus has no effect here. The three taps that
    // follow then go 2, 3 and back to 2.
    tap(popup, "Button_jian");
    EXPECT_EQ(text(popup, "Text_times"), "1");
    tap(popup, "Button_jia");
    tap(popup, "Button_jia");
    tap(popup, "Button_jian");
    EXPECT_EQ(text(popup, "Text_times"), "2");

    // Taken before the exchange, so that the checks measure the gain and do not depend on what the
    // history starts with.
    const int herbs = history->getConsumeGoodNum(kHerbRow);
    tap(popup, "Button_qd");
    finish();
    EXPECT_FALSE(popup->isVisible());
    // Two exchanges at 2 tokens each: 10 - 4 = 6. The service's figure is checked first, then the
    // game's own, which must agree with it.
    EXPECT_EQ(account()["specialGoods"]["100001"], 6);
    EXPECT_EQ(View::numOfCreditsItem(kLanternToken), 6);
    EXPECT_EQ(history->getConsumeGoodNum(kHerbRow), herbs + 2 * kHerbsInOne);
    EXPECT_EQ(text(row(kHerbs), "Text_19"), "Exchanges left: 3") << "the tab is drawn again";

    // Four more are more than are left: the service refuses, and nothing is taken or given.
    exchangeButton(kHerbs)->click();
    // The count begins at 1 again, so three taps make it 4, against the 3 exchanges left.
    for (int i = 0; i < 3; ++i) tap(popup, "Button_jia");
    tap(popup, "Button_qd");
    finish();
    EXPECT_TRUE(popup->isVisible()) << "a refusal leaves the popup open";
    EXPECT_EQ(account()["specialGoods"]["100001"], 6);
    EXPECT_EQ(history->getConsumeGoodNum(kHerbRow), herbs + 2 * kHerbsInOne);
}

// An exchange that the service made and whose answer was lost leaves its popup open with the figures that the
// service's counts, read again, now show, and the tab's row with them.
TEST_F(ActivityCredits, APopupLeftOpenByAnExchangeAnsweredUnheardShowsTheServicesCounts) {
    tapTab(View::TabKind::Credits);
    exchangeButton(kHerbs)->click();
    widgets::Widget* popup = view().creditsExchangeNode;
    tap(popup, "Button_jia");
    // Set only once the popup is open, so that just the exchange request loses its answer and the
    // earlier reads are unaffected.
    support::answerWith(service, "/siexchange/exchange", support::Answer::Lost);
    tap(popup, "Button_qd");
    finish();
    support::answerNormally(service, "/siexchange/exchange");
    ASSERT_EQ(account()["specialGoods"]["100001"], 6) << "the service made the exchange";
    ASSERT_TRUE(popup->isVisible());
    auto* costs = widgets::require<widgets::PageView>(popup, "PageView_1");
    // Guards the access to the first page further down; an empty page view ends the test here.
    ASSERT_GT(costs->numChildren(), 0);
    EXPECT_EQ(costs->numChildren(), 1) << "its goods drawn anew";
    EXPECT_EQ(text(costs->getItem(0)->getChildAt(0), "Text_1"), "6/2") << "the credits held";
    EXPECT_EQ(text(row(kHerbs), "Text_19"), "Exchanges left: 3") << "the tab is drawn again";
}

TEST_F(ActivityCredits, AfterTheFairTheServiceRefusesAnExchangeAndTakesNothing) {
    tapTab(View::TabKind::Credits);
    exchangeButton(kHerbs)->click();
    widgets::Widget* popup = view().creditsExchangeNode;
    const int herbs = history->getConsumeGoodNum(kHerbRow);
    // The clock moves while the popup is already open, so the tap sends an exchange that was
    // offered in time but arrives one second after the end.
    engine::Clock::drive(kFairEnd + 1);
    tap(popup, "Button_qd");
    finish();
    EXPECT_TRUE(popup->isVisible()) << "a refusal leaves the popup open";
    EXPECT_EQ(account()["specialGoods"]["100001"], 10);
    EXPECT_EQ(history->getConsumeGoodNum(kHerbRow), herbs);
}

TEST_F(ActivityCredits, TheFairsAreOfferedUntilTheirEndAndNoLongerAfterIt) {
    EXPECT_EQ(qvData->replies->creditsExchangeLists.size(), 2u);
    // The last second still counts as part of the fair: both lists are there at the end and
    // neither is one second later.
    for (const int64_t now : {kFairEnd, kFairEnd + 1}) {
        engine::Clock::drive(now);
        // Without this the list could be answered from the replies kept earlier, and the new time
        // would not show.
        HttpCacheManager::getInstance()->clear();
        qvData->getCreditsExchangeListAndExchangeConditionList();
        finish();
        EXPECT_EQ(qvData->replies->creditsExchangeLists.size(), now == kFairEnd ? 2u : 0u) << now;
    }
}

TEST_F(ActivityCredits, BeforeTheFairNeitherTheGameNorTheServiceExchanges) {
    tapTab(View::TabKind::Credits);
    exchangeButton(kHerbs)->click();
    widgets::Widget* popup = view().creditsExchangeNode;
    const int herbs = history->getConsumeGoodNum(kHerbRow);
    // Set back after the popup was opened within the fair, so the tap meets the screen's own check
    // of the time.
    engine::Clock::drive(kFairBegin - 1);
    tap(popup, "Button_qd");
    finish();
    EXPECT_TRUE(popup->isVisible()) << "a refusal leaves the popup open";
    EXPECT_TRUE(service.received("/siexchange/exchange").empty()) << "the screen shows when the fair begins";

    // Asked all the same, the service refuses and takes nothing.
    int code = 0;
    // Posts the exchange directly, past the screen's check, to reach the service's own. The code
    // starts at 0, so the -1 checked below can come only from the reply; the callback writes to a
    // local, which the wait below keeps in scope.
    FormPost(Endpoint::CreditsExchange, "Post_Exchange_Gift")
        .addPlayer()
        .add("acID", 1)
        .add("conditionID", js::getInt(js::at(qvData->replies->creditsExchangeLists[1], kHerbs), "conditionID"))
        .add("times", 1)
        .signKq()
        .send([&code](const FormReply& reply) { code = reply.code(); });
    finish();
    EXPECT_EQ(code, -1);
    EXPECT_EQ(account()["specialGoods"]["100001"], 10);
    EXPECT_EQ(history->getConsumeGoodNum(kHerbRow), herbs);

    // The same popup, still open, now succeeds with a count of 1: 10 - 2 = 8 tokens.
    engine::Clock::drive(kFairBegin);
    tap(popup, "Button_qd");
    finish();
    EXPECT_FALSE(popup->isVisible()) << "from its first second on";
    EXPECT_EQ(account()["specialGoods"]["100001"], 8);
}

// Without a network an exchange finds no peer, which the game cannot tell from one whose answer was lost after the
// service made it. The activity tab, the mall and the mall view each tell the player once, by the rule of purchases,
// that it may have gone through, rather than nothing, and take and give nothing.
TEST_F(ActivityCredits, AnExchangeThatFindsNoPeerIsToldAsOneThatMayHaveGoneThrough) {
    tapTab(View::TabKind::Credits);
    // A copy taken while the service still runs; the lambdas below refer to it, so it has to
    // outlive the loop.
    const Json::Value herbs = js::at(qvData->replies->creditsExchangeLists[1], kHerbs);
    service.stop();
    // Creates the mall, so that there is a current one to cast below.
    ShoppingMall::getInstance();
    ShoppingMallViewImp* mallView = ShoppingMallView::getInstance();
    finish();
    auto* mall = dynamic_cast<ShoppingMallImpl*>(ShoppingMall::current());
    ASSERT_NE(mall, nullptr);
    const std::pair<const char*, std::function<void()>> screens[] = {
        {"activity tab",
         [] {
             exchangeButton(kHerbs)->click();
             tap(view().creditsExchangeNode, "Button_qd");
         }},
        {"mall",
         [mall, &herbs] {
             // This call has no argument for the activity, so the fair is chosen through the
             // static member beforehand.
             ShoppingMallImpl::selectedActivityId = 1;
             mall->sendCreditsExchangeRequest(herbs, 1);
         }},
        {"mall view", [mallView, &herbs] { mallView->sendCreditsExchangeRequest(herbs, 1, 1, 0); }},
    };
    const int held = history->getConsumeGoodNum(kHerbRow);
    for (const auto& [name, exchange] : screens) {
        // Clears the prompts of the screen before, so that a count of 1 means this screen told the
        // player exactly once.
        GlobalPrompt::withdrawAll();
        exchange();
        finish();
        EXPECT_EQ(activity_tabs::labelsShowing(LL("older_mall_exchange_unheard")), 1) << name;
        EXPECT_EQ(View::numOfCreditsItem(kLanternToken), 10) << name;
        EXPECT_EQ(history->getConsumeGoodNum(kHerbRow), held) << name;
    }
    // Takes down the two screens that this test opened itself, so they do not stay behind it.
    mall->remove();
    mallView->remove();
}

TEST_F(ActivityCredits, ThePopupsPageTheirGoodsFiveAtATime) {
    const Json::Value entry = js::at(qvData->replies->creditsExchangeLists[1], kEverything);
    view().showCreditsDetailNode(js::getArray(entry, "consume"), js::getArray(entry, "production"));
    widgets::Widget* detail = view().creditsDetailNode;
    auto* costs = widgets::require<widgets::PageView>(detail, "PageView_1");
    auto* gains = widgets::require<widgets::PageView>(detail, "PageView_2");
    EXPECT_EQ(costs->numChildren(), 1);
    // Six goods at five a page make two pages, the second with a single item; the two costs fit on
    // one.
    ASSERT_EQ(gains->numChildren(), 2);
    EXPECT_EQ(gains->getItem(1)->numChildren(), 1);
    EXPECT_EQ(text(gains->getItem(0)->getChildAt(0), "Text_1"), "x10") << "two packs of five herbs";
    // The pages do not wrap round: going back from the first stays at 0, and the second tap
    // forward stays at 1.
    tap(detail, "Button2_pre");
    EXPECT_EQ(gains->getCurrentPageIndex(), 0);
    tap(detail, "Button2_next");
    tap(detail, "Button2_next");
    EXPECT_EQ(gains->getCurrentPageIndex(), 1);
    EXPECT_FALSE(view().creditsExchangeNode->isVisible());
    tap(detail, "Button_1");
    EXPECT_FALSE(detail->isVisible());
    // Closing empties the pages as well as hiding the popup, so the next entry shown does not add
    // to old ones.
    EXPECT_EQ(gains->numChildren(), 0);

    struct Count {
        int count;
        std::string text;
    };
    // Counts below 100000, zero and negatives included, are written in full. From there on they
    // are cut down to whole ten thousands, with a plus if something was dropped: 123456 holds 12
    // of them, giving 120k, and the remaining 3456 adds the plus.
    for (const Count& shown :
         {Count{99999, "99999"}, Count{100000, "100k"}, Count{123456, "120k+"}, Count{0, "0"}, Count{-3, "-3"}})
        EXPECT_EQ(View::showItemNum(shown.count), shown.text) << shown.count;
}

TEST_F(ActivityCredits, AnIconTellsWhatItsGoodsAre) {
    view().showItemTip(kEmberSeal);
    ASSERT_EQ(view().itemTipNode->getParent(), &view());
    EXPECT_EQ(text(view().itemTipNode, "Text_icon_name"), "Ember Seal");
    view().showItemTip(250000);
    EXPECT_EQ(text(view().itemTipNode, "Text_icon_name"), "") << "no goods at all";
    // Detached by hand so that the missing parent checked below shows that the next call did not
    // put the tip up again.
    view().itemTipNode->removeFromParent();

    view().showItemTip(99999);
    EXPECT_FALSE(AccessoryController::getInstance()->isShown()) << "no row of the mall names it";
    EXPECT_EQ(view().itemTipNode->getParent(), nullptr);
    // Comes last because it leaves the item's detail shown, which would spoil the check above that
    // it is not.
    view().showItemTip(22);
    EXPECT_TRUE(AccessoryController::getInstance()->isShown()) << "an Elixir opens its item's detail";
}

TEST_F(ActivityCredits, TheConditionsNameTheGoodsThePlayerLacks) {
    const Json::Value& entries = qvData->replies->creditsExchangeLists[1];
    // Starts with a marker text, which shows that a fulfilled condition leaves the caller's string
    // untouched; it is written when the check fails.
    std::string reason = "kept";
    EXPECT_TRUE(View::isCreditsPreConditionOk(js::at(entries, kHerbs), reason));
    EXPECT_EQ(reason, "kept");
    // A Seal of Rank, or a goods that no row of the mall names: the reason names only the seal.
    EXPECT_FALSE(View::isCreditsPreConditionOk(js::at(entries, 4), reason));
    EXPECT_EQ(reason, "You need Seal of Rank (1 of them) and must not own Sidestep Manual.");
}

}  // namespace
