/*
 * Plays the shop screens in a running game and checks the money, stock and goods that a deal
 * leaves behind. Tests drive the screens by scripted taps and keys, with steps between them so
 * that a screen can open or close, and then compare the history with prices from the shop rules.
 * Some call the rules directly, or first change rows of the live tables, such as an item's price
 * or kind. The main fixture begins a new game with two generals and a known purse.
 */
#include "app/Localization.h"
#include "data/ChessData.h"
#include "data/ModConst.h"
#include "data/codes/ItemKind.h"
#include "graphics/DBufferGraphics.h"
#include "graphics/controls/Message.h"
#include "pay/QvAccountBuy.h"
#include "pay/QvGamePay.h"
#include "platform/engine/system/Clock.h"
#include "platform/engine/text/Label.h"
#include "play/Nodes.h"
#include "screens/classic/menu/MenuActions.h"
#include "screens/classic/shop/BuyController_yv.h"
#include "screens/classic/shop/BuyScreen.h"
#include "screens/classic/shop/Drawing.h"
#include "screens/classic/shop/EggsScreen.h"
#include "screens/classic/shop/GoodInfoScreen.h"
#include "screens/classic/shop/MeritoriousControl.h"
#include "screens/classic/shop/SelectPayScreen.h"
#include "screens/classic/shop/SellController_yv.h"
#include "screens/classic/shop/SellScreen.h"
#include "screens/classic/shop/ShopRules.h"
#include "screens/classic/shop/WinConditionPromptController.h"
#include "screens/classic/shop/WinConditionPromptScreen.h"
#include "screens/classic/store/StoreRules.h"
#include "state/History.h"
#include "state/HistoryActor.h"
#include "support/RunningGame.h"
#include "ui/items/AccessoryController.h"

namespace {

class ShopTest : public support::RunningGame {
protected:
    // The base has to set up the game before a new one can begin. The money is set after the
    // generals join, so the tests count from exactly kPurse.
    void SetUp() override {
        RunningGame::SetUp();
        startNewGame();
        history->DealActorJoin(0, 3, false);
        history->DealActorJoin(1, 3, false);
        history->SetMoney(kPurse);
        step(2);
    }

    // Returns the row of the live table, not a copy, so a test that sets its price or kind changes
    // what the shop reads. The stage must offer at least one piece.
    static GoodAttr& weapon() { return *qvData->dicItem.find(shop::stageEquipment().front()); }
    static GoodAttr& supply() { return *qvData->dicItem.find(shop::stageSupplies().front()); }
    static const QvGoodItem& offered() { return qvData->gamePay->getGoodCharge()->items.front(); }
    void tapText(const std::string& text) { play("tap text " + text + "\nwait 2"); }
    // Waits before the tap so that the question has opened, and after it so that the deal is done
    // before the caller reads the history.
    void confirm() { play("wait 30\ntap Button_qd\nwait 30"); }
    bool isOpen(ScreenId id) { return chess().getScreenByID(id) != nullptr; }
    /// Steps on to that millisecond of the next second of the game's clock.
    void waitForMillisecond(int64_t millisecond) {
        // First leaves the current second, whose wanted millisecond may already be past, then
        // steps to the first moment at or after it. Both loops rely on step() to move the clock.
        for (const int64_t second = engine::Clock::nowSeconds(); engine::Clock::nowSeconds() == second;) step();
        while (engine::Clock::nowMillis() % 1000 < millisecond) step();
    }

    static constexpr int kPurse = 5000;
};

TEST_F(ShopTest, BuyingFollowsMoneyAndAQuestionDoesNotOutliveTheScreen) {
    menu::showAndAttach<BuyController_yv>();
    step(2);
    shot("shop-buy");
    tapText(weapon().name);
    // Leaves by the back key with the question still open; the screen opened next must not show
    // it.
    play("expect Button_qd\nkey back\nwait 2");
    menu::showAndAttach<BuyController_yv>();
    play("wait 2\nexpect not Button_qd");

    const int stock = shop::stockOf(weapon().good_id);
    tapText(weapon().name);
    confirm();
    EXPECT_EQ(shop::stockOf(weapon().good_id), stock + 1);
    EXPECT_EQ(history->GetMoney(), kPurse - shop::buyPrice(weapon()));

    // The question opens while there is money, and the purse is emptied before the answer. The
    // price therefore has to be checked again on confirming, and the stock stays at one more than
    // at the start.
    tapText(weapon().name);
    history->SetMoney(0);
    confirm();
    EXPECT_EQ(shop::stockOf(weapon().good_id), stock + 1);
    EXPECT_EQ(history->GetMoney(), 0);
}

// The rows of the buy and the sell screen share one measure of a press with the equipment screen: wherever in a second
// it falls, a hold shows the piece and a tap asks whether to buy it.
TEST_F(ShopTest, AHoldShowsThePieceAndATapOffersItAtAnyMomentOfASecond) {
    menu::showAndAttach<BuyController_yv>();
    step(2);
    const auto detailShows = [] { return AccessoryController::getInstance()->isShown(); };
    // The moments lie on both sides of the half second and close to the end of the second, where a
    // press runs over into the next one.
    for (const int64_t millisecond : {0, 240, 470, 520, 760, 980}) {
        SCOPED_TRACE(millisecond);
        waitForMillisecond(millisecond);
        play("hold text \"" + weapon().name + "\"\nwait 10");
        ASSERT_TRUE(detailShows());
        play("key back\nwait 10\nexpect not Button_qd");
        ASSERT_FALSE(detailShows());

        // Returns to the same point of a second, so that the tap differs from the hold in its
        // length and not in its moment.
        waitForMillisecond(millisecond);
        tapText("\"" + weapon().name + "\"");
        EXPECT_FALSE(detailShows());
        play("wait 30\nexpect Button_qd\ntap Button_qx\nwait 30");
    }
    EXPECT_EQ(history->GetMoney(), kPurse);
}

TEST_F(ShopTest, SellingTakesThePieceThatTheSortedListShows) {
    const std::vector<int> ids = shop::stageEquipment();
    history->goods.clear();
    // The pieces are stored in the order 1, 2, 3, 0 and the list is then sorted, so a row's place
    // differs from its place in the history. A sale by the wrong index would take another piece.
    for (int index : {1, 2, 3, 0}) history->addGood(HistoryGood(ids[index]));
    history->setConsumeGoodNum(supply().good_id, 0, 3);
    menu::showAndAttach<SellController_yv>();
    play("wait 2\ntap Image_name\nwait 2");
    shot("shop-sell");
    play("tap " + std::to_string(ids[0]));
    confirm();
    // haveItem is asked with the id plus one, not with the id itself.
    EXPECT_FALSE(history->haveItem(ids[0] + 1));
    EXPECT_EQ(history->GetMoney(), kPurse + weapon().price * 75);

    play("tap Button_DaoJu\nwait 2");
    tapText(supply().name);
    shot("shop-sell-supply");
    confirm();
    EXPECT_EQ(history->getConsumeGoodNum(supply().good_id), 2);
}

TEST_F(ShopTest, SellingTheLastPieceLeavesAListThatSaysItIsEmpty) {
    history->goods.clear();
    history->addGood(HistoryGood(shop::stageEquipment().front()));
    menu::showAndAttach<SellController_yv>();
    // The text must be missing while one piece is left, or finding it after the sale would prove
    // nothing.
    play("wait 2\nexpect not text \"Nothing here yet.\"\ntap " + std::to_string(shop::stageEquipment().front()));
    confirm();
    play("expect text \"Nothing here yet.\"");
}

TEST_F(ShopTest, PricesOrdersAndTheLimitOnSupplies) {
    weapon().price = 10;
    HistoryGood piece(weapon().good_id, 2);
    // With the experience set here, a piece of level 2 brings 300 for each unit of price, so 10 *
    // 300 = 3000. That is four times the 75 a new piece brings in the selling test.
    piece.SetGoodExp(modConst->getLevelExp(ModConst::kPlainItemLevel, 2));
    EXPECT_EQ(shop::sellPrice(piece), 3000);
    // The piece is a local that the history's goods do not hold, so there is nothing to sell.
    EXPECT_FALSE(shop::sellPiece(&piece).sold);

    HistoryGood a(2), b(3), c(4), d(1);
    std::vector<HistoryGood*> pieces = {&a, &b, &c, &d};
    shop::sortPieces(pieces, shop::Order::Name);
    EXPECT_EQ(pieces, (std::vector{&d, &a, &b, &c}));

    // Five short of the limit, an order for ten is cut to five and the next one to zero. The purse
    // pays for the five received, not for the twenty asked for.
    history->setConsumeGoodNum(supply().good_id, 0, shop::kMostHeld - 5);
    EXPECT_EQ(shop::buySupplies(supply(), 10), 5);
    EXPECT_EQ(shop::buySupplies(supply(), 10), 0);
    EXPECT_EQ(history->GetMoney(), kPurse - 5 * shop::buyPrice(supply()));
}

TEST_F(ShopTest, TheOlderDialogsWearWhatIsBoughtAndSellWhatItReplaced) {
    history->goods.clear();
    HistoryActor& general = *history->armyActors().front();
    // He wears the same item at level 3, so the level tells the old piece from the bought one,
    // which comes at level 1.
    general.weapon.init(weapon().good_id, 3);
    chess().open<BuyScreen>();
    step(2);
    shot("shop-old-buy");
    tapAt(100, 135);
    confirm();
    EXPECT_EQ(general.weapon.GetGoodLevel(), 1);
    ASSERT_EQ(history->goods.size(), 1u);
    EXPECT_EQ(history->goods[0]->GetGoodLevel(), 3);
    tapAt(320, 340);
    EXPECT_FALSE(isOpen(ScreenId::Buy));

    // Worked out before the sale, while goods[0] still exists.
    const int expected = history->GetMoney() + shop::sellPrice(*history->goods[0]);
    chess().open<SellScreen>();
    // The info screen holds a bare pointer to a piece that the history owns, so it is closed by
    // its control 0 before the sale takes the piece away.
    chess().open<GoodInfoScreen>(history->goods[0].get());
    step(2);
    shot("shop-old-sell");
    play("tap-control 0\nwait 10");
    tapAt(100, 135);
    confirm();
    EXPECT_TRUE(history->goods.empty());
    EXPECT_EQ(history->GetMoney(), expected);
}

// Goods that the purse cannot pay are greyed, and a tap on them says so and asks nothing, in the older dialog as in the
// newer ones.
TEST_F(ShopTest, TheOlderBuyDialogSaysWhenTheMoneyIsShort) {
    history->SetMoney(0);
    chess().open<BuyScreen>();
    step(2);
    tapAt(100, 135);
    play("wait 5\nexpect text \"Not enough money\"\nexpect not Button_qd");
    EXPECT_EQ(history->GetMoney(), 0);
}

TEST_F(ShopTest, TheOlderDialogsShowLongNamesWhole) {
    DBufferGraphics* g = chess().getGraphics();
    g->resetFont();
    // Picks the name that draws widest, not the one with the most letters. The strict comparison
    // keeps the earlier row on a tie.
    const auto widest = [g](const auto& table) {
        std::string found;
        for (const auto& row : table)
            if (g->getStringWidth(row.name) > g->getStringWidth(found)) found = row.name;
        return found;
    };
    const std::string job = widest(qvData->dicJob), piece = widest(qvData->dicItem);
    HistoryActor& general = *history->armyActors().front();
    general.jobId = qvData->dicJob.findIf([&](const auto& row) { return row.name == job; })->jobid;
    general.coat.init(qvData->dicItem.findIf([&](const GoodAttr& row) { return row.name == piece; })->good_id, 1);
    chess().open<BuyScreen>();
    step(2);
    shot("shop-old-long-names");

    // The general's name, job and level share a line between the list's title and the frames of what he wears.
    const std::vector<std::pair<std::string, int>> header = {
        {widest(qvData->dicHero), 330}, {job, 382}, {"Lv 99", 442}};
    // Each pair holds a text and the x it would like, and 100 and 478 bound the line. Long texts
    // may be moved but must not touch, while the short ones of the last check stay at 330, 382 and
    // 442.
    const std::vector<int> places = shop::placeInLine(g, header, 100, 478);
    for (size_t index = 0; index + 1 < header.size(); ++index)
        EXPECT_LT(places[index] + g->getStringWidth(header[index].first), places[index + 1]) << index;
    EXPECT_LE(places.back() + g->getStringWidth(header.back().first), 478);
    EXPECT_GE(places.front(), 100);
    EXPECT_EQ(shop::placeInLine(g, {{"Li", 330}, {"Bu", 382}, {"Lv 1", 442}}, 100, 478), (std::vector{330, 382, 442}));

    // A piece's name that has no room beside its label takes the label's place, whole.
    EXPECT_EQ(shop::drawLabelled(g, LL("huju1"), 493, piece, 533, 147, 601), 493);
    EXPECT_LE(493 + g->getStringWidth(piece), 601);
    EXPECT_GE(shop::drawLabelled(g, LL("wuqi1"), 493, "Dawnbrand", 533, 47, 601), 533);
}

TEST_F(ShopTest, MeritBuysWhatItCoversAndNothingHidden) {
    history->var(Var::MeritAward) = 100;
    MeritoriousControl::getControl()->BattleWinSummaryMeritorious();
    step(2);
    shot("shop-merit-sum");
    play("tap-control 0\nwait 10");
    EXPECT_EQ(history->merit_total, 0);
    EXPECT_EQ(history->merit_points, 100);

    GoodAttr& recruit = *qvData->dicItem.find(1);
    recruit.ueid = 27;
    // The power holds the general's number plus one, so 3 brings actor 2.
    recruit.power = 3;
    const int supplyId = supply().good_id, held = history->getConsumeGoodNum(supplyId);
    // Of the 100 points the supplies take 60 and the general 30, which leaves 10. Buying the row
    // at 5 as well would leave 5, and the rest would not cover the one at 50.
    qvData->dicMeritorious = {{1, supplyId, 3, 60, 1, 1, 7, 1},
                              {2, 0, 1, 1, 1, 1, 999, 1},
                              {3, 0, 1, 50, 2, 1, 999, 1},
                              {4, 0, 0, 5, 3, 1, 7, 1},
                              {5, 1, 1, 30, 4, 1, 7, 2}};
    MeritoriousControl::getControl()->ADDMeritoriousScreen(7);
    const DRect area = static_cast<DialogScreen*>(chess().getCurScreen())->rect;
    step(2);
    // The columns are 73 apart and counted from the dialog's own corner, so the taps hit them
    // wherever the dialog is placed.
    for (int column = 0; column < 4; ++column) tapAt(area.x + 85 + 73 * column, area.y + 140);
    shot("shop-merit");
    play("tap-control 10");
    confirm();
    EXPECT_EQ(history->merit_points, 10);
    EXPECT_EQ(history->getConsumeGoodNum(supplyId), held + 3);
    EXPECT_EQ(history->armyActors().back()->actorId, 2);
    EXPECT_FALSE(isOpen(ScreenId::MeritoriousService));
}

TEST_F(ShopTest, AnOfferIsPaidAndGrantedOnce) {
    history->SetGold(120);
    auto* offer = chess().open<EggsScreen>("A bargain\nToday only", offered().id, 5000, EggsScreen::kGoldCurrency, 999);
    step(2);
    shot("shop-offer");
    // The price of 5000 takes 50 gold: 120 - 50 = 70. The message is sent twice with no step
    // between, like a hurried double tap; a second payment would leave 20.
    Message buy(EggsScreen::kBuy + 1, nullptr);
    offer->onMessage(&buy);
    offer->onMessage(&buy);
    EXPECT_EQ(history->GetGold(), 70);
    EXPECT_EQ(qvData->accountBuy->GetPayTimes(offered().id), 1);
}

TEST_F(ShopTest, ABoughtGeneralIsOutfittedOnlyWhenHeJoins) {
    constexpr int kOutfitWeapon = 10;
    modConst->EDITION_BUST_PORTRAITS = 1;
    modConst->NEW_EQUIPMENT_CLASS = modConst->NEW_GENERAL_EQUIPMENT_DEFAULT_LEVEL = 0;
    GoodAttr& recruit = *qvData->dicItem.find(offered().goodIndex);
    recruit.ueid = ItemKind::General;
    HistoryActor& veteran = *history->actor(0);
    const int worn = veteran.weapon.GetGoodID();

    // The offer popup and the store grant a general by the same rule.
    const std::pair<int, std::function<void()>> buyers[] = {
        {5,
         [this] {
             Message buy(EggsScreen::kBuy + 1, nullptr);
             chess().open<EggsScreen>("", offered().id, 0, EggsScreen::kGoldCurrency, 999)->onMessage(&buy);
         }},
        {6, [] { store::grant(offered().goodIndex, 1, 0); }}};
    for (const auto& [newcomer, buy] : buyers) {
        // General 0 is already in the army, so buying him must not change the weapon he wears,
        // while the newcomer gets the outfit. The dispatch row stores weapon 10 as 11, and the
        // power is again the general's number plus one.
        for (const int general : {0, newcomer}) {
            qvData->dicDispatchLimit = {{general, 0, kOutfitWeapon + 1, 0, 0}};
            recruit.power = static_cast<uint16_t>(general + 1);
            buy();
        }
        EXPECT_EQ(veteran.weapon.GetGoodID(), worn);
        // An ASSERT, because the lines below dereference the newcomer.
        ASSERT_TRUE(history->army.contains(newcomer));
        EXPECT_EQ(history->actor(newcomer)->weapon.GetGoodID(), kOutfitWeapon);
        EXPECT_EQ(history->actor(newcomer)->weapon.GetGoodLevel(), 1);
    }
}

TEST_F(ShopTest, TheChooserOrdersOnlyWhatTheCatalogueKnows) {
    std::string tradeNo;
    EXPECT_TRUE(chess().open<SelectPayScreen>()->startPay(tradeNo, offered().id, offered().charge_id, false, 300));
    EXPECT_FALSE(tradeNo.empty());
    step(30);
    EXPECT_FALSE(isOpen(ScreenId::SelectPay));
    EXPECT_FALSE(chess().pendingPayId.empty());

    chess().open<SelectPayScreen>();
    step(2);
    shot("shop-pay");
    tapAt(620, 20);
    EXPECT_FALSE(isOpen(ScreenId::SelectPay));

    // A charge id the catalogue lacks is refused, and the chooser is gone without a single step.
    EXPECT_FALSE(chess().open<SelectPayScreen>()->startPay(tradeNo, 1, "unknown", false, -1));
    EXPECT_FALSE(isOpen(ScreenId::SelectPay));
}

TEST_F(ShopTest, WhatAThrownSupplyDoesIsNamedInWords) {
    // These names are looked up by a key made from the kind; a missing string would show the key itself.
    GoodAttr supply;
    supply.useItem = 1;
    // Walks the kinds by number with both ends included, so it relies on their codes being
    // consecutive.
    for (int kind = ItemKind::EnemyDamage; kind <= ItemKind::EnemyEffect75; ++kind) {
        supply.ueid = kind;
        EXPECT_EQ(supply.GetAttributeInfo().find("goodforenemy"), std::string::npos) << kind;
    }
}

TEST_F(ShopTest, KindTagsKeepTheirShortNamesWholeAndARestoreToTheFullSaysSo) {
    struct Shown {
        const char* name;
        const char* tag;
        const char* value;
    };
    for (const auto& [name, tag, value] :
         {Shown{"Oak Staff", "Staff", "+12"}, Shown{"Hatchet", "Axe", "+16"}, Shown{"Elixir", "HP +", "Full"},
          // A restoring supply's kind names the figure that its value adds to.
          Shown{"Healing Herb", "HP +", "+50"}, Shown{"Spring Water", "MP +", "+30"}}) {
        const auto found = std::ranges::find(qvData->dicItem, std::string(name), &GoodAttr::name);
        // Has to stop the test here, since the row is dereferenced on the next line.
        ASSERT_NE(found, qvData->dicItem.end()) << name;
        HistoryGood good(found->good_id);
        EXPECT_EQ(good.GetAttributeInfo2Char(), tag) << name;
        EXPECT_EQ(good.GetEffectInfo(), value) << name;
    }
}

TEST_F(ShopTest, TheSuppliesNameTheirEffectsWithASlashBetweenTwo) {
    const auto named = [](const char* name) {
        return static_cast<uint16_t>(std::ranges::find(qvData->dicItem, std::string(name), &GoodAttr::name)->good_id);
    };
    // The stage's supplies are replaced before the shop opens, because the list is built from
    // them.
    qvData->dicGk.find(history->game_scene)->shopUseItems = {named("Ember Jade"), named("Name Scroll")};
    menu::showAndAttach<BuyController_yv>();
    play("wait 2\ntap Button_DaoJu\nwait 2");
    shot("shop-supplies");
    play("expect node Text_xiaoguo text \"Sharp Edge\"");
    // A slash belongs between two effects, so no label may end in one. Nodes of other types cast
    // to null and pass.
    for (const engine::Node* node : play::visibleNodes()) {
        const auto* label = dynamic_cast<const engine::Label*>(node);
        EXPECT_FALSE(label && label->getString().ends_with("/")) << label->getString();
    }
}

struct SquareScreenShop : support::RunningGame {
    SquareScreenShop() : RunningGame(Setup{.width = 1024, .height = 768}) {}
};

// This fixture begins no new game itself, so the script taps its way from the opening to the
// hall's menu.
TEST_F(SquareScreenShop, TheStoryTitleGivesWayToAShopThatCoversPartOfIt) {
    // On a 4:3 screen the shop's frame lies over the lower half of the title's text.
    play(R"(wait-for bglayer
        wait 20
        if "login_notice" tap n18
        tap Button_ksyx
        wait-for screen RedeScreen
        until "awaits choice" if "awaits talk" tap 512 384
        choose 1
        until "awaits menu" if "awaits talk" tap 512 384
        wait 30
        expect text "The reeve's hall"
        tap Button_mj
        wait-for Button_DaoJu
        wait 10
        expect not text "The reeve's hall")");
    shot("shop-square-screen");
    // The title has to come back on leaving, so the shop may hide it but not remove it for good.
    play("key back\nwait 30\nexpect text \"The reeve's hall\"");
}

TEST_F(ShopTest, ConditionsListTheDuels) {
    history->scene_text = "Victory\nDefeat every raider.\nDefeat\nThe captain falls.";
    // One duel is enough to show VS and to keep vs_wu_text away.
    history->duels = {{0, 1}};
    menu::showAndAttach<WinConditionPromptController>();
    play("wait 2\nexpect text Defeat every raider\nexpect text VS\nexpect not vs_wu_text");
    shot("shop-conditions");
    play("key back\nwait 2\nexpect not Text_14");

    chess().open<WinConditionPromptScreen>(menu::winConditionText(), menu::kShowGoalArea);
    step(2);
    shot("shop-old-conditions");
    play("tap-control 0\nwait 10");
    EXPECT_FALSE(isOpen(ScreenId::WinConditionPrompt));
}

}  // namespace
