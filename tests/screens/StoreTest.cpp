#include <gmock/gmock.h>
#include <json/value.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/Localization.h"
#include "app/ScreenResponse.h"
#include "core/JsonAccess.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "graphics/Boxes.h"
#include "graphics/DBufferGraphics.h"
#include "graphics/controls/lists/NewListView.h"
#include "net/FormPost.h"
#include "net/StatConfig.h"
#include "pay/QvAccountBuy.h"
#include "screens/classic/menu/MenuActions.h"
#include "screens/classic/store/StoreInfoScreen.h"
#include "screens/classic/store/activities/ActivityScreen.h"
#include "screens/classic/store/backpack/StoreInfoController_yv.h"
#include "screens/classic/store/dialogs/ShareTypeSelectionScreen.h"
#include "screens/classic/store/dialogs/SimpleInfoScreen.h"
#include "screens/classic/store/dialogs/SuitInfoScreen.h"
#include "screens/classic/store/dialogs/TreasureInfoScreen.h"
#include "state/History.h"
#include "support/RunningGame.h"
#include "support/ServiceHolds.h"
#include "support/StandInAnswers.h"
#include "ui/common/ScreenTools.h"

namespace {

class StoreTest : public support::RunningGame {
protected:
    static constexpr int kHerb = 20, kElixir = 21, kWater = 22, kDawnbrand = 10;

    void SetUp() override {
        RunningGame::SetUp();
        startNewGame();
    }

    void openStore(int tab) {
        screen = chess().open<StoreInfoScreen>(tab, false);
        step(40);
    }
    void tapRow(int row, int x) {
        const DRect& area = screen->currentList()->rect;
        tapAt(area.x + x, area.y + 50 + 41 * row);
        step(40);
    }
    void pressButton(int row) { tapRow(row, 490); }
    void confirm() { play("tap Button_qd\nwait 40"); }
    void reply(ResponseType type, bool success, const std::string& body = {}) {
        ScreenResponse response(type);
        response.isSuccess = success;
        response.content = body;
        chess().OnResponse(&response);
    }
    static Json::Value json(std::string_view text) {
        Json::Value value;
        js::parse(text, value);
        return value;
    }
    static int held(int item) { return history->getConsumeGoodNum(item); }
    /// The dialog that the store's activities open tells the answer by the one rule of refusals: the service's refusal
    /// in its words, or in those of `failed` where it gave none, and anything else in the network's.
    void expectDialogTells(support::Answer answer, const char* failed) {
        play("wait-for screen SimpleInfoScreen\nwait 20");
        const auto* dialog = dynamic_cast<const SimpleInfoScreen*>(chess().getCurScreen());
        ASSERT_TRUE(dialog);
        if (support::refusedByTheService(answer)) {
            EXPECT_EQ(dialog->getText(), support::refusalWordsOf(answer).value_or(LL(failed)));
        } else {
            EXPECT_THAT(support::networkWords(), testing::Contains(dialog->getText()));
        }
    }

    StoreInfoScreen* screen = nullptr;
};

TEST_F(StoreTest, TheGoldMallSellsAndAnotherPlaythroughReceivesWhatWasBought) {
    history->SetGold(500);
    openStore(StoreInfoScreen::kMallTab);
    shot("store_mall");
    const int herbs = held(kHerb);
    pressButton(0);
    confirm();
    EXPECT_EQ(held(kHerb), herbs + 5);
    EXPECT_EQ(history->GetGold(), 490);

    history->m_ownXianRenGoods.clear();
    screen->UpdatePayChargeInfo(true);
    pressButton(0);
    EXPECT_EQ(held(kHerb), herbs + 10);
    EXPECT_EQ(history->GetGold(), 490);
    EXPECT_EQ(store::GetGoodsReceiveNum(21), 0);
}

// The hand-drawn store's purse is the one that every screen shows: no figure while the game has read none of the
// account's gold, as in a game started offline, where it showed 0 as if the account held none.
class OfflineStoreTest : public support::RunningGame {
protected:
    OfflineStoreTest() : RunningGame(Setup{.noService = true}) {}
};

TEST_F(OfflineStoreTest, ThePurseShowsNoFigureOfGoldThatTheGameDidNotRead) {
    startNewGame();
    ASSERT_FALSE(qvData->accountBuy->knowsGold());
    chess().open<StoreInfoScreen>(StoreInfoScreen::kMallTab, false);
    step(40);
    const engine::Image unread = shotPicture("store_gold_unread");
    step(2);
    EXPECT_EQ(shotPicture("store_gold_unread_again").pixels, unread.pixels) << "the store stands still";

    Json::Value ledger;
    ledger["gold_num"] = history->GetGold();
    ASSERT_TRUE(qvData->accountBuy->ParseJson(ledger, true));
    step(2);
    EXPECT_NE(shotPicture("store_gold_read").pixels, unread.pixels) << "the gold that the account holds shows";
}

TEST_F(StoreTest, RepliesThatNobodyAskedForGrantNothing) {
    history->SetGold(500);
    openStore(StoreInfoScreen::kMallTab);
    const auto before = history->getConsumeGoodList();
    for (const ResponseType type : {ResponseType::Pay, ResponseType::Pay_PC, ResponseType::BuyGoods,
                                    ResponseType::GetLingqu, ResponseType::ExchangeGift2, ResponseType::GetGift})
        reply(type, true, R"({"single": "5000"})");
    EXPECT_EQ(history->getConsumeGoodList(), before);
    EXPECT_EQ(history->GetGold(), 500);
}

TEST_F(StoreTest, ALevelGiftIsClaimedOnceAlsoAfterLoading) {
    modConst->hasGoldMallTable = 0;
    openStore(StoreInfoScreen::kMallTab);
    const int herbs = held(kHerb), water = held(kWater);
    pressButton(0);
    pressButton(0);
    pressButton(1);  // Its stage is still ahead.
    shot("store_gifts");
    EXPECT_EQ(held(kHerb), herbs + 3);
    EXPECT_EQ(held(kWater), water);

    play("tap-control 0");
    ASSERT_TRUE(history->SaveHistory(1));
    history->m_ownXianRenGoods.clear();
    ASSERT_TRUE(history->LoadHistory(1));
    openStore(StoreInfoScreen::kMallTab);
    pressButton(0);
    EXPECT_EQ(held(kHerb), herbs + 3);
}

TEST_F(StoreTest, TheSecretShopChargesOnlyForWhatItHandsOver) {
    constexpr int kWaterOffer = 4;
    modConst->hasGoldMallTable = 0;
    modConst->SECRET_SHOP_ENABLE = 1;
    const int cost = store::secretShopCost(kWaterOffer), water = held(kWater);
    history->SetMoney(3 * cost);
    openStore(StoreInfoScreen::kMallTab);
    shot("store_secret");
    pressButton(0);
    play("tap Button_QueDing\nwait 20");
    EXPECT_EQ(held(kWater), water + 1);
    EXPECT_EQ(history->GetMoney(), 2 * cost);

    store::buyInSecretShop(kWaterOffer, 3);
    EXPECT_EQ(held(kWater), water + 1);
    history->setConsumeGoodNum(kWater, 0, 65534);
    store::buyInSecretShop(kWaterOffer, 3);
    EXPECT_EQ(held(kWater), 65535);
    history->setConsumeGoodNum(kWater, 0, 70000);
    store::buyInSecretShop(kWaterOffer, 1);
    EXPECT_EQ(history->GetMoney(), cost);
}

TEST_F(StoreTest, TheImmortalShopRedeemsAGiftOnceAndGrantsAPaymentOnce) {
    openStore(StoreInfoScreen::kImmortalTab);
    shot("store_immortal");
    const int herbs = held(kHerb), elixirs = held(kElixir), rows = screen->currentList()->getRowCount();
    pressButton(0);
    EXPECT_EQ(held(kHerb), herbs + 5);
    ASSERT_EQ(screen->currentList()->getRowCount(), rows - 1);

    screen->onCellPressed(0, store::OfferState::Buy);
    reply(ResponseType::Pay_PC, false);
    EXPECT_EQ(held(kElixir), elixirs);
    reply(ResponseType::Pay_PC, true);
    reply(ResponseType::Pay_PC, true);
    EXPECT_EQ(held(kElixir), elixirs + 5);
}

// The gift exchange's refusal is told in the service's words, which wrap in the dialog's box: nothing of them is drawn
// beside it, where they ran on in one line past its right edge.
TEST_F(StoreTest, AnExchangeRefusedIsToldInWordsThatKeepToTheDialog) {
    constexpr int kBeside = 80;
    openStore(StoreInfoScreen::kImmortalTab);
    const int herbs = held(kHerb);
    support::answerWith(service(), "/userdh2017", support::Answer::Refusal);
    pressButton(0);
    play("wait-for screen SimpleInfoScreen\nwait 10");
    const auto* dialog = dynamic_cast<const SimpleInfoScreen*>(chess().getCurScreen());
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->getText(), support::kRefusalWords);
    EXPECT_EQ(held(kHerb), herbs);
    const DRect box = dialog->rect;
    const auto besideTheBox = [&] {
        std::vector<Pixel> pixels;
        for (int y = box.y; y < box.y + box.height; ++y)
            for (int x = box.x + box.width; x < box.x + box.width + kBeside; ++x)
                pixels.push_back(chess().getGraphics()->getPixel(x, y));
        return pixels;
    };
    shot("store_exchange_refused");
    const std::vector<Pixel> told = besideTheBox();
    play("tap-control 0\nwait 10");
    ASSERT_EQ(chess().getCurScreen(), screen);
    EXPECT_TRUE(besideTheBox() == told) << "words drawn right of the dialog";
    support::answerNormally(service(), "/userdh2017");
}

/// A refusal of several sentences, which its box wraps into many more lines than the dialog's least height holds.
constexpr const char* kLongRefusal =
    "The service is being updated for the new season, and every purchase, exchange and receipt waits until it is back, "
    "which should take no longer than an hour. Please come back later and try again then.";

class LongWordsTest : public support::RunningGame, public testing::WithParamInterface<std::pair<int, int>> {
protected:
    LongWordsTest() : RunningGame(Setup{.width = GetParam().first, .height = GetParam().second}) {}
    void SetUp() override {
        RunningGame::SetUp();
        startNewGame();
    }

    std::vector<Pixel> pixelsOf(const DRect& area) {
        std::vector<Pixel> pixels;
        for (int y = area.y; y < area.y + area.height; ++y)
            for (int x = area.x; x < area.x + area.width; ++x) pixels.push_back(chess().getGraphics()->getPixel(x, y));
        return pixels;
    }
    static DRect buttonOf(const SimpleInfoScreen& dialog) { return dialog.getControls().elementAt(0)->rect; }

    using Tell = std::function<void(Screen* store, const std::string& words)>;
    /// Tells first a brief text and then the long one in the store's dialog, as `tell` opens it: the long one leaves
    /// the button as the brief one drew it, `within` checks what it draws inside the dialog, and nothing of it is
    /// drawn below the dialog, as its dismissal shows.
    void expectShownWhole(const Tell& tell, const std::string& brief, const std::string& words, const char* shotName,
                          const std::function<void(const SimpleInfoScreen&)>& within = {}) {
        constexpr int kBelow = 60;
        Screen* store = chess().open<StoreInfoScreen>(StoreInfoScreen::kImmortalTab, false);
        step(40);
        const auto told = [&](const std::string& text) {
            tell(store, text);
            step(10);
            return dynamic_cast<const SimpleInfoScreen*>(chess().getCurScreen());
        };
        const SimpleInfoScreen* briefDialog = told(brief);
        ASSERT_TRUE(briefDialog);
        const DRect briefButton = buttonOf(*briefDialog);
        const std::vector<Pixel> plainButton = pixelsOf(briefButton);
        play("tap-control 0\nwait 10");

        const SimpleInfoScreen* dialog = told(words);
        ASSERT_TRUE(dialog);
        const DRect box = dialog->rect, button = buttonOf(*dialog);
        const DRect below(box.x, box.y + box.height, box.width, kBelow);
        shot(shotName);
        EXPECT_TRUE(pixelsOf(DRect(button.x, button.y, briefButton.width, briefButton.height)) == plainButton)
            << "words drawn over the button";
        if (within) within(*dialog);
        const std::vector<Pixel> shownBelow = pixelsOf(below);
        play("tap-control 0\nwait 10");
        ASSERT_EQ(chess().getCurScreen(), store);
        EXPECT_TRUE(pixelsOf(below) == shownBelow) << "words drawn below the dialog";
    }
};

// The store's dialog is as tall as the lines that its box wraps the words into, so a long refusal shows whole: its
// last line is drawn inside the dialog above its button, nothing of it over the button or below the dialog, where
// the dialog kept the height of one line and what its box held beyond about five lines ran on over the button and
// past the dialog's bottom.
TEST_P(LongWordsTest, TheStoresDialogShowsALongRefusalWhole) {
    constexpr int kTextLeft = 13, kTextTop = 10;
    const Tell refuse = [](Screen* store, const std::string& words) { SimpleInfoScreen::tellWords(words, store); };
    expectShownWhole(refuse, "No.", kLongRefusal, "store_long_refusal", [&](const SimpleInfoScreen& dialog) {
        const DRect box = dialog.rect, button = buttonOf(dialog);
        const int cell = GUI_GetPixelFont(kFont12)->width;
        const int rows = std::ssize(staticBoxLines(kLongRefusal, 125, cell));
        ASSERT_GT(rows, 6);
        const DRect lastRow(box.x + kTextLeft, box.y + kTextTop + (rows - 1) * cell, 125, cell);
        ASSERT_LE(lastRow.y + lastRow.height, button.y) << "the last line, above the button";
        EXPECT_THAT(pixelsOf(lastRow), testing::Contains(Pixel::fromRgb(0))) << "the last line, drawn";
    });
}

// A list of the goods that a claim brought, a line each, shows whole in the dialog as well: its lines stand above the
// button, and nothing of them below the dialog.
TEST_P(LongWordsTest, TheStoresDialogShowsALongListWhole) {
    std::string list = "You got:";
    for (int line = 1; line <= 8; ++line) list += "\nHealing Herb x" + std::to_string(line);
    const Tell listGoods = [this](Screen* store, const std::string& goods) {
        chess().open<SimpleInfoScreen>(goods, true, store);
    };
    expectShownWhole(listGoods, "Elixir x1", list, "store_long_list");
}

INSTANTIATE_TEST_SUITE_P(Sizes, LongWordsTest, testing::Values(std::pair(1350, 600), std::pair(1024, 768)),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

TEST_F(StoreTest, AnActivityIsClaimedOnce) {
    qvData->accountLoggedIn = true;
    openStore(StoreInfoScreen::kActivitiesTab);
    step(40);
    const int herbs = held(kHerb);
    tapRow(0, 60);
    play("expect screen ActivityScreen\ntap-control 10\nwait-for screen SimpleInfoScreen\nwait 20");
    shot("store_claim");
    play("tap-control 0\nwait 20\ntap-control 10\nwait-for screen SimpleInfoScreen");
    EXPECT_EQ(held(kHerb), herbs + 2);
}

class ActivityClaimTest : public StoreTest, public testing::WithParamInterface<support::Answer> {};

// A claim of the store's activity that the service did not grant is told in the activity's dialog by the one rule of
// refusals, once and with nothing else said: the service's refusal in its words, or as the claim's failure where it
// gave none; a page, a portal's, JSON of another shape, an empty answer and none in the network's words. Nothing
// that the service did not grant comes to the bag.
TEST_P(ActivityClaimTest, ANotGrantedClaimIsToldByTheRuleOfRefusals) {
    const support::Answer answer = GetParam();
    qvData->accountLoggedIn = true;
    openStore(StoreInfoScreen::kActivitiesTab);
    step(40);
    const int herbs = held(kHerb);
    tapRow(0, 60);
    play("expect screen ActivityScreen");
    support::answerWith(service(), "/lqactivity", answer);
    support::Told told(support::Told::Looking::EveryTick);
    play("tap-control 10");
    expectDialogTells(answer, "lingqushibai");
    if (HasFatalFailure()) return;
    EXPECT_THAT(told.words(), testing::IsEmpty()) << "words beside the dialog's";
    if (!support::actsUnheard(answer)) {
        EXPECT_EQ(held(kHerb), herbs);
    }
    support::answerNormally(service(), "/lqactivity");
}

INSTANTIATE_TEST_SUITE_P(Answers, ActivityClaimTest, testing::ValuesIn(support::answersThatAreNoYes()),
                         [](const auto& info) { return support::nameOf(info.param); });

class ActivitiesReadTest : public StoreTest, public testing::WithParamInterface<support::Answer> {
protected:
    /// The dialog that tells of the failed read, by the one rule of refusals, and no second one beneath it.
    void expectToldOnce() {
        expectDialogTells(GetParam(), "qingqiushibai");
        if (HasFatalFailure()) return;
        play("tap-control 0\nwait 20");
        EXPECT_EQ(dynamic_cast<const SimpleInfoScreen*>(chess().getCurScreen()), nullptr) << "a second word of it";
    }
};

// A read of the store's activities that the service did not answer with its list is told once, in the store and in an
// activity's dialog, by the one rule of refusals: the service's refusal in its words, or as the request's failure
// where it gave none; a page, a portal's, JSON of another shape, an empty answer and none in the network's words. The
// store offers no activity that the service did not list, and a later read that it answers lists them.
TEST_P(ActivitiesReadTest, ANotListedReadIsToldOnceByTheRuleOfRefusals) {
    qvData->accountLoggedIn = true;
    const support::Told told(support::Told::Looking::EveryTick);
    support::answerWith(service(), "/getmyactivity", GetParam());
    openStore(StoreInfoScreen::kActivitiesTab);
    expectToldOnce();
    EXPECT_EQ(screen->currentList()->getRowCount(), 0) << "an activity that no list of the service's holds";

    support::answerNormally(service(), "/getmyactivity");
    play("tap-control 0\nwait 20");
    openStore(StoreInfoScreen::kActivitiesTab);
    step(40);
    ASSERT_GT(screen->currentList()->getRowCount(), 0) << "the activities, once the service lists them";

    support::answerWith(service(), "/getmyactivity", GetParam());
    tapRow(0, 60);
    expectToldOnce();
    play("expect screen ActivityScreen");
    EXPECT_THAT(told.words(), testing::IsEmpty()) << "words beside the dialog's";
    support::answerNormally(service(), "/getmyactivity");
}

INSTANTIATE_TEST_SUITE_P(Answers, ActivitiesReadTest, testing::ValuesIn(support::answersThatAreNoYes()),
                         [](const auto& info) { return support::nameOf(info.param); });

/// A request of the store's that a tap sends, and the words that it tells where the service refused it without any.
struct StoreRequest {
    const char* name;
    const char* path;
    const char* refusedWord;
    bool isPurchase;
};

const StoreRequest kStoreRequests[] = {
    {"Exchange", "/userdh2017", "qingqiushibai", false},
    {"Receipt", "/checkItem", "领取失败", false},
    {"Purchase", "/buyShopItem", "购买失败", true},
};

struct StoreAnswerCase {
    StoreRequest request;
    support::Answer answer;
};

std::vector<StoreAnswerCase> storeAnswerCases() {
    std::vector<StoreAnswerCase> cases;
    for (const StoreRequest& request : kStoreRequests)
        for (const support::Answer answer :
             {support::Answer::Refusal, support::Answer::RefusalWithoutWords, support::Answer::OtherJson,
              support::Answer::ErrorPage, support::Answer::None, support::Answer::Lost})
            cases.push_back({request, answer});
    return cases;
}

void PrintTo(const StoreAnswerCase& c, std::ostream* out) {
    *out << c.request.name << "_" << support::nameOf(c.answer);
}

class StoreAnswersTest : public StoreTest, public testing::WithParamInterface<StoreAnswerCase> {
protected:
    /// What the store told: its dialog's words, then the toasts.
    std::vector<std::string> toldAfter(const support::Told& told) {
        for (int tick = 0; tick < 240 && told.words().empty() && !dialog(); ++tick) play("wait 1");
        play("wait 20");
        std::vector<std::string> words;
        if (dialog()) words.push_back(dialog()->getText());
        words.insert(words.end(), told.words().begin(), told.words().end());
        return words;
    }
    const SimpleInfoScreen* dialog() { return dynamic_cast<const SimpleInfoScreen*>(chess().getCurScreen()); }
};

// A request of the store's that came to no yes is told by the one rule: the service's refusal in its words, or in the
// store's word where it gave none; any other answer, a page, JSON of another shape or none, as the store tells the
// network's failure, where a refusal of a receipt read as the store's own word and a purchase with no answer said
// nothing. Only the purchase tells that instead as one that may have gone through, with the purse read again as the
// service holds it, and its goods then wait in the mall's list. Nothing that the service did not grant is handed over.
TEST_P(StoreAnswersTest, ANotGrantedRequestIsToldByTheOneRule) {
    const auto [request, answer] = GetParam();
    history->SetGold(500);
    const bool ofTheMall = std::string_view(request.path) != "/userdh2017";
    openStore(ofTheMall ? StoreInfoScreen::kMallTab : StoreInfoScreen::kImmortalTab);
    if (std::string_view(request.path) == "/checkItem") {
        pressButton(0);
        confirm();
        history->m_ownXianRenGoods.clear();
        screen->UpdatePayChargeInfo(true);
    }
    const int herbs = held(kHerb);
    const int64_t gold = support::serviceGold(service());
    support::answerWith(service(), request.path, answer);
    const support::Told told(support::Told::Looking::EveryTick);
    pressButton(0);
    if (request.isPurchase) confirm();
    std::vector<std::string> words = toldAfter(told);
    std::erase(words, LL("quedinggoumaima"));  // The purchase's question.
    shot(std::string("store_") + request.name + "_" + support::nameOf(answer));
    support::answerNormally(service(), request.path);

    // The purchase names its key, and where the service did nothing its records, read after it, say it was not made.
    const char* unheardKey = !request.isPurchase            ? "请检查网络连接"
                             : support::actsUnheard(answer) ? "store_purchase_unheard"
                                                            : "purchase_not_made";
    const std::string unheard = LL(unheardKey);
    const std::string expected = !support::refusedByTheService(answer)
                                     ? unheard
                                     : support::refusalWordsOf(answer).value_or(LL(request.refusedWord));
    EXPECT_THAT(words, testing::ElementsAre(expected));
    EXPECT_EQ(held(kHerb), herbs) << "goods that the service did not grant";
    if (!request.isPurchase) return;
    EXPECT_EQ(history->GetGold(), support::serviceGold(service())) << "the purse, as the service holds it";
    if (!support::actsUnheard(answer)) {
        EXPECT_EQ(support::serviceGold(service()), gold) << "a purchase that the service did not make";
        return;
    }
    play("wait 60");
    pressButton(0);
    EXPECT_EQ(held(kHerb), herbs + 5) << "the goods of the purchase made, received from the mall's list";
}

INSTANTIATE_TEST_SUITE_P(Answers, StoreAnswersTest, testing::ValuesIn(storeAnswerCases()), [](const auto& info) {
    return std::string(info.param.request.name) + "_" + support::nameOf(info.param.answer);
});

// The gift check's failure is told so too, whether the service's refusal or another peer's page came.
TEST_F(StoreTest, AFailedGiftCheckIsToldByTheOneRule) {
    openStore(StoreInfoScreen::kImmortalTab);
    const auto failedCheck = [&](int status, std::string body) {
        engine::HttpResponse response;
        response.code = status;
        response.body = std::move(body);
        ScreenResponse check(ResponseType::GetGift);
        check.reply = std::make_shared<const FormReply>(FormReply::from(response));
        chess().OnResponse(&check);
        step(10);
        const auto* dialog = dynamic_cast<const SimpleInfoScreen*>(chess().getCurScreen());
        const std::string words = dialog ? dialog->getText() : "";
        if (dialog) play("tap-control 0\nwait 10");
        return words;
    };
    EXPECT_EQ(failedCheck(200, R"({"code": -1, "message": "No such gift."})"), "No such gift.");
    EXPECT_EQ(failedCheck(403, R"({"code": -1})"), LL("qingqiushibai"));
    EXPECT_EQ(failedCheck(502, "<html>Bad Gateway</html>"), LL("请检查网络连接"));
    EXPECT_EQ(failedCheck(0, ""), LL("请检查网络连接"));
}

TEST_F(StoreTest, AnActivityKeepsItsPageInRangeAndPassesOverUnknownGoods) {
    Json::Value activity = json(R"({"id": "a", "type": 1, "title": "Praise", "desc": "Share it.", "time": 5430,
                                    "next_index": -70, "bouns": []})");
    auto* dialog = chess().open<ActivityScreen>(activity);
    step(20);
    for (const int item : {9999, 0, -1, 21, 22, 23, 24, 25, 26}) {
        Json::Value& bonus = activity["bouns"].append(json(R"({"good_num": 2, "need_thumbs": 5})"));
        bonus["good_id"] = item;
        bonus["lingqu"] = item == 21;
    }
    reply(ResponseType::GetActivities, true, R"({"results": [)" + js::dump(activity) + "]}");
    play("tap-control 40\nwait 20\nexpect screen ActivityScreen");
    shot("store_activity");
    EXPECT_EQ(dialog->model().page, 0);
    EXPECT_EQ(dialog->model().countDownText(), "Starts again in 1h 30m");
    play("tap-control 140\nwait 20");
    EXPECT_EQ(dialog->model().page, 1);
    play("tap-control 30\nwait-for screen ShareTypeSelectionScreen\nwait 2");
    shot("store_share");
}

TEST_F(StoreTest, ASetLeadsToItsPageOfTheMallAndTheCodexCountsATreasureOnce) {
    const DRect area = chess().open<SuitInfoScreen>()->rect;
    tapAt(area.x + 300, area.y + 170);
    shot("store_suits");
    play("tap-control 20\nwait-for screen StoreInfoScreen");
    EXPECT_EQ(static_cast<StoreInfoScreen*>(chess().getCurScreen())->currentList()->currentPage, 1);
    chess().removeAllScreen();

    const int before = chess().open<TreasureInfoScreen>()->foundCount();
    history->addGood(HistoryGood(kDawnbrand));
    history->addGood(HistoryGood(kDawnbrand));
    EXPECT_EQ(chess().open<TreasureInfoScreen>()->foundCount(), before + 1);
    step(2);
    shot("store_codex");
}

// The list of treasures that the story's end took, damaged, is named in the one notice and set aside as it was, where
// the codex read it as no list and said nothing.
TEST_F(StoreTest, ADamagedListOfTakenTreasuresIsNamedAndSetAside) {
    modConst->EDITION_OPEN_TREASURY = 1;
    const std::string damaged = "[{\"good_id\": 10, \x7f";
    data.write("gameclearance_good.dat", damaged);
    chess().open<TreasureInfoScreen>();
    play("wait-for text gameclearance_good.dat\nwait 10");
    shot("store_codex_damaged");
    std::ifstream kept(data.path() / "gameclearance_good.dat.damaged", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), damaged);
    play("tap text OK\nwait 20\nexpect not text gameclearance_good.dat");
}

TEST_F(StoreTest, TheBackpackShowsWhatIsHeld) {
    history->DealActorJoin(0, 1, false);
    history->addGood(HistoryGood(kDawnbrand));
    history->setConsumeGoodNum(kHerb, 0, 37);
    qvData->specialItemCounts = {{100001, 12345678}, {200001, 4242}};
    menu::showAndAttach<StoreInfoController_yv>();
    play("wait 2\nexpect text 9999999\nexpect not text 4242\ntap text Lantern Token\nexpect Panel_4");
    shot("store_bag_treasure");
    play("tap 20 20\nexpect not Panel_4\ntap Button_ZhuangBei\nexpect text Dawnbrand");
    shot("store_bag_equipment");
    play("tap Button_DaoJu\nexpect text 37\nexpect not text Dawnbrand");
    shot("store_bag_items");
    play("key back\nexpect not Button_DaoJu");

    // A page with nothing on it says so, and the word goes with its page.
    qvData->specialItemCounts.clear();
    menu::showAndAttach<StoreInfoController_yv>();
    play("wait 2\nexpect text \"Nothing here yet.\"\ntap Button_ZhuangBei\nexpect not text \"Nothing here yet.\"");
    play("key back\nexpect not Button_DaoJu");
    openStore(StoreInfoScreen::kEquipmentTab);
    shot("store_equipment");
}

TEST(StoreRules, TheServiceCodeMixesTheMinuteWithTheAccount) {
    EXPECT_EQ(store::serviceCodeOf("20240305142709", "AB1000"), "72414430");
}

}  // namespace
